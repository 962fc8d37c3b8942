/*
 * Drives the game frame by frame, carrying out queued work at fixed points of a frame. Scene
 * requests edit the stack and record the next scene, and advance makes the switch after the
 * frame's callbacks; popping the last scene instead ends the game at once. Layers are held as
 * plain pointers and looked up again before each call, so handlers may register and unregister
 * them. Once m_ended is set, the frame calls return without doing anything.
 */
#include "engine/scene/Director.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Director::Director() = default;

Director::~Director()
{
    // The runtime keeps this director reachable while it goes, for the nodes released here.
    end();
    m_touches.clear();
}

void Director::setFrameSize(Size const& pixels)
{
    m_frameSize = pixels;
    setDesignResolutionSize(m_designSize.width, m_designSize.height, ResolutionPolicy::ShowAll);
}

// Takes the smaller ratio so that both sides fit, and centres the result. A 640 x 1136 window with
// a 320 x 480 design has ratios 2 and 2.37, so the scale is 2 and the view-port is 640 x 960 at
// (0, 88). Width and height are divisors and must not be zero.
void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy)
{
    m_designSize = { width, height };
    float scale = std::min(m_frameSize.width / width, m_frameSize.height / height);
    float viewWidth = width * scale;
    float viewHeight = height * scale;
    m_viewPort = { (m_frameSize.width - viewWidth) / 2, (m_frameSize.height - viewHeight) / 2, viewWidth, viewHeight };
}

// The view-port is measured from the window's bottom but window pixels from its top, so the gap
// above it is worked out first. With a gap of 88 and a scale of 2, pixel (320, 568) becomes point
// (160, 240).
Vec2 Director::windowToView(Vec2 const& windowPixel) const
{
    float scale = m_viewPort.size.width / m_designSize.width;
    float top = m_frameSize.height - m_viewPort.getMaxY();
    return { (windowPixel.x - m_viewPort.origin.x) / scale, (windowPixel.y - top) / scale };
}

Vec2 Director::viewToWindow(Vec2 const& viewPoint) const
{
    float scale = m_viewPort.size.width / m_designSize.width;
    float top = m_frameSize.height - m_viewPort.getMaxY();
    return { viewPoint.x * scale + m_viewPort.origin.x, viewPoint.y * scale + top };
}

