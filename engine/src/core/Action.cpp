/*
 * Runs actions on nodes: an action added for a target is retained, started, stepped on each update
 * while the target is not paused, and released once it is finished or removed. A map finds a
 * target's entry, and a vector shares the same entries, so stepping order does not depend on
 * hashing. Actions may add or remove others while they are stepped. Removals then leave null slots
 * and dead entries, and both the clean-up and the releases wait for the end of the outermost
 * update. Changes also bump a shared revision counter.
 */
#include "engine/Action.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

// Leaves m_originalTarget set. removeAction looks an action up by that pointer, so a stopped
// action can still be found.
void Action::stop() { m_target = nullptr; }

// An action that does not override this counts as finished after its first step, and
// ActionManager::update then removes it.
bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

namespace {
struct TargetEntry {
    Node* target = nullptr;
    // Slots of removed actions become null during an update and are
    // compacted afterwards, so indices stay valid while stepping.
    std::vector<Action*> actions;
    bool paused = false;
    // Set once the entry has left the map. It may stay in the order until the update ends, and its
    // target can get a fresh entry meanwhile, so code that walks the order has to skip it.
    bool dead = false;
};
}  // namespace

struct ActionManager::Impl {
    std::unordered_map<const Node*, std::shared_ptr<TargetEntry>> byTarget;
    // Targets in the order they first got an action: a fixed stepping order.
    std::vector<std::shared_ptr<TargetEntry>> order;
    // Holds the manager's reference to actions dropped during an update, so an action that removes
    // itself is not freed while its own step is still on the stack.
    std::vector<Action*> releaseLater;
    bool updating = false;
    // Something left a hole or an idle entry for the end of the update to
    // clear; most frames leave none, and then the clean-up is skipped.
    bool untidy = false;

    TargetEntry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second.get();
    }
    // Entries sit behind shared pointers, so their addresses stay fixed when the order grows.
    // update relies on this while it holds a raw pointer to one.
    TargetEntry& obtain(Node* target) {
        auto& slot = byTarget[target];
        if (!slot) {
            slot = std::make_shared<TargetEntry>();
            slot->target = target;
            order.push_back(slot);
        }
        return *slot;
    }
    void dropAction(Action* action) {
        if (updating) {
            releaseLater.push_back(action);
        } else {
            action->release();
        }
    }
    // Takes the entry out of the lookup (and, outside an update, the order).
    void dropEntry(TargetEntry& entry) {
        entry.dead = true;
        byTarget.erase(entry.target);
        if (!updating)
            std::erase_if(order, [](const auto& e) { return e->dead; });
        else
            untidy = true;
    }
    // A paused entry is kept even without actions, because it is what remembers the pause.
    void dropEntryIfIdle(TargetEntry& entry) {
        if (entry.paused) return;
        for (Action* a : entry.actions)
            if (a) return;
        dropEntry(entry);
    }
    void removeAt(TargetEntry& entry, size_t index, bool stop) {
        Action* action = entry.actions[index];
        if (updating) {
            entry.actions[index] = nullptr;
            untidy = true;
        } else {
            // Later actions move down by one here, so a caller that goes on removing has to walk
            // the list backwards.
            entry.actions.erase(entry.actions.begin() + long(index));
        }
        // stop has to come before the drop, which may free the action.
        if (stop) action->stop();
        dropAction(action);
    }
};

ActionManager::ActionManager() : m_impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    ++s_revision;
    TargetEntry& entry = m_impl->obtain(target);
    if (std::find(entry.actions.begin(), entry.actions.end(), action) != entry.actions.end()) {
        log("ActionManager: action already running on this target");
        return;
    }
    // Passing false leaves an already paused target paused; resumeTarget clears the flag.
    if (paused) entry.paused = true;
    action->retain();
    entry.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetEntry* entry = m_impl->find(action->getOriginalTarget());
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    ++s_revision;
    m_impl->removeAt(*entry, size_t(it - entry->actions.begin()), true);
    m_impl->dropEntryIfIdle(*entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = m_impl->find(target);
    if (!entry) return;
    ++s_revision;
    // Takes out the earliest added match and leaves others with the same tag running.
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            m_impl->removeAt(*entry, i, true);
            break;
        }
    }
    m_impl->dropEntryIfIdle(*entry);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetEntry* entry = m_impl->find(target);
    if (!entry) return;
    ++s_revision;
    // If slots 0 to 2 match, removing 2, 1, 0 leaves the unvisited indices untouched. A forward
    // walk would skip the action that slides into a freed slot.
    for (size_t i = entry->actions.size(); i-- > 0;)
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) m_impl->removeAt(*entry, i, true);
    m_impl->dropEntryIfIdle(*entry);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = m_impl->find(target);
    if (!entry) return;
    ++s_revision;
    for (size_t i = entry->actions.size(); i-- > 0;)
        if (entry->actions[i]) m_impl->removeAt(*entry, i, true);
    m_impl->dropEntryIfIdle(*entry);
}

