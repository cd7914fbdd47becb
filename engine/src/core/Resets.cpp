/*
 * Keeps a process-wide list of named groups, runs their reset functions from the lowest order
 * value up, and collects their optional text snapshots by name. Both go through a freshly sorted
 * view, so registration order matters only between groups that share order and name.
 */
#include "engine/Resets.h"

#include <algorithm>
#include <climits>

namespace eng {

namespace {

struct Group {
    std::string name;
    ResetFunction reset;
    int order = 0;
    SnapshotFunction snapshot;
};

// Built on first use: registrars run during static initialisation, in no
// order across files.
std::vector<Group>& groups() {
    static std::vector<Group> all;
    return all;
}

// The pointers aim into the live vector, so a reset or snapshot function must not register another
// group while they are being walked.
std::vector<const Group*> inOrder() {
    std::vector<const Group*> sorted;
    for (const Group& g : groups()) sorted.push_back(&g);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Group* a, const Group* b) {
        return a->order != b->order ? a->order < b->order : a->name < b->name;
    });
    return sorted;
}

}  // namespace

void registerReset(const std::string& name, ResetFunction reset, int order, SnapshotFunction snapshot) {
    groups().push_back(Group{name, std::move(reset), order, std::move(snapshot)});
}

// The limit itself is excluded: with orders 1, 5 and 9, a limit of 5 runs only the first.
void resetGroupsBefore(int order) {
    for (const Group* g : inOrder())
        if (g->order < order && g->reset) g->reset();
}

void resetAll() { resetGroupsBefore(INT_MAX); }

std::vector<std::string> registeredResets() {
    std::vector<std::string> names;
    for (const Group* g : inOrder()) names.push_back(g->name);
    return names;
}

std::map<std::string, std::string> resetSnapshots() {
    std::map<std::string, std::string> out;
    for (const Group* g : inOrder())
        if (g->snapshot) out[g->name] = g->snapshot();
    return out;
}

}  // namespace eng
