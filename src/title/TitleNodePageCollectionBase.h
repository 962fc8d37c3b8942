#pragma once

#include "title/TitleNodeCollectionBase.h"

class TitleScrollLayerBase;
namespace engine {
class Sprite;
class SpriteBatchNode;
}

// A page collection of the title screen's ring: adds the row of page marks, the banner decision
// when an inner page turns, and the link to the scrolling layer.
class TitleNodePageCollectionBase : public TitleNodeCollectionBase {
public:
    explicit TitleNodePageCollectionBase(TitleScrollLayerBase* parentLayer);

    virtual void OnRecvScoreResRanking();
    virtual void onRecvNoParam(int, int);
    // Fills `m_innerPages`.
    virtual void InitPageNode() = 0;
    virtual void SendReqRanking();
    virtual engine::Sprite* MakePageMarkSprite();

    // The collection's own set-up, then the inner pages and the marks.
    void Init() override;
    void SetPage(bool toRight) override;
    void ScrollStart() override;
    void UpdatePageMark() override;
    // Also refreshes the title pages of the ring.
    void UpdateInfo() override;

    // One mark per leaf page, centred in a row 62 points above the bottom; none for one page.
    void UpdatePageNodeCount();
    // Nothing to refresh in this game.
    void UpdateAvatarInfo();

    // Not owned.
    TitleScrollLayerBase* m_parentLayer { nullptr };
    engine::SpriteBatchNode* m_markBatch { nullptr };
    std::vector<engine::Sprite*> m_pageMarks;
    int32_t m_markCount { 0 };
};
