#pragma once

#include "engine/base/Geometry.h"
#include "title/TitleNodeBase.h"

#include <vector>

// A title page that holds a row of inner pages, scrolled inside it with the same gestures as the
// title screen. A drag past the first or last inner page is left to the title screen's own ring.
//
// idle -> tracking (touch down that the inner page declined) -> dragging (first move) ->
// animating (0.25 s, touches refused) -> idle.
class TitleNodeCollectionBase : public TitleNodeBase {
public:
    TitleNodeCollectionBase();
    ~TitleNodeCollectionBase() override;

    virtual void SetEnableTouch(bool enable);
    virtual void UpdatePageMark();
    // Called after an inner page turn.
    virtual void BeginScrollToNextPage();
    // The leaf pages: a nested collection counts its own.
    virtual int GetPageNodeCount();

    // The page base, then the collection ticks itself (and its inner pages) every frame.
    void Init() override;
    bool IsShowPageMark() override;
    bool IsEnableShowAd() override;
    void SetPage(bool toRight) override;
    int SetPageNo(int first) override;
    int GetPageNo() override;
    // Always false, so that the title screen tracks the touch too.
    bool ToucheBegan(engine::TouchList const& touches) override;
    bool ToucheMoved(engine::TouchList const& touches) override;
    bool ToucheEnded(engine::TouchList const& touches) override;
    void SendTweetEnd(int result) override;
    void ScrollStart() override;
    void ScrollEnd() override;
    void UpdateInfo() override;
    void tick(float dt) override;

    // Forgets the collection's own drag, so that the next `SetPage` lays the inner pages out afresh.
    void ClearScrollPos();

    // Owned elements; the pages belong to the node tree.
    std::vector<PageNode*> m_innerPages;
    int32_t m_currentIndex { 0 };
    engine::Vec2 m_touchStart;
    engine::Vec2 m_touchLast;
    float m_touchTime { 0 };
    bool m_scrollToRight { false };
    bool m_touchEnabled { true };
    bool m_scrollTracking { false };
    bool m_dragStarted { false };
    int32_t m_firstPageNo { 0 };

protected:
    bool IsCurrentInRange() const;
    TitleNodeBase* CurrentInner() const;
    // Whether an inner page lies on the side a drag in that direction uncovers.
    bool HasPageToward(bool toRight) const;
    void UpdatePos(bool toRight);
    void Scroll();
};
