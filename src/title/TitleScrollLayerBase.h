#pragma once

#include "app/LayerBase.h"
#include "engine/base/Ref.h"
#include "engine/base/Geometry.h"

#include <vector>

class AdLayer;
class TitleNodeBase;
struct PageNode;
namespace engine {
class Sprite;
class SpriteBatchNode;
}

// The ring of title pages: routes the title screen's touches to the page shown, turns pages on a
// swipe or an arrow tap, shows the arrows and the background, and decides on the host's banner.
// It gets no engine events of its own; the title layer forwards them.
//
// idle -> tracking (touch down that the page declined) -> dragging (moved 8 points or more: the
// pages follow) -> animating (0.25 s, no new drags) -> idle.
class TitleScrollLayerBase : public LayerBase {
public:
    ~TitleScrollLayerBase() override;

    // Builds the background, the arrows, the pages, the ring and the banner layer.
    virtual bool Init();

    virtual void ToucheBegan(engine::TouchList const& touches);
    virtual void ToucheMoved(engine::TouchList const& touches);
    virtual void ToucheEnded(engine::TouchList const& touches);
    // An empty list is the application's touch cancel.
    virtual void ToucheCancelled(engine::TouchList const& touches);
    virtual void SetBackImage();
    virtual void InitEnded();
    // Makes `m_leftArrow` and `m_rightArrow`.
    virtual void MakeTriangleSprite();

    void SendTweetEnd(int result) override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void tick(float dt) override;

    // Arrows fade in or out over 0.25 s; swipes and arrow taps are allowed at once or not.
    void SetEnableScroll(bool enable);
    void UpdateAdView();
    void UpdateInfo();
    void UpdateAvatarInfo();
    // An animated turn to the `next` page, without a touch.
    void ScrollRightScreen();
    void ShowScrollIcon(bool show);

    // Places every page at rest for a drag in that direction and tells it so.
    void UpdatePos(bool toRight);
    // Moves every page to its rest position in 0.25 s.
    void Scroll(bool toRight);
    // The page animation has ended.
    void ScrollEnd();

    AdLayer* m_adLayer { nullptr };
    PageNode* m_currentPage { nullptr };
    // Owned; title page first.
    std::vector<PageNode*> m_pages;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_touchLast;
    float m_touchTime { 0 };
    bool m_scrollToRight { false };
    bool m_scrollReady { true };
    bool m_scrollEnabled { true };
    bool m_scrollTracking { false };
    bool m_dragStarted { false };
    int m_scrollOwnsTouch { 0 };
    int m_adWaitState { 0 };
    int m_arrowTouched { 0 };
    engine::SpriteBatchNode* m_backBatch { nullptr };
    engine::SpriteBatchNode* m_frontBatch { nullptr };
    engine::Sprite* m_backSprite { nullptr };
    engine::Sprite* m_leftArrow { nullptr };
    engine::Sprite* m_rightArrow { nullptr };
    engine::Ref<engine::Touch> m_trackedTouch;

protected:
    // The rest position of the k-th page along `next` from the current one.
    float RestX(int k, bool toRight) const;
    bool IsOnArrow(engine::Sprite const* arrow, engine::Touch const* touch) const;
    // Plays a 25-point flick from the middle of the top edge: +1 towards the `next` page.
    void SimulateSwipe(int step);
    bool IsInBannerStrip(engine::Vec2 const& viewPoint) const;
    // Walks the ring from the current page along `next`.
    template<typename Visit>
    void ForEachFromCurrent(Visit visit);
};
