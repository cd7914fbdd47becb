// Fixture for the screens of the front door and the world map: the shipped
// pictures, sheets and economy, a level table whose nodes stand 100 apart up
// the map (level 1 needs only three reds), the host calls recorded and the
// loading screen's image loader faked.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BoardTest.h"
#include "SceneQueries.h"

namespace eng {
class Texture2D;
}

class FrontTest : public BoardTest {
protected:
    void SetUp() override;

    // Holds the loading screen's requests until the test delivers them.
    struct FakeLoader {
        std::vector<std::pair<std::string, std::function<void(eng::Texture2D*)>>> pending;
        size_t delivered = 0;
        // The next `n` requests arrive now; `missing` ones as nothing.
        void deliver(size_t n, bool missing = false);
        bool done() const { return delivered == pending.size(); }
    };
    FakeLoader& fakeLoader();

    // Steps until `done` holds, at most `limit` seconds, the loader's
    // requests arriving ten a frame; false on time out.
    template <class Done>
    bool until(Done done, float limit) {
        for (int i = 0; i < int(limit * 60); ++i) {
            if (done()) return true;
            if (!fakeLoader().done()) fakeLoader().deliver(10);
            frames(1);
        }
        return done();
    }

    // Touches the middle of a node and lifts the finger.
    static void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        tapNode(node);
    }
    bool hostCalled(const std::string& line) const { return hasCall(m_hostCalls, line); }
    // Where a level's node stands on the screen now.
    static eng::Vec2 nodeOnScreen(int level);
    static void storeInt(const std::string& key, int value);
    static void storeBool(const std::string& key, bool value);

    template <class T>
    static T* find() {
        return findInRunningScene<T>();
    }

    std::vector<std::string> m_hostCalls;

private:
    void writeLevelTable();
    FakeLoader m_loader;
};
