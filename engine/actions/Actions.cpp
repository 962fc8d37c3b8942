/*
 * Turns elapsed time into changes on a node. The factories store a duration and end values and
 * return the action autoreleased; startWithTarget then reads the node's current state, and update
 * maps a time fraction onto it. The easing, sequence, spawn and repeat actions pass the same
 * start, update and stop calls on to inner actions. An action has to be started before it is
 * updated, because start values are captured only at that point.
 */
#include "engine/actions/Actions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Gives up the creation reference to the autorelease pool but keeps the concrete type, so a caller
// that wants the action beyond that must retain it.
template<typename T>
T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}
}

DelayTime* DelayTime::create(float duration)
{
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

MoveTo* MoveTo::create(float duration, Vec2 const& position)
{
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->m_end = position;
    return autoreleased(action);
}

// Derives whichever of end and delta was not given. From (10, 0), a MoveTo to (30, 0) gets the
// delta (20, 0), while a MoveBy of (5, 0) gets the end (15, 0). A MoveBy that is started again
// goes on from where the node is then.
void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    if (m_relative)
        m_end = m_start + m_delta;
    else
        m_delta = m_end - m_start;
}

void MoveTo::update(float t)
{
    if (!m_target)
        return;
    // The final update uses the stored end itself, so rounding in the sum cannot leave the node
    // slightly off.
    m_target->setPosition(t >= 1 ? m_end : m_start + m_delta * t);
}

MoveBy* MoveBy::create(float duration, Vec2 const& delta)
{
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->m_delta = delta;
    action->m_relative = true;
    return autoreleased(action);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->m_endX = scaleX;
    action->m_endY = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // A relative scale multiplies: a node at 2 with factor 1.5 ends at 3, and a second start would
    // take it from 3 to 4.5.
    if (m_relative) {
        m_endX = m_startX * m_factorX;
        m_endY = m_startY * m_factorY;
    }
}

void ScaleTo::update(float t)
{
    if (!m_target)
        return;
    if (t >= 1) {
        m_target->setScaleX(m_endX);
        m_target->setScaleY(m_endY);
        return;
    }
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->m_factorX = factorX;
    action->m_factorY = factorY;
    action->m_relative = true;
    return autoreleased(action);
}

RotateTo* RotateTo::create(float duration, float degrees)
{
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->m_end = degrees;
    return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign, so the start lies strictly between -360 and 360. Going from 350 to 10,
    // the delta of -340 becomes 20, and the node turns forward to 370 instead of almost a full
    // turn back.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_delta = m_end - m_start;
    if (m_delta > 180)
        m_delta -= 360;
    if (m_delta < -180)
        m_delta += 360;
}

void RotateTo::update(float t)
{
    if (m_target)
        m_target->setRotation(m_start + m_delta * t);
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_delta = degrees;
    return autoreleased(action);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The rotation is not folded into one turn here, and the delta is used as given.
    m_start = target->getRotation();
}

