// Every group of class-wide members and every singleton registers how it is
// put back to its start state, next to its definition, with a static
// ResetRegistrar. Test fixtures and tools then call resetAll() instead of
// keeping lists by hand. Groups run in their order, lowest first (groups of
// one order by name), so what holds a thing goes before the thing it holds.
#pragma once

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace eng {

namespace reset_order {
// Game services that leave the director's scheduler when they go.
constexpr int kGameServices = 100;
// The game's other class-wide groups.
constexpr int kGame = 200;
// Everything from here on is the engine's.
constexpr int kEngineFirst = 300;
// A first pass over the caches: the texture loader posts to the director's
// scheduler, so it stops before the director goes.
constexpr int kCachesBeforeDirector = 300;
// The director (with its scenes), the view, the store, sound and fonts.
constexpr int kEngine = 400;
// Whatever was left unowned.
constexpr int kPool = 500;
// Caches last: frames hold textures, and the nodes freed above held both.
constexpr int kCaches = 600;
}  // namespace reset_order

using ResetFunction = std::function<void()>;
// Describes the group's state as the reset leaves it, for tests that check
// nothing was missed.
using SnapshotFunction = std::function<std::string()>;

void registerReset(const std::string& name, ResetFunction reset, int order, SnapshotFunction snapshot = {});

// Puts every registered group back, in order.
void resetAll();
// Only the groups ordered below `order` (the game's memory, say, while the
// engine stays up).
void resetGroupsBefore(int order);

// The registered names, in the order they run.
std::vector<std::string> registeredResets();
// Name -> description, for every group that can describe itself.
std::map<std::string, std::string> resetSnapshots();

// The values one after another, for a snapshot.
template <class... Values>
std::string describeValues(const Values&... values) {
    std::ostringstream out;
    ((out << values << ' '), ...);
    return out.str();
}

// Placed at namespace scope in the .cpp that defines the group's statics, so
// it is linked whenever the group is.
struct ResetRegistrar {
    ResetRegistrar(const std::string& name, ResetFunction reset, int order, SnapshotFunction snapshot = {}) {
        registerReset(name, std::move(reset), order, std::move(snapshot));
    }
};

}  // namespace eng
