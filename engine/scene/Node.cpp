/*
 * Keeps the scene tree and turns each node's position, scale and rotation into affine transforms
 * for drawing and coordinate conversion. A parent retains its children in a vector that is sorted
 * lazily: adding or reordering marks it dirty, and getChildren sorts it before it is walked in
 * drawing order. Enter, exit and cleanup calls pass from a node down to its children, over
 * retained copies of the list. Actions and timed callbacks are not stored in the node; they go to
 * the Director's action manager and scheduler with the node as target.
 */
#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Only ever compared between siblings; process-wide, like the object ids, so that it keeps growing
// across runtimes instead of repeating.
std::atomic<uint64_t> s_nextOrderOfArrival { 1 };

// The key of `scheduleUpdate`, distinct from any member-function key.
ScheduleKey const s_updateKey = [] {
    ScheduleKey key {};
    key.fill(0xff);
    return key;
}();
}

Node* Node::create()
{
    return createAutoreleased<Node>();
}

Node::Node() = default;

// A child that something else retains outlives its parent, so its back pointer is cleared before
// the reference is given up. This path calls neither onExit nor cleanup.
Node::~Node()
{
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::setPosition(Vec2 const& position)
{
    m_position = position;
}

void Node::setAnchorPoint(Vec2 const& anchor)
{
    m_anchorPoint = anchor;
}

Vec2 Node::getAnchorPointInPoints() const
{
    return { m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height };
}

void Node::setContentSize(Size const& size)
{
    m_contentSize = size;
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    m_ignoreAnchorPointForPosition = ignore;
}

void Node::setScaleX(float scale) { m_scaleX = scale; }
float Node::getScaleX() const { return m_scaleX; }
void Node::setScaleY(float scale) { m_scaleY = scale; }
float Node::getScaleY() const { return m_scaleY; }
void Node::setScale(float scale) { m_scaleX = m_scaleY = scale; }
// Reports the horizontal scale only: after setScale(2, 3) it returns 2.
float Node::getScale() const { return m_scaleX; }
void Node::setScale(float scaleX, float scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}
void Node::setRotation(float degrees) { m_rotation = degrees; }

// With a parent the change must go through it, so that the sibling list is marked for sorting.
// Without one the number is just stored, and the one-argument addChild picks it up later.
void Node::setZOrder(int zOrder)
{
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    else
        m_zOrder = zOrder;
}

// A null child, the node itself, or a child that already has a parent is silently ignored; to move
// a node, remove it from its old parent first.
void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child || child->m_parent || child == this)
        return;
    child->retain();
    child->m_parent = this;
    child->m_zOrder = zOrder;
    child->m_tag = tag;
    child->m_orderOfArrival = s_nextOrderOfArrival.fetch_add(1, std::memory_order_relaxed);
    m_children.push_back(child);
    m_childrenDirty = true;
    // The child is fully linked by now, so its handlers can use getParent. Under a parent that is
    // not running, it enters later, with the parent's own onEnter.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The caller must already have taken the child out of m_children. The parent pointer stays set
