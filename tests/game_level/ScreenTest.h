// Fixture for the screens around a level: a level table of plain records, the
// economy started from the fixture file, fonts, placeholder pictures of the
// shipped sizes for every panel part, and the host calls recorded.
#pragma once

#include <string>
#include <vector>

#include "BoardTest.h"
#include "SceneQueries.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

class ScreenTest : public BoardTest {
protected:
    void SetUp() override;

    // Every level: 20 moves, targets 30 red and 20 yellow.
    void writeLevelTable();
    // Starts the economy with these lives and coins.
    void startEconomy(int lives, int coins);
    // Touches the middle of a node and lifts the finger.
    void tap(eng::Node* node);
    bool hostCalled(const std::string& line) const;
    static int storedInt(const std::string& key, int fallback = 0);

    // The first node of type T under the running scene.
    template <class T>
    static T* find() {
        return findInRunningScene<T>();
    }

    std::vector<std::string> m_hostCalls;
};