// Unlike the other removals, this drops the actions without calling stop, and the entry goes even
// when it is paused.
void ActionManager::forgetTarget(Node* target) {
    auto it = m_impl->byTarget.find(target);
    if (it == m_impl->byTarget.end()) return;
    ++s_revision;
    // Keeps the entry alive through dropEntry, which outside an update erases it from both the map
    // and the order.
    std::shared_ptr<TargetEntry> entry = it->second;
    std::vector<Action*> actions;
    actions.swap(entry->actions);
    // An update may be walking this entry, and the same number of null slots keeps its index in
    // range.
    if (m_impl->updating) entry->actions.assign(actions.size(), nullptr);
    m_impl->dropEntry(*entry);
    for (Action* a : actions)
        if (a) m_impl->dropAction(a);
}

void ActionManager::removeAllActions() {
    // Collected first, because the removals below edit the order.
    std::vector<Node*> targets;
    for (const auto& e : m_impl->order)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets) {
        removeAllActionsFromTarget(t);
        // A paused entry survives the call above, so it is dropped explicitly.
        if (TargetEntry* e = m_impl->find(t)) m_impl->dropEntry(*e);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const TargetEntry* entry = m_impl->find(target))
        for (Action* a : entry->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = m_impl->find(target);
    if (!entry) return 0;
    return size_t(std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    // A node can have both a dead and a fresh entry during an update; skipping the dead one avoids
    // counting its actions twice.
    for (const auto& e : m_impl->order)
        if (!e->dead) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

ActionManager::Motion ActionManager::motion() const {
    Motion m;
    for (const auto& e : m_impl->order) {
        // A paused target's actions wait: they move nothing.
        if (e->dead || e->paused) continue;
        for (Action* a : e->actions) {
            if (!a) continue;
            m.any = true;
            const double quiet = a->secondsUntilChange();
            // One that waits (a sequence in its delay) changes nothing until
            // then, so the window may stay calm; the wait ends it in time.
            m.onlyIdle = m.onlyIdle && (quiet > 0 || a->isIdleMotion());
            // The shortest wait wins: with waits of 2 and 0.5 seconds the result is at most 0.5.
            m.quietFor = std::min(m.quietFor, quiet);
        }
    }
    return m;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    ++s_revision;
    // Creates an entry if there is none, so actions added later to this node wait as well.
    m_impl->obtain(target).paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    TargetEntry* entry = m_impl->find(target);
    if (!entry) return;
    ++s_revision;
    entry->paused = false;
    m_impl->dropEntryIfIdle(*entry);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetEntry* entry = m_impl->find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    Impl& im = *m_impl;
    ++s_revision;
    // A step may call update again. The inner call puts the flag back to true and leaves the
    // clean-up to the outer one.
    const bool wasUpdating = im.updating;
    im.updating = true;
    // Targets and actions added while stepping get their first step next frame.
    const size_t targetCount = im.order.size();
    for (size_t i = 0; i < targetCount; ++i) {
        // Entries leave the order only outside an update, so this stays valid.
        TargetEntry* entry = im.order[i].get();
        if (entry->dead || entry->paused) continue;
        // Keep the node alive while its actions run: one may remove it from
        // its parent (the last owner).
        Node* target = entry->target;
        target->retain();
        const size_t actionCount = entry->actions.size();
        for (size_t j = 0; j < actionCount && !entry->dead && !entry->paused; ++j) {
            Action* action = entry->actions[j];
            if (!action) continue;
            action->step(dt);
            // The step may have removed this action or forgotten the target. Its reference is then
            // already queued for release, and a second removal would release it twice.
            if (entry->dead || j >= entry->actions.size() || entry->actions[j] != action) continue;
            if (action->isDone()) im.removeAt(*entry, j, true);
        }
        target->release();
    }
    im.updating = wasUpdating;
    if (im.updating) return;

    if (im.untidy) tidy();
    // Released last: a dying action may free nodes that call back in here.
    std::vector<Action*> released;
    // Swapped out first, so calls made by a dying action cannot change the list being walked.
    released.swap(im.releaseLater);
    for (Action* a : released) a->release();
}

void ActionManager::tidy() {
    Impl& im = *m_impl;
    im.untidy = false;
    for (const auto& entry : im.order) {
        // Already gone from the map. Erasing by target here could take out a newer entry for the
        // same node.
        if (entry->dead) continue;
        std::erase(entry->actions, nullptr);
        if (!entry->paused && entry->actions.empty()) {
            entry->dead = true;
            im.byTarget.erase(entry->target);
        }
    }
    std::erase_if(im.order, [](const auto& e) { return e->dead; });
}

}  // namespace eng