void RotateBy::update(float t)
{
    if (m_target)
        m_target->setRotation(m_start + m_delta * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->m_to = opacity;
    return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!m_target)
        return;
    // The difference can be negative, hence the float: from 200 to 100 at 0.5 gives 150. The clamp
    // matters for a fraction outside 0 to 1, since converting a float that does not fit a byte is
    // undefined.
    float value = m_from + (static_cast<float>(m_to) - m_from) * t;
    m_target->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

// Takes over the inner action's duration, so both span the same time. On false, the create methods
// delete the new object and return null.
bool ActionEase::initWithAction(ActionInterval* inner, float rate)
{
    if (!inner)
        return false;
    initWithDuration(inner->getDuration());
    m_inner = inner;
    m_rate = rate;
    return true;
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop()
{
    // The inner action was started last and is stopped first.
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    // At the end the curve is bypassed, so the inner action receives exactly 1 and can set its
    // exact end values.
    m_inner->update(t >= 1 ? 1 : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* inner, float rate)
{
    auto* action = new EaseIn();
    if (!action->initWithAction(inner, rate)) {
        delete action;
        return nullptr;
    }
    return autoreleased(action);
}

float EaseIn::ease(float t) const
{
    // With rate 2, half of the time covers 0.25 of the way.
    return std::pow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate)
{
    auto* action = new EaseOut();
    if (!action->initWithAction(inner, rate)) {
        delete action;
        return nullptr;
    }
    return autoreleased(action);
}

float EaseOut::ease(float t) const
{
    // With rate 2, a quarter of the time already covers half of the way.
    return std::pow(t, 1 / m_rate);
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate)
{
    auto* action = new EaseInOut();
    if (!action->initWithAction(inner, rate)) {
        delete action;
        return nullptr;
    }
    return autoreleased(action);
}

float EaseInOut::ease(float t) const
{
    // The second half mirrors the first. With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125, and t =
    // 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
    t *= 2;
    if (t < 1)
        return 0.5f * std::pow(t, m_rate);
    return 1.0f - 0.5f * std::pow(2 - t, m_rate);
}

// Lays the steps end to end and skips null entries. Durations of 1, 0 and 2 seconds give the
// begins 0, 1 and 1 and a total of 3.
Sequence* Sequence::createWithArray(std::vector<FiniteTimeAction*> const& actions)
{
    auto* sequence = new Sequence();
    double begin = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action)
            continue;
        sequence->m_steps.push_back({ action, begin, 0 });
        begin += action->getDuration();
    }
    sequence->initWithDuration(static_cast<float>(begin));
    return autoreleased(sequence);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Steps are only marked as waiting; update starts each one when its time comes, so it reads
    // the node as the steps before it left it.
    for (Step& step : m_steps)
        step.state = 0;
}

void Sequence::stop()
{
    for (Step& step : m_steps) {
        // Waiting steps were never started and finished ones get their stop in update, so only the
        // running step needs one.
        if (step.state == 1) {
            step.action->stop();
            step.state = 2;
        }
    }
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    // Remembered because a step may stop this sequence, or start it on another node, while the
    // loop is still going.
    Node* target = m_target;
    double time = t >= 1 ? m_duration : static_cast<double>(t) * m_duration;
    for (Step& step : m_steps) {
        if (!m_target || m_target != target)
            return; // a step stopped this sequence
        if (step.state == 2)
            continue;
        double duration = step.action->getDuration();
        double end = step.begin + duration;
        if (time + kTimeEpsilon < step.begin)
            return;
        if (step.state == 0) {
            step.action->startWithTarget(target);
            step.state = 1;
        }
        // One long frame can complete several steps. With three steps of 1 second and a time of
        // 2.5, the first two finish and the third gets 0.5. A step without duration also ends
        // here, so it never reaches the division below.
        if (time + kTimeEpsilon >= end) {
            // Marked before the last update, so a stop of the sequence from inside that update
            // does not stop the step a second time.
            step.state = 2;
            step.action->update(1);
            step.action->stop();
            continue;
        }
        step.action->update(static_cast<float>((time - step.begin) / duration));
        return;
    }
}

Spawn* Spawn::createWithArray(std::vector<FiniteTimeAction*> const& actions)
{
    auto* spawn = new Spawn();
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action)
            continue;
        // Null entries are skipped, and the longest part sets the total: 1 and 3 seconds give 3.
        spawn->m_parts.push_back({ action, false });
        duration = std::max(duration, action->getDuration());
    }
    spawn->initWithDuration(duration);
    return autoreleased(spawn);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (Part& part : m_parts) {
        part.finished = false;
        part.action->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (Part& part : m_parts) {
        if (!part.finished) {
            part.action->stop();
            part.finished = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    double time = t >= 1 ? m_duration : static_cast<double>(t) * m_duration;
    for (Part& part : m_parts) {
        if (part.finished)
            continue;
        double duration = part.action->getDuration();
        // Each part runs on its own duration: at 0.5 seconds, a part of 1 second gets 0.5 and one
        // of 2 seconds gets 0.25. Parts without duration finish in the first update, which keeps
        // the division below from dividing by zero.
        if (time + kTimeEpsilon >= duration) {
            part.finished = true;
            part.action->update(1);
            part.action->stop();
        } else {
            part.action->update(static_cast<float>(time / duration));
        }
    }
}

RepeatForever* RepeatForever::create(ActionInterval* inner)
{
    if (!inner)
        return nullptr;
    auto* action = new RepeatForever();
    action->m_inner = inner;
    return autoreleased(action);
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    Node* target = m_target;
    double duration = m_inner->getDuration();
    // Without this branch the loop below would never end for a zero duration. The inner action
    // gets its end state once per step, with no restart between.
    if (duration <= 0) {
        m_inner->update(1);
        return;
    }
    m_elapsed += dt;
    // Completes each round that has run out and carries the rest over, so the rhythm does not
    // drift. With rounds of 1 second and 2.3 elapsed, two rounds finish and the third continues at
    // 0.3.
    while (m_elapsed + kTimeEpsilon >= duration) {
        m_inner->update(1);
        m_inner->stop();
        // A call-back in the round may have stopped this action; going on would start the inner
        // action again on the old node.
        if (m_target != target)
            return;
        m_inner->startWithTarget(target);
        m_elapsed -= duration;
        // The tolerance can end a round slightly early, which would leave a negative rest and a
        // negative fraction.
        if (m_elapsed < 0)
            m_elapsed = 0;
    }
    m_inner->update(static_cast<float>(m_elapsed / duration));
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    // All forms end up in one signature, so update makes a single kind of call. The wrapper itself
    // is never empty, which is why the function is tested inside it.
    return createWithNodeAndData([function = std::move(function)](Node*, void*) {
        if (function)
            function();
    },
        nullptr);
}

CallFunc* CallFunc::createWithNode(std::function<void(Node*)> function)
{
    return createWithNodeAndData([function = std::move(function)](Node* node, void*) {
        if (function)
            function(node);
    },
        nullptr);
}

CallFunc* CallFunc::createWithNodeAndData(std::function<void(Node*, void*)> function, void* data)
{
    auto* action = new CallFunc();
    action->m_function = std::move(function);
    action->m_data = data;
    return autoreleased(action);
}

void CallFunc::update(float)
{
    if (m_function)
        m_function(m_target, m_data);
}

Show* Show::create()
{
    return autoreleased(new Show());
}

void Show::update(float)
{
    if (m_target)
        m_target->setVisible(true);
}

Hide* Hide::create()
{
    return autoreleased(new Hide());
}

void Hide::update(float)
{
    if (m_target)
        m_target->setVisible(false);
}

Place* Place::create(Vec2 const& position)
{
    auto* action = new Place();
    action->m_position = position;
    return autoreleased(action);
}

// The fraction plays no part, since the whole change happens in one update.
void Place::update(float)
{
    if (m_target)
        m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create()
{
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::update(float)
{
    if (m_target)
        m_target->removeFromParentAndCleanup(true);
}

}
