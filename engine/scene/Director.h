#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/render/FrameFilter.h"
#include "engine/scene/Scheduler.h"

#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Layer;
class Scene;

enum class ResolutionPolicy {
    // The design area is scaled uniformly to fit the window and letterboxed; nothing is cut off.
    ShowAll,
};

// Runs the game: owns the scene stack, the clock, input delivery and drawing.
//
// One frame, `step(dt)`, does in this order:
//   1. deliver the queued input events (touches, then keys, in arrival order) to the running scene;
//   2. advance the actions;
//   3. run the scheduled callbacks, in scheduling order;
//   4. run the network pump (finished HTTP requests report here);
//   5. switch to the scene asked for by run/replace/push/pop;
//   6. draw the running scene, when a renderer is attached and the frame differs from the last one
//      drawn (an unchanged frame is not drawn again: the renderer keeps showing the last one);
//   7. drain the autorelease pool.
// `update(dt)` is phases 1 to 5 and `render()` phase 6, each followed by phase 7, so a host that
// has fallen behind runs several updates and draws once; `step(dt)` is the two together (one drain).
// While the frame loop is stopped, or after `end`, none of them does anything.
class Director {
public:
    // The current runtime's director (engine/app/Runtime.h), which makes it.
    static Director& shared();

    // Window size in pixels, as the host reports it.
    void setFrameSize(Size const& pixels);
    Size const& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size in points.
    Size const& getWinSize() const { return m_designSize; }
    Size getWinSizeInPixels() const { return m_designSize * m_contentScaleFactor; }
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Where the design area lies in the window, in window pixels (origin bottom left).
    Rect const& getViewPortRect() const { return m_viewPort; }
    float getContentScaleFactor() const { return m_contentScaleFactor; }
    void setContentScaleFactor(float scale) { m_contentScaleFactor = scale; }

    // View points (origin top left, y down) to scene points (origin bottom left, y up), and back.
    Vec2 convertToGL(Vec2 const& viewPoint) const { return { viewPoint.x, m_designSize.height - viewPoint.y }; }
    Vec2 convertToUI(Vec2 const& scenePoint) const { return { scenePoint.x, m_designSize.height - scenePoint.y }; }
    // Window pixels (origin top left) to view points, through the view-port.
    Vec2 windowToView(Vec2 const& windowPixel) const;
    Vec2 viewToWindow(Vec2 const& viewPoint) const;

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }
    void setProjection2D() { m_projection2D = true; }
    bool isProjection2D() const { return m_projection2D; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return m_runningScene.get(); }
    size_t sceneStackDepth() const { return m_sceneStack.size(); }

    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Leaves every scene, stops the services and ignores every later frame.
    void end();
    bool hasEnded() const { return m_ended; }

    // One whole frame; true when a new frame was drawn, which is when the host shows it again.
    bool step(float dt);
    // Advances the game by one frame without drawing.
    void update(float dt);
    // Draws the current state; true when a new frame was drawn.
    bool render();
    uint64_t frameCount() const { return m_frameCount; }
    double totalTime() const { return m_totalTime; }

    // Input from the host, queued until the next frame.
    void queueTouches(TouchPhase phase, std::vector<TouchPoint> const& points);
    // The same with locations already in view points.
    void queueTouchesInView(TouchPhase phase, std::vector<TouchPoint> const& viewPoints);
    void queueKeyReleased(int keyCode);

    // Layers that take touches or keys; they register themselves while they run.
    void registerTouchLayer(Layer* layer);
    void unregisterTouchLayer(Layer* layer);
    void registerKeyLayer(Layer* layer);
    void unregisterKeyLayer(Layer* layer);
    // Touches are not delivered while a transition runs.
    void setTouchDispatchEnabled(bool enabled) { m_touchDispatchEnabled = enabled; }

    // The renderer finished frames go to; a new one gets the next frame even when it is unchanged.
    void setRenderer(Renderer* renderer) { m_frameFilter.setTarget(renderer); }
    Renderer* getRenderer() const { return m_frameFilter.target(); }
    void setClearColor(Color4B color) { m_clearColor = color; }
    // Draws the running scene into the renderer now, unless it is unchanged (the frame's draw
    // phase does the same); true when a new frame was drawn.
    bool drawScene();
    // Where the frame drawn last may differ from the one drawn before it (FrameFilter::lastChange).
    std::optional<Rect> lastFrameChange() const { return m_frameFilter.lastChange(); }

    // A service's work on the main thread, once per frame (phase 4).
    void setNetworkPump(std::function<void()> pump) { m_networkPump = std::move(pump); }
    // Run by `end`, in the order added, so services can stop their threads.
    void addEndHandler(std::function<void()> handler) { m_endHandlers.push_back(std::move(handler)); }

    ActionManager& getActionManager() { return m_actionManager; }
    Scheduler& getScheduler() { return m_scheduler; }

    // Ends first, if nothing else did.
    ~Director();
    Director(Director const&) = delete;
    Director& operator=(Director const&) = delete;

private:
    friend class Runtime;
    Director();
    struct InputEvent {
        bool isKey { false };
        int keyCode { 0 };
        TouchPhase phase { TouchPhase::Began };
        std::vector<TouchPoint> points;
    };
    void deliverInput();
    void deliverTouches(InputEvent const& event);
    void setNextScene();
    bool canRun() const { return !m_ended && m_animating; }
    // Phases 1 to 5 of a frame.
    void advance(float dt);

    Size m_frameSize { 320, 480 };
    Size m_designSize { 320, 480 };
    Rect m_viewPort { 0, 0, 320, 480 };
    float m_contentScaleFactor { 1 };
    double m_animationInterval { 1.0 / 60 };
    bool m_displayStats { false };
    bool m_projection2D { false };
    bool m_animating { true };
    bool m_ended { false };
    bool m_touchDispatchEnabled { true };
    bool m_sendCleanupToScene { false };
    uint64_t m_frameCount { 0 };
    double m_totalTime { 0 };

    std::vector<Ref<Scene>> m_sceneStack;
    Ref<Scene> m_runningScene;
    Ref<Scene> m_nextScene;

    std::vector<InputEvent> m_inputQueue;
    std::map<int, Ref<Touch>> m_touches;
    std::vector<Layer*> m_touchLayers;
    std::vector<Layer*> m_keyLayers;

    FrameFilter m_frameFilter;
    Color4B m_clearColor { 0, 0, 0, 255 };
    std::function<void()> m_networkPump;
    std::vector<std::function<void()>> m_endHandlers;

    ActionManager m_actionManager;
    Scheduler m_scheduler;
};

}
