#pragma once

#include "app/NativePostDelegate.h"
#include "app/TextureUpdateWrapper.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

class TitleNodePageCollectionBase;
namespace engine {
class SpriteBatchNode;
}

// Base of every page of the title screen. Its virtual operations are the contract between the
// scrolling layer (or a page collection) and the pages; each does nothing here unless noted.
class TitleNodeBase : public engine::Layer, public TextureUpdateWrapper, public NativePostDelegate {
public:
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
    // Makes the page's batch on "common_ui.png"; called once, after construction.
    virtual void Init();
    virtual bool IsShowPageMark();
    // True when the page wants the host's banner, and its bottom strip kept free of drags.
    virtual bool IsEnableShowAd();
    // A drag of the title screen starts; `toRight` when the finger moves to the right.
    virtual void SetPage(bool toRight);
    // Numbers this page; returns how many numbers it used (one for an ordinary page).
    virtual int SetPageNo(int pageNo);
    virtual int GetPageNo();
    virtual void SetLightChar(int);
    virtual void TouchCancel();
    // True when the page took the touch (down) or used it (move, up).
    virtual bool ToucheBegan(engine::TouchList const& touches);
    virtual bool ToucheMoved(engine::TouchList const& touches);
    virtual bool ToucheEnded(engine::TouchList const& touches);
    virtual void SendTweetEnd(int result);
    // A page animation starts and ends.
    virtual void ScrollStart();
    virtual void ScrollEnd();
    virtual void UpdateInfo();
    // A page that needs a tick schedules it in its `Init`; inner pages get it from their collection.
    virtual void tick(float dt);
    void NativePostDelegatePostEnd(int result) override;
    virtual void SetParentCollection(TitleNodePageCollectionBase* collection);

    int32_t m_pageNo { 0 };
    bool m_enableShowAd { false };
    bool m_showPageMark { true };
    engine::SpriteBatchNode* m_uiBatch { nullptr };
    // Not owned.
    TitleNodePageCollectionBase* m_parentCollection { nullptr };
};

// One element of a ring (or a row) of pages. The page belongs to the node tree; the element to
// whoever keeps the list.
struct PageNode {
    TitleNodeBase* node { nullptr };
    // Revealed when the finger moves to the right.
    PageNode* next { nullptr };
    // Revealed when the finger moves to the left.
    PageNode* prev { nullptr };
};