// until onExit and cleanup are done, and nothing may touch the child after the release, which can
// destroy it.
void Node::detachChild(Node* child, bool cleanup)
{
    if (m_running)
        child->onExit();
    if (cleanup)
        child->cleanup();
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // Erased before any handler runs: a handler may change the list, which would make the iterator
    // invalid.
    m_children.erase(it);
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // The list is emptied first, so handlers run against an empty m_children, and a child they add
    // there is not removed by this loop.
    std::vector<Node*> children;
    children.swap(m_children);
    for (Node* child : children)
        detachChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

// The child gets a fresh arrival number even if its z-order stays the same. With A and B both at 0
// and arrivals 5 and 6, reorderChild(A, 0) gives A a higher number than 6, so A is now drawn above
// B.
void Node::reorderChild(Node* child, int zOrder)
{
    if (!child || child->m_parent != this)
        return;
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = s_nextOrderOfArrival.fetch_add(1, std::memory_order_relaxed);
    m_childrenDirty = true;
}

// Searches in drawing order, so of several children with the same tag the lowest one is returned.
Node* Node::getChildByTag(int tag) const
{
    for (Node* child : getChildren())
        if (child->m_tag == tag)
            return child;
    return nullptr;
}

void Node::sortChildren() const
{
    if (!m_childrenDirty)
        return;
    std::stable_sort(m_children.begin(), m_children.end(), [](Node const* left, Node const* right) {
        if (left->m_zOrder != right->m_zOrder)
            return left->m_zOrder < right->m_zOrder;
        return left->m_orderOfArrival < right->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// Returns the live list, not a copy. Adding or removing a child invalidates iterators into it,
// which is why the methods that run handlers copy it first.
std::vector<Node*> const& Node::getChildren() const
{
    sortChildren();
    return m_children;
}

void Node::onEnter()
{
    // Set before the walk, so a child that a handler adds meanwhile enters through addChild. The
    // test in the loop then skips children that have already entered or have left this parent.
    m_running = true;
    // A child's handler may change the list; walk a retained copy.
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        if (child->m_parent == this && !child->m_running)
            child->onEnter();
        child->release();
    }
}

void Node::onEnterTransitionDidFinish()
{
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        if (child->m_parent == this)
            child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExit()
{
    // Cleared before the walk, so a child added by a handler during the exit does not enter.
    m_running = false;
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running)
            child->onExit();
        child->release();
    }
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Node*> children = getChildren();
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        child->cleanup();
        child->release();
    }
}

Action* Node::runAction(Action* action)
{
    Director::shared().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions()
{
    Director::shared().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    Director::shared().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    Director::shared().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return Director::shared().getActionManager().getActionByTag(tag, this);
}

unsigned Node::numberOfRunningActions() const
{
    return Director::shared().getActionManager().numberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate()
{
    // The update key allows one such callback to be named and removed without a member pointer.
    // The call to update is virtual, so a subclass's override runs.
    scheduleCallback(s_updateKey, [this](float dt) { update(dt); }, 0);
}

void Node::unscheduleUpdate()
{
    unscheduleCallback(s_updateKey);
}

void Node::update(float) { }

void Node::scheduleCallback(ScheduleKey const& key, std::function<void(float)> callback, float interval)
{
    Director::shared().getScheduler().schedule(this, key, std::move(callback), interval);
}

void Node::unscheduleCallback(ScheduleKey const& key)
{
    Director::shared().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllSelectors()
{
    Director::shared().getScheduler().unscheduleAllForTarget(this);
}

// Maps the anchor point to the position. For a 100 x 50 node with anchor (0.5, 0.5), scale 2 and
// position (200, 100), the anchor is (50, 25), so tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 =
// 50: the bottom-left corner lands on (100, 50).
AffineTransform Node::nodeToParentTransform() const
{
    Vec2 anchor = getAnchorPointInPoints();
    float x = m_position.x;
    float y = m_position.y;
    // Puts the bottom-left corner on the position at scale 1 without rotation. Other scales and
    // rotations still pivot on the anchor point, so they move that corner away.
    if (m_ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    float sine = 0;
    float cosine = 1;
    // The angle is negated because the matrix turns counter-clockwise for positive angles, while
    // m_rotation counts clockwise.
    if (m_rotation != 0)
        exactSinCos(-m_rotation, sine, cosine);
    // Scale, then rotate, about the anchor point; then move the anchor point to the position.
    AffineTransform transform { cosine * m_scaleX, sine * m_scaleX, -sine * m_scaleY, cosine * m_scaleY, x, y };
    if (anchor.x != 0 || anchor.y != 0) {
        transform.tx += transform.a * -anchor.x + transform.c * -anchor.y;
        transform.ty += transform.b * -anchor.x + transform.d * -anchor.y;
    }
    return transform;
}

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform transform = nodeToParentTransform();
    // `after` applies its argument first, so each step puts one more ancestor outside the
    // transform built so far. Nothing is cached; the cost grows with the depth of the node.
    for (Node const* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        transform = ancestor->nodeToParentTransform().after(transform);
    return transform;
}

Vec2 Node::convertToNodeSpace(Vec2 const& worldPoint) const
{
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 const& nodePoint) const
{
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 const& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 const& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(Touch const* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::boundingBox() const
{
    return nodeToParentTransform().applyToRect({ 0, 0, m_contentSize.width, m_contentSize.height });
}

void Node::visit(Renderer& renderer, AffineTransform const& parentToWorld)
{
    // Hides the whole subtree, since the children are only reached from here.
    if (!m_visible)
        return;
    AffineTransform toWorld = parentToWorld.after(nodeToParentTransform());
    // Walked by reference, without a copy: a draw or visit override must not add or remove
    // children of this node.
    std::vector<Node*> const& children = getChildren();
    size_t index = 0;
    // The list is sorted, so one index serves both loops: with z-orders -1, 0 and 3, one child is
    // drawn behind the node and two in front.
    for (; index < children.size() && children[index]->m_zOrder < 0; ++index)
        children[index]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; index < children.size(); ++index)
        children[index]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, AffineTransform const&) { }

}
