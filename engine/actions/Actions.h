/*
 * Declares actions that change a node gradually or at once, and actions that combine others.
 * Interval actions compute their effect from the fraction given to update, while the instant ones
 * ignore it. Combining actions hold their inner actions through Ref and forward start, update and
 * stop to them. Start values and progress live in the action itself, so one object can serve only
 * one run at a time.
 */
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace engine {

// Changes nothing on the node; it takes up time, for example between two steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 const& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Rewritten at each start from the node's position.
    Vec2 m_start;
    Vec2 m_end;
    Vec2 m_delta;
    // When false, m_end is given and m_delta is derived at the start; when true, it is the other
    // way round.
    bool m_relative { false };
};

// Adds no state or overrides: create sets the delta and the relative flag, and MoveTo does the
// rest.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, Vec2 const& delta);
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_startX { 1 }, m_startY { 1 };
    float m_endX { 1 }, m_endY { 1 };
    // Used only when m_relative is set; each start then computes the end scale from them.
    float m_factorX { 1 }, m_factorY { 1 };
    bool m_relative { false };
};

// Factors apply to the scale at the start, so 1 leaves an axis as it is and 0.5 halves it.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
};

// Turns the target to an angle in degrees, the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // The angle as requested. The node's final rotation can differ from it by a full turn, because
    // update adds m_delta to m_start.
    float m_end { 0 };
    float m_start { 0 };
    float m_delta { 0 };
};

// Turns by a signed angle without shortening it: 720 makes two full turns.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_start { 0 };
    float m_delta { 0 };
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Read at the start, so a fade continues from the current opacity.
    uint8_t m_from { 0 };
    uint8_t m_to { 0 };
};

// Fixes only the end value: a node already at 255 shows no change, so set its opacity lower first
// for a visible fade.
struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};
// Ends at opacity 0 but does not switch visibility off as Hide does.
struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

// Runs another action with its time fraction reshaped.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    // After false the object must not be run, since start, stop and update use m_inner without a
    // check.
    bool initWithAction(ActionInterval* inner, float rate);
    // Called only for fractions below 1, so a curve need not hit 1 exactly.
    virtual float ease(float t) const = 0;

    Ref<ActionInterval> m_inner;
    // Exponent of the curves; 1 makes all three linear.
    float m_rate { 1 };
};

// Slow start: fraction t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;
};

// Slow end: at time fraction t it has covered t^(1/rate) of the way.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;
};

// For rates above 1 it is slow at both ends, and it is halfway at half time whatever the rate.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;
};

// Runs its actions one after the other. Instant actions run in the frame in which the action before
// them completes, so a call-back at the end runs in the frame in which the last step completes.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithArray(std::vector<FiniteTimeAction*> const& actions);
    // The list needs no null at its end, and null pointers in it are skipped.
    template<typename... Actions>
    static Sequence* create(Actions*... actions)
    {
        return createWithArray({ static_cast<FiniteTimeAction*>(actions)... });
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Step {
        Ref<FiniteTimeAction> action;
        // Seconds from the start of the sequence, the sum of the durations before this step.
        double begin { 0 };
        // Only rises during a run; a step still waiting when the sequence stops stays at 0.
        int state { 0 }; // 0 waiting, 1 running, 2 finished
    };
    std::vector<Step> m_steps;
};

// Runs its actions side by side; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* createWithArray(std::vector<FiniteTimeAction*> const& actions);
    template<typename... Actions>
    static Spawn* create(Actions*... actions)
    {
        return createWithArray({ static_cast<FiniteTimeAction*>(actions)... });
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Part {
        Ref<FiniteTimeAction> action;
        // True from the part's last update or the spawn's stop onwards, so the part is stopped
        // once per run.
        bool finished { false };
    };
    std::vector<Part> m_parts;
};

// Has no duration and is not a FiniteTimeAction, so it cannot be a step of a Sequence or a part of
// a Spawn. It runs until it is stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    Ref<ActionInterval> m_inner;
    // Seconds into the current round. What is left after a finished round stays here for the next.
    double m_elapsed { 0 };
};

// Calls a function when it runs: without arguments, with the target node, or with the node and a data pointer.
// The member-function forms keep the object retained until the action is gone.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    static CallFunc* createWithNode(std::function<void(Node*)> function);
    static CallFunc* createWithNodeAndData(std::function<void(Node*, void*)> function, void* data);

    template<typename T>
    static CallFunc* create(T* object, void (T::*method)())
    {
        // The lambda captures a bare pointer; the retained m_owner is what keeps the object alive
        // behind it.
        CallFunc* action = create([object, method] { (object->*method)(); });
        action->keepAlive(object);
        return action;
    }
    template<typename T>
    static CallFunc* create(T* object, void (T::*method)(Node*))
    {
        CallFunc* action = createWithNode([object, method](Node* node) { (object->*method)(node); });
        action->keepAlive(object);
        return action;
    }
    template<typename T>
    static CallFunc* create(T* object, void (T::*method)(Node*, void*), void* data)
    {
        CallFunc* action = createWithNodeAndData([object, method](Node* node, void* d) { (object->*method)(node, d); }, data);
        action->keepAlive(object);
        return action;
    }

    void update(float t) override;

private:
    template<typename T>
    void keepAlive(T* object)
    {
        // Only types derived from Object can be retained. The caller must keep an object of
        // another type alive for as long as the action may run. T has to be a complete type here.
        if constexpr (std::is_base_of_v<Object, T>)
            m_owner = object;
    }

    std::function<void(Node*, void*)> m_function;
    // Handed to the function unchanged; the action neither owns nor frees it.
    void* m_data { nullptr };
    // Stays empty in the forms that take a function object, so whatever those capture must manage
    // its own lifetime.
    Ref<Object> m_owner;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 const& position);
    void update(float t) override;

private:
    Vec2 m_position;
};

// Removes the target from its parent, with cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;
};

}
