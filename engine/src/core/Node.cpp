/*
 * Implements the scene tree: a parent holds one reference to each child, and state flows down from
 * it. Setters change fields and mark the drawing dirty; visit then composes transforms from the
 * root down and draws each subtree in z-order, sorting a child list only when it is flagged as
 * changed. Entering and exiting walk the subtree over retained snapshots, and switch the node's
 * timers, actions and event listeners on and off through the director's services. Opacity and
 * colour are pushed down as soon as they change, so drawing never has to look upwards for them.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace eng {

uint64_t Node::s_revision = 0;

namespace {
// Arrival stamps break z-order ties; one counter for the whole process keeps
// later additions (and reorders) on top among equals.
unsigned g_nextArrival = 0;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Setters of drawn state only count as a change when the value differs.
template <class T>
void assignDrawn(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Node::markDirty();
}

// Treats 255 as one and rounds down: 255 leaves the other factor unchanged, while 128 by 128 gives
// 64.
uint8_t mul8(uint8_t a, uint8_t b) { return uint8_t(unsigned(a) * unsigned(b) / 255u); }

// Retained copy of a child list: callbacks run on it may add or remove children.
class ChildSnapshot {
public:
    // The references keep a child alive for the whole loop even if a callback removes it. It stays
    // in the copy, though, so loops that must skip a removed child compare its m_parent again.
    explicit ChildSnapshot(const std::vector<Node*>& children) : m_nodes(children) {
        for (Node* n : m_nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : m_nodes) n->release();
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Node*>& nodes() const { return m_nodes; }

private:
    std::vector<Node*> m_nodes;
};
}  // namespace

Node::Node() = default;

Node* Node::create() { return initOrDelete(new Node()); }

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : m_children) {
        // A child that somebody else still retains outlives this node, so its back pointer has to
        // go before the reference does.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // No dangling targets: whatever still points at this node forgets it.
    if (Director* d = Director::getInstanceIfAny()) {
        d->getScheduler()->unscheduleAllForTarget(this);
        // Unscheduling keeps the state of a paused target. Clearing the pause as well lets the
        // scheduler drop the entry; otherwise a new node at the same address would start out
        // paused.
        d->getScheduler()->resumeTarget(this);
        d->getActionManager()->forgetTarget(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// --- geometry ---

void Node::setPosition(const Vec2& p) { assignDrawn(m_position, p); }

void Node::setAnchorPoint(const Vec2& a) { assignDrawn(m_anchorPoint, a); }

// The anchor is a fraction of the content size: (0.5, 0.5) on a node of 100 by 40 gives (50, 20),
// in unscaled node units.
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { assignDrawn(m_ignoreAnchor, ignore); }

void Node::setContentSize(const Size& s) { assignDrawn(m_contentSize, s); }

void Node::setScaleX(float s) { assignDrawn(m_scaleX, s); }

void Node::setScaleY(float s) { assignDrawn(m_scaleY, s); }

void Node::setRotation(float degrees) { assignDrawn(m_rotation, degrees); }

void Node::setVisible(bool v) { assignDrawn(m_visible, v); }

// --- colour ---

void Node::setOpacity(uint8_t o) {
    m_opacity = o;
    // The parent's value counts only if the parent cascades; 255 stands for no influence from
    // above.
    const bool inherit = m_parent && m_parent->m_cascadeOpacity;
    updateDisplayedOpacity(inherit ? m_parent->m_displayedOpacity : 255);
    markDirty();
}

void Node::setColor(const Color3B& c) {
    m_color = c;
    const bool inherit = m_parent && m_parent->m_cascadeColor;
    updateDisplayedColor(inherit ? m_parent->m_displayedColor : Color3B::WHITE);
    markDirty();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The displayed value already includes all cascading ancestors, so one multiplication per
    // level is enough: 128 under a displayed 128 gives 64.
    m_displayedOpacity = mul8(m_opacity, parentOpacity);
    // The walk stops at a node that does not cascade; its children do not depend on the value just
    // computed.
    if (m_cascadeOpacity)
        for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
    markDirty();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Works per channel like opacity, with white as the neutral parent colour.
    m_displayedColor = Color3B(mul8(m_color.r, parentColor.r), mul8(m_color.g, parentColor.g),
                               mul8(m_color.b, parentColor.b));
    if (m_cascadeColor)
        for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
    markDirty();
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (on == m_cascadeOpacity) return;
    m_cascadeOpacity = on;
    // Switching off pushes the neutral 255, which brings the children back to their own opacity
    // instead of leaving the last inherited value in place.
    const uint8_t pushed = on ? m_displayedOpacity : 255;
    for (Node* child : m_children) child->updateDisplayedOpacity(pushed);
}

void Node::setCascadeColorEnabled(bool on) {
    if (on == m_cascadeColor) return;
    m_cascadeColor = on;
    // White plays the part that 255 has for opacity.
    const Color3B pushed = on ? m_displayedColor : Color3B::WHITE;
    for (Node* child : m_children) child->updateDisplayedColor(pushed);
}

// --- tree ---

void Node::addChild(Node* child) {
    // The shorter overloads reuse the z-order and tag the child already carries, so values set
    // before adding survive.
    if (child) addChild(child, child->m_localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: no child given");
        return;
    }
    // A child must be detached before it can join another parent; the refused call leaves both
    // trees untouched.
    if (child->m_parent || child == this) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    // This reference belongs to the parent and is given back in removeChild or in the destructor.
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = g_nextArrival++;
    child->m_tag = tag;
    m_children.push_back(child);
    // Appending may break the z-order, so the list is only flagged here and sorted when
    // getChildren or visit next needs it. Adding many children then costs one sort.
    m_childrenDirty = true;
    if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
    if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
    childrenChanged();
    markDirty();
    // A running parent starts the child at once. During a transition the child gets only onEnter
    // here; the second callback reaches it later, when the parent's own onEnterTransitionDidFinish
    // walks the children.
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only, in whatever order the list has now. With duplicate tags the
    // first match wins, and a later sort can change which one that is.
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // The caller gets a reference to the live list, not a copy, so adding or removing children
    // while iterating over it is not allowed; the life cycle methods take a ChildSnapshot for that
    // reason.
    sortChildrenIfNeeded();
    return m_children;
}

void Node::sortChildren() const {
    // Lower z comes first, then the earlier arrival. Pairs of z and arrival (0, 5), (-1, 7), (0,
    // 3) end up as (-1, 7), (0, 3), (0, 5).
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// The exit callbacks and the cleanup run while the child is still linked, so they can reach its
// parent and scene. Only then is it unlinked, and the parent's reference goes last.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    // The child's own state: a parent part-way through its onExit is already
    // marked stopped while this child still runs.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // onExit may already have taken it out.
    if (child->m_parent != this) return;
    if (cleanup) child->cleanup();
    // Searched only now because the callbacks above may have added, removed or sorted siblings,
    // which would spoil a position found earlier.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
    child->m_parent = nullptr;
    // Takes the former parent's influence out again, so a detached child shows its own opacity and
    // colour.
    if (m_cascadeOpacity) child->updateDisplayedOpacity(255);
    if (m_cascadeColor) child->updateDisplayedColor(Color3B::WHITE);
    childrenChanged();
    markDirty();
    // Must stay last: this may be the final reference, and the child may be gone afterwards.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node::removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Reads the list afresh on each round, so children added or removed by exit callbacks are handled
// too. The last child goes first.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) removeChild(m_children.back(), cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node may no longer exist when the call
    // returns. Without a parent nothing happens.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
    // With a parent the change needs a new arrival stamp and a re-sort, which reorderChild does. A
    // detached node just stores the value, and addChild stamps it later.
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    child->m_localZOrder = localZOrder;
    // The new stamp puts the child on top of its equals even when the z-order value itself stays
    // the same.
    child->m_orderOfArrival = g_nextArrival++;
    m_childrenDirty = true;
    markDirty();
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->m_parent) root = root->m_parent;
    // A subtree that hangs under no scene has some other kind of node as its root, and the cast
    // then gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- life cycle ---

void Node::onEnter() {
    // Set before the walk, so that a child added by a callback is entered by addChild straight
    // away. A child of the snapshot that was taken out and added again is then already running,
    // and the loop skips it.
    m_running = true;
    m_transitionFinished = false;
    resume();
    ChildSnapshot kids(getChildren());
    for (Node* child : kids.nodes())
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so a child added by one of the callbacks gets its own callback from
    // addChild.
    m_transitionFinished = true;
    ChildSnapshot kids(getChildren());
    for (Node* child : kids.nodes())
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    ChildSnapshot kids(getChildren());
    for (Node* child : kids.nodes())
        if (child->m_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // The node stops before its children do, and m_running is already false during the walk, so a
    // child added by an exit callback is not entered.
    pause();
    m_running = false;
    m_transitionFinished = false;
    ChildSnapshot kids(getChildren());
    for (Node* child : kids.nodes())
        if (child->m_parent == this && child->m_running) child->onExit();
}

void Node::cleanup() {
    // Drops actions and timers for the whole subtree, but leaves event listeners registered. The
    // order of the children does not matter here, so the list is copied without sorting.
    stopAllActions();
    unscheduleAllCallbacks();
    ChildSnapshot kids(m_children);
    for (Node* child : kids.nodes()) child->cleanup();
}

// --- timers ---

void Node::scheduleUpdate(bool watching) {
    // The callback holds a plain pointer to this node without retaining it; the destructor
    // unschedules it. On a node that is not running the entry starts paused and waits for the
    // resume in onEnter.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !m_running, watching);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // The key identifies the timer within this node: scheduling the same key again replaces the
    // earlier timer.
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means one firing and no repeats. With no delay it fires on the next
    // scheduler update that finds the node unpaused.
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

// Takes the per-frame update with it as well as the keyed timers.
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    dispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    // onEnter calls this too, so a pause made before the node enters does not last beyond that
    // point.
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    dispatcher()->resumeEventListenersForTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running is added paused, and starts to move once the
    // node enters.
    actionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actionManager()->getNumberOfRunningActionsInTarget(this); }

// --- spaces ---

AffineTransform Node::getNodeToParentTransform() const {
    // Scale, then turn clockwise about the anchor, then move the anchor to
    // the position (or the lower-left corner, for nodes that ignore it).
    const Vec2 anchor = getAnchorPointInPoints();
    float x = m_position.x, y = m_position.y;
    // Shifting the target by the anchor puts the unscaled lower-left corner on the position, while
    // scaling and turning still happen about the anchor.
    if (m_ignoreAnchor) {
        x += anchor.x;
        y += anchor.y;
    }
    float cs = 1.f, sn = 0.f;
    // Unrotated nodes skip the trigonometry and keep exact values of 1 and 0.
    if (m_rotation != 0.f) {
        const float r = degreesToRadians(m_rotation);
        cs = std::cos(r);
        sn = std::sin(r);
    }
    AffineTransform t;
    t.a = cs * m_scaleX;
    // The minus sign makes positive angles clockwise with y pointing up: at 90 degrees the point
    // (1, 0) turns to (0, -1).
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    // Chosen so that the anchor lands exactly on (x, y). With scale 2, no rotation, anchor (50,
    // 20) and position (100, 100) this gives tx 0 and ty 60, and the anchor maps to (100, 100).
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform is applied first and the root's
    // last.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor is subtracted after the conversion because it is measured in the node's own
    // units, before scale and rotation.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    // Rotation or a negative scale can make any corner the outermost one, so all four are
    // compared. A node of 100 by 40 turned by 90 degrees gives a box 40 wide and 100 high.
    // Children are not included.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({m_contentSize.width, 0}), t.apply({0, m_contentSize.height}),
                             t.apply({m_contentSize.width, m_contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- drawing ---

void Node::setClipRect(const Rect& inParent) {
    m_hasClip = true;
    // Kept in the parent's coordinates, so moving, scaling or turning this node does not move its
    // clip.
    m_clipRect = inParent;
    markDirty();
}

void Node::clearClipRect() {
    if (!m_hasClip) return;
    m_hasClip = false;
    markDirty();
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, since the children are reached only from here.
    if (!m_visible) return;
    if (m_hasClip) {
        const Rect& r = m_clipRect;
        // The clip passed on is an upright box around the four mapped corners, so under a rotated
        // parent it covers more than the rectangle itself.
        const Vec2 corners[4] = {parentToWorld.apply(Vec2(r.getMinX(), r.getMinY())),
                                 parentToWorld.apply(Vec2(r.getMaxX(), r.getMinY())),
                                 parentToWorld.apply(Vec2(r.getMinX(), r.getMaxY())),
                                 parentToWorld.apply(Vec2(r.getMaxX(), r.getMaxY()))};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Vec2& p : corners) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        renderer.pushClip(Rect(x0, y0, x1 - x0, y1 - y0));
    }
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    // The two loops below split the list at z-order 0 and depend on it being sorted. They walk the
    // live list, so drawing code must not add or remove children of this node.
    sortChildrenIfNeeded();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    // The index carries on from the first loop: with z-orders -2, -1, 0 and 3, two children are
    // drawn behind the node and two in front.
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, toWorld);
    // Pairs with the push above, which means the node's clip must not be set or cleared while it
    // is being drawn.
    if (m_hasClip) renderer.popClip();
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace eng
