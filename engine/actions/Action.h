#pragma once

#include "engine/base/Object.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager steps it once per frame with the frame's
// time; an action started during a frame first advances in the next one, so an action of duration d is
// complete after exactly d seconds of frame time.
class Action : public Object {
public:
    virtual void startWithTarget(Node* target) { m_target = target; }
    virtual void stop() { m_target = nullptr; }
    virtual bool isDone() const { return true; }
    virtual void step(float dt) = 0;
    // Applies the state at time fraction t, from 0 (start) to 1 (end).
    virtual void update(float) { }

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target { nullptr };
    int m_tag { -1 };
};

// An action with a known duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration { 0 };
};

// Frame times are summed in double precision and compared with this slack, so that 30 frames of
// 1/60 s complete an action of 0.5 s.
inline constexpr double kTimeEpsilon = 1e-5;

// An action that spreads `update` over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return m_elapsed; }

protected:
    void initWithDuration(float duration) { m_duration = duration > 0 ? duration : 0; }

private:
    double m_elapsed { 0 };
    bool m_started { false };
};

// An action that does its work at once, when first stepped.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    void step(float dt) override;

private:
    bool m_done { false };
};

}
