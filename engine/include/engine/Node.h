// The node tree: every scene, layer, sprite, label and menu is a Node.
// A node owns (retains) its children; the parent pointer is non-owning.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- geometry (all in the parent's space unless noted) ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }

    // Anchor in normalised content coordinates; (0.5, 0.5) is the centre.
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes place their lower-left corner at the position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return m_contentSize; }

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // Uniform scale; answers scale x (as callers that set a uniform scale expect).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees, positive turns clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool v);
    bool isVisible() const { return m_visible; }

    // --- colour: displayed = own x parent's displayed when cascading is on ---
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return m_color; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    // Recomputes displayed values from the parent's and pushes them to children.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- identity ---
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& n) { m_name = n; }
    const std::string& getName() const { return m_name; }
    void setUserData(void* d) { m_userData = d; }
    void* getUserData() const { return m_userData; }

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in drawing order (z-order, then arrival order).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    // cleanup = stop the child's actions and timers (and its subtree's).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    // The scene this node is part of, or nothing.
    Scene* getScene() const;

    // --- life cycle ---
    bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- timers (through the director's scheduler, paused while not running) ---
    // `watching`: update() only looks for changes input or timers made (see
    // Scheduler::scheduleUpdate), so it keeps no waiting window awake.
    void scheduleUpdate(bool watching = false);
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate().
    virtual void update(float dt);
    // repeat = extra runs after the first; REPEAT_FOREVER keeps it going.
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void pause();   // timers, actions and listeners of this node
    void resume();

    // --- actions (through the director's action manager) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- spaces ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Same, measured from the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Content rectangle in the parent's space (axis-aligned around the transform).
    Rect getBoundingBox() const;

    // --- drawing ---
    // Draws this subtree: children with z < 0, then this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Shows this node and its subtree only inside a rectangle of the parent's
    // space (so the rectangle stays put while the node moves); rotated
    // parents clip to the rectangle's upright bounds.
    void setClipRect(const Rect& inParent);
    void clearClipRect();
    bool hasClipRect() const { return m_hasClip; }
    const Rect& getClipRect() const { return m_clipRect; }
    // Draws this node alone; nodeToWorld maps content space to world (design) space.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // Bumped by every change that alters what is drawn, so the desktop loop can
    // skip frames in which nothing changed.
    static uint64_t sceneRevision() { return s_revision; }
    static void markDirty() { ++s_revision; }

protected:
    Node();
    // Inline: every visit asks, and the children are seldom out of order.
    void sortChildrenIfNeeded() const {
        if (m_childrenDirty) sortChildren();
    }
    void sortChildren() const;
    virtual void childrenChanged() {}

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f, m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_visible = true;
    bool m_ignoreAnchor = false;
    bool m_hasClip = false;
    Rect m_clipRect;
    uint8_t m_opacity = 255, m_displayedOpacity = 255;
    Color3B m_color, m_displayedColor;
    bool m_cascadeOpacity = false, m_cascadeColor = false;
    int m_localZOrder = 0;
    unsigned m_orderOfArrival = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;
    void* m_userData = nullptr;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    bool m_running = false;
    // onEnterTransitionDidFinish has run since the last onEnter; children
    // added later get it right after their onEnter.
    bool m_transitionFinished = false;

    static uint64_t s_revision;
};

}  // namespace eng