void Director::runWithScene(Scene* scene)
{
    if (!scene || m_runningScene || m_nextScene)
        return;
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    if (m_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    // The outgoing scene loses its place on the stack here, but m_runningScene keeps it alive
    // until the switch.
    m_sendCleanupToScene = true;
    m_sceneStack.back() = scene;
    m_nextScene = scene;
}

void Director::pushScene(Scene* scene)
{
    if (!scene)
        return;
    // The covered scene stays on the stack for popScene to return to, so it must not be cleaned
    // up.
    m_sendCleanupToScene = false;
    m_sceneStack.emplace_back(scene);
    m_nextScene = scene;
}

void Director::popScene()
{
    if (m_sceneStack.empty())
        return;
    m_sceneStack.pop_back();
    if (m_sceneStack.empty()) {
        end();
        return;
    }
    m_sendCleanupToScene = true;
    m_nextScene = m_sceneStack.back();
}

void Director::setNextScene()
{
    // Taken out before the callbacks, so a scene requested from onEnter stays pending until the
    // next frame.
    Ref<Scene> next = std::move(m_nextScene);
    bool runningIsTransition = m_runningScene && m_runningScene->isTransition();
    bool nextIsTransition = next->isTransition();
    // A transition takes the outgoing scene with it; otherwise the outgoing scene leaves now.
    if (!nextIsTransition && m_runningScene) {
        if (m_runningScene->isRunning())
            m_runningScene->onExit();
        if (m_sendCleanupToScene)
            m_runningScene->cleanup();
    }
    m_runningScene = next;
    m_sendCleanupToScene = false;
    // Of the four pairings, only a transition followed by a plain scene skips the enter calls: the
    // transition is exited above and the plain scene becomes the running one as it stands.
    if (!runningIsTransition || nextIsTransition) {
        m_runningScene->onEnter();
        m_runningScene->onEnterTransitionDidFinish();
    }
}

void Director::end()
{
    if (m_ended)
        return;
    // Set before the handlers run, so a handler that calls end again does not repeat the teardown.
    m_ended = true;
    for (auto& handler : m_endHandlers)
        handler();
    m_endHandlers.clear();
    m_networkPump = nullptr;
    m_nextScene.reset();
    // While a replace is pending the running scene is no longer on the stack, so the loop below
    // would miss it. When it is in both places, its cleanup runs twice.
    if (m_runningScene) {
        if (m_runningScene->isRunning())
            m_runningScene->onExit();
        m_runningScene->cleanup();
    }
    for (auto& scene : m_sceneStack)
        scene->cleanup();
    m_runningScene.reset();
    m_sceneStack.clear();
    m_inputQueue.clear();
    m_touches.clear();
    m_touchLayers.clear();
    m_keyLayers.clear();
    m_actionManager.removeAllActions();
    m_scheduler.unscheduleAll();
    AutoreleasePool::shared().drain();
}

bool Director::step(float dt)
{
    if (!canRun())
        return false;
    advance(dt);
    bool drawn = !m_ended && drawScene();
    AutoreleasePool::shared().drain();
    return drawn;
}

void Director::update(float dt)
{
    if (!canRun())
        return;
    advance(dt);
    AutoreleasePool::shared().drain();
}

bool Director::render()
{
    if (!canRun())
        return false;
    bool drawn = drawScene();
    AutoreleasePool::shared().drain();
    return drawn;
}

void Director::advance(float dt)
{
    ++m_frameCount;
    m_totalTime += dt;
    m_actionManager.beginFrame();
    deliverInput();
    m_actionManager.update(dt);
    m_scheduler.update(dt);
    if (m_networkPump)
        m_networkPump();
    if (m_nextScene && !m_ended)
        setNextScene();
}

bool Director::drawScene()
{
    if (!m_frameFilter.target())
        return false;
    m_frameFilter.beginFrame({ m_designSize, m_contentScaleFactor, m_clearColor });
    if (m_runningScene)
        m_runningScene->visit(m_frameFilter, AffineTransform::identity());
    m_frameFilter.endFrame();
    return m_frameFilter.lastFramePassed();
}

void Director::queueTouches(TouchPhase phase, std::vector<TouchPoint> const& points)
{
    std::vector<TouchPoint> viewPoints = points;
    for (TouchPoint& point : viewPoints)
        point.windowLocation = windowToView(point.windowLocation);
    queueTouchesInView(phase, viewPoints);
}

void Director::queueTouchesInView(TouchPhase phase, std::vector<TouchPoint> const& viewPoints)
{
    if (viewPoints.empty())
        return;
    m_inputQueue.push_back({ false, 0, phase, viewPoints });
}

void Director::queueKeyReleased(int keyCode)
{
    m_inputQueue.push_back({ true, keyCode, TouchPhase::Began, {} });
}

void Director::deliverInput()
{
    std::vector<InputEvent> events;
    // Events queued by a handler land in the emptied queue and wait for the next frame, leaving
    // the vector being walked unchanged.
    events.swap(m_inputQueue);
    for (InputEvent const& event : events) {
        if (m_ended)
            return;
        if (!event.isKey) {
            deliverTouches(event);
            continue;
        }
        // Walks a copy, as a handler may change the list. A layer removed by an earlier handler is
        // skipped without following its pointer, which may be dead; one added meanwhile waits for
        // the next key.
        std::vector<Layer*> layers = m_keyLayers;
        for (Layer* layer : layers) {
            if (std::find(m_keyLayers.begin(), m_keyLayers.end(), layer) == m_keyLayers.end())
                continue;
            // Held as touch layers are: a layer that removes itself on the back key lives to the end of the call.
            Ref<Layer> hold(layer);
            layer->keyReleased(event.keyCode);
        }
    }
}

void Director::deliverTouches(InputEvent const& event)
{
    // Keep every touch object alive through the whole event, even when it ends.
    std::vector<Ref<Touch>> keep;
    TouchList touches;
    for (TouchPoint const& point : event.points) {
        auto it = m_touches.find(point.id);
        if (event.phase == TouchPhase::Began) {
            if (it != m_touches.end())
                continue;
            auto* touch = new Touch(point.id, point.windowLocation, m_designSize.height);
            m_touches[point.id] = touch;
            touch->release();
            keep.emplace_back(touch);
            touches.push_back(touch);
            continue;
        }
        if (it == m_touches.end())
            continue;
        Touch* touch = it->second.get();
        keep.emplace_back(touch);
        touch->moveTo(point.windowLocation);
        touches.push_back(touch);
        if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled)
            m_touches.erase(it);
    }
    // Checked after the map is updated, so a finger lifted while dispatch is off is still
    // forgotten and its id can begin again.
    if (touches.empty() || !m_touchDispatchEnabled)
        return;
    std::vector<Layer*> layers = m_touchLayers;
    for (Layer* layer : layers) {
        if (std::find(m_touchLayers.begin(), m_touchLayers.end(), layer) == m_touchLayers.end())
            continue;
        Ref<Layer> hold(layer);
        switch (event.phase) {
        case TouchPhase::Began:
            layer->ccTouchesBegan(touches);
            break;
        case TouchPhase::Moved:
            layer->ccTouchesMoved(touches);
            break;
        case TouchPhase::Ended:
            layer->ccTouchesEnded(touches);
            break;
        case TouchPhase::Cancelled:
            layer->ccTouchesCancelled(touches);
            break;
        }
    }
}

// Adds a layer at most once; touches are delivered in registration order. No reference is taken,
// so a layer must unregister before it is destroyed.
void Director::registerTouchLayer(Layer* layer)
{
    if (std::find(m_touchLayers.begin(), m_touchLayers.end(), layer) == m_touchLayers.end())
        m_touchLayers.push_back(layer);
}

void Director::unregisterTouchLayer(Layer* layer)
{
    std::erase(m_touchLayers, layer);
}

void Director::registerKeyLayer(Layer* layer)
{
    if (std::find(m_keyLayers.begin(), m_keyLayers.end(), layer) == m_keyLayers.end())
        m_keyLayers.push_back(layer);
}

// Does nothing for a layer that is not registered, so it may be called twice.
void Director::unregisterKeyLayer(Layer* layer)
{
    std::erase(m_keyLayers, layer);
}

}
