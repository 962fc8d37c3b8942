#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

// Identifies one scheduled callback of a node, so it can be unscheduled again.
using ScheduleKey = std::array<unsigned char, 16>;

// A node of the scene tree: a transform (position of the anchor point in the parent's space, scale,
// rotation in degrees clockwise), colour and opacity, visibility, and ordered children.
//
// Life cycle: a node enters when it joins a running tree (`onEnter`, parents before children) and
// exits when it leaves it or its scene stops running (`onExit`). Only running nodes advance their
// actions and scheduled callbacks. `cleanup` stops both for good; removal with cleanup calls it on
// the whole subtree.
class Node : public Object {
public:
    Node();
    static Node* create();
    ~Node() override;
    virtual bool init() { return true; }

    virtual void setPosition(Vec2 const& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 const& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    virtual void setAnchorPoint(Vec2 const& anchor);
    Vec2 const& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(Size const& size);
    Size const& getContentSize() const { return m_contentSize; }
    // When set, the position places the node's bottom-left corner instead of its anchor point.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setScaleX(float scale);
    virtual float getScaleX() const;
    virtual void setScaleY(float scale);
    virtual float getScaleY() const;
    virtual void setScale(float scale);
    virtual float getScale() const;
    virtual void setScale(float scaleX, float scaleY);
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(Color3B const& color) { m_color = color; }
    Color3B const& getColor() const { return m_color; }

    int getZOrder() const { return m_zOrder; }
    // Moves the node among its siblings; it goes above the siblings of equal z-order.
    void setZOrder(int zOrder);
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : 0); }
    void addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0); }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // Children in drawing order: ascending z-order, then order of insertion.
    std::vector<Node*> const& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // Calls `update(dt)` once per frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls `method(dt)` once per frame (interval 0) or every `interval` seconds while the node runs.
    template<typename T>
    void schedule(void (T::*method)(float), float interval = 0)
    {
        T* self = static_cast<T*>(this);
        scheduleCallback(keyOf(method), [self, method](float dt) { (self->*method)(dt); }, interval);
    }
    template<typename T>
    void unschedule(void (T::*method)(float))
    {
        unscheduleCallback(keyOf(method));
    }
    void unscheduleAllSelectors();

    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 const& worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 const& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 const& worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 const& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch const* touch) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // Draws the subtree: children below z-order 0, then the node itself, then the other children.
    virtual void visit(Renderer& renderer, AffineTransform const& parentToWorld);
    // Draws only this node; `nodeToWorld` maps content coordinates to world points.
    virtual void draw(Renderer& renderer, AffineTransform const& nodeToWorld);

protected:

    void scheduleCallback(ScheduleKey const& key, std::function<void(float)> callback, float interval);
    void unscheduleCallback(ScheduleKey const& key);
    template<typename M>
    static ScheduleKey keyOf(M method)
    {
        static_assert(sizeof(M) <= sizeof(ScheduleKey));
        ScheduleKey key {};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX { 1 };
    float m_scaleY { 1 };
    float m_rotation { 0 };
    bool m_ignoreAnchorPointForPosition { false };
    bool m_visible { true };
    uint8_t m_opacity { 255 };
    Color3B m_color;

private:
    void sortChildren() const;
    void detachChild(Node* child, bool cleanup);

    int m_zOrder { 0 };
    uint64_t m_orderOfArrival { 0 };
    int m_tag { -1 };
    void* m_userData { nullptr };
    Node* m_parent { nullptr };
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty { false };
    bool m_running { false };
};

}
