// Actions change a node over time; the action manager steps them each frame.
// Concrete actions are in Actions.h, eases in ActionEase.h, frame animation in
// Animation.h.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, unstarted copy (actions are single-use once started).
    virtual Action* clone() const = 0;
    // The opposite action, or nothing where it has none.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    // Called when the action ends or is removed; never fires later call-backs.
    virtual void stop();
    virtual bool isDone() const;
    // A loop that never ends (a pulse, a idle animation): the screen may draw
    // it at a calmer rate while nothing else moves.
    virtual bool runsForever() const { return false; }
    // Motion that only decorates a waiting screen (a drifting sweet): like an
    // endless loop, it may be drawn at the calmer rate.
    void setIdleMotion(bool on) { m_idleMotion = on; }
    bool isIdleMotion() const { return m_idleMotion || runsForever(); }
    // Game time this action can go on without changing its target (0: it
    // changes it every frame), so a waiting screen can sleep until then.
    virtual double secondsUntilChange() const { return 0.0; }
    // Advances by dt seconds of game time.
    virtual void step(float dt);
    // Applies progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
    bool m_idleMotion = false;
};

// An action with a known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float m_duration = 0.f;
};

// Steps its owner's actions each frame. Actions of a paused target wait; an
// action removed during the update is not stepped again; a target's actions
// run in the order they were added.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // Stops and removes every action of the target; its paused state stays.
    void removeAllActionsFromTarget(Node* target);
    // Drops a dying node's actions without stopping them (stop() may touch the
    // target, which is half destroyed) and forgets its paused state.
    void forgetTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    // What the actions of targets that are not paused ask of the screen.
    struct Motion {
        bool any = false;       // one of them runs
        bool onlyIdle = true;   // all of them endless loops, idle motion or waiting
        double quietFor = 1e9;  // game time before the first of them changes its target
    };
    Motion motion() const;
    // Moves on with every change that can alter motion(): actions added,
    // removed or stepped, targets paused or resumed. One count for every
    // manager, so it never repeats within a process, even across a new
    // director: equal revisions mean an equal answer, and a caller asking
    // again may keep the one it has.
    static uint64_t getRevision() { return s_revision; }
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    // Clears the holes and idle entries an update left.
    void tidy();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    static inline uint64_t s_revision = 0;
};

}  // namespace eng
