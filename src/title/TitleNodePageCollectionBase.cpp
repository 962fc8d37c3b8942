/*
 * Adds page marks and banner control to the scrolling row. `Init` builds the pages first, then the
 * marks to match their number. When a turn starts, the current index already names the new page,
 * so the marks and the banner follow the page being scrolled to, not the one being left.
 */
#include "title/TitleNodePageCollectionBase.h"

#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "promo/AdLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "title/TitleScrollLayerBase.h"

#include <cmath>

namespace {

constexpr float kMarkFadeSeconds = 0.15f;
constexpr float kMarkSpacing = 16;
constexpr float kMarkRowFromBottom = 62;

}

TitleNodePageCollectionBase::TitleNodePageCollectionBase(TitleScrollLayerBase* parentLayer)
    : m_parentLayer(parentLayer)
{
}

void TitleNodePageCollectionBase::OnRecvScoreResRanking()
{
}

void TitleNodePageCollectionBase::onRecvNoParam(int, int)
{
}

void TitleNodePageCollectionBase::SendReqRanking()
{
}

engine::Sprite* TitleNodePageCollectionBase::MakePageMarkSprite()
{
    // Marks take their texture from the batch, so there are none without it.
    if (!m_markBatch)
        return nullptr;
    CCSpriteUnRetina* mark = CCSpriteUnRetina::createWithTexture(m_markBatch->getTexture(), { 160, 28, 8, 8 });
    if (mark)
        m_markBatch->addChild(mark);
    return mark;
}

void TitleNodePageCollectionBase::Init()
{
    TitleNodeCollectionBase::Init();
    InitPageNode();
    m_markBatch = engine::SpriteBatchNode::create("common_ui.png", 10);
    if (m_markBatch)
        addChild(m_markBatch);
    // Comes last because it needs the finished pages to count and the batch to put the marks in.
    UpdatePageNodeCount();
}

void TitleNodePageCollectionBase::UpdatePageNodeCount()
{
    int const count = GetPageNodeCount();
    m_markCount = count;
    for (engine::Sprite* mark : m_pageMarks)
        mark->removeFromParent();
    m_pageMarks.clear();
    if (count <= 1) {
        m_markCount = 0;
        return;
    }
    engine::Size const window = engine::Director::shared().getWinSize();
    // The offset centres the row for odd and even counts. On a width of 320, three marks start at
    // 160 - 32 + 8 + 8 = 144 and stand at 144, 160 and 176; two start at 160 - 16 + 8 = 152 and
    // stand at 152 and 168.
    float const firstX = std::trunc(window.width / 2 - kMarkSpacing * std::floor((count + 1) / 2) + 8) + 8 * (count % 2);
    for (int i = 0; i < count; ++i) {
        engine::Sprite* mark = MakePageMarkSprite();
        if (!mark)
            continue;
        // The point is measured from the top, and `convertToGL` turns it into the scene's
        // coordinates, which start at the bottom.
        mark->setPosition(engine::Director::shared().convertToGL({ firstX + kMarkSpacing * i, window.height - kMarkRowFromBottom }));
        m_pageMarks.push_back(mark);
    }
}

void TitleNodePageCollectionBase::SetPage(bool toRight)
{
    bool const laidOut = m_touchStart.x == m_touchLast.x;
    TitleNodeCollectionBase::SetPage(toRight);
    if (!laidOut)
        return;
    // `UpdatePageMark` compares a page's number with a mark's index, so the numbering has to start
    // at 0.
    SetPageNo(0);
    UpdatePageMark();
}

void TitleNodePageCollectionBase::ScrollStart()
{
    TitleNodeCollectionBase::ScrollStart();
    if (TitleNodeBase* page = CurrentInner()) {
        // A page without marks fades them all out. For a page with marks, the `UpdatePageMark`
        // call below replaces these fades with the brighter and dimmer ones.
        uint8_t const opacity = page->IsShowPageMark() ? 255 : 0;
        for (engine::Sprite* mark : m_pageMarks) {
            mark->stopAllActions();
            mark->runAction(engine::FadeTo::create(kMarkFadeSeconds, opacity));
        }
        AdLayer* adLayer = m_parentLayer ? m_parentLayer->m_adLayer : nullptr;
        // The banner is touched only when its state differs from what the new page wants.
        if (adLayer && adLayer->IsShowAd() != page->IsEnableShowAd())
            adLayer->SetShowAd(page->IsEnableShowAd());
    }
    UpdatePageMark();
}

void TitleNodePageCollectionBase::UpdatePageMark()
{
    TitleNodeBase* page = CurrentInner();
    // Returning here keeps the fade-out from `ScrollStart` running; new fades would bring the
    // marks back.
    if (!page || !page->IsShowPageMark())
        return;
    int const current = page->GetPageNo();
    for (int i = 0; i < static_cast<int>(m_pageMarks.size()); ++i) {
        engine::Sprite* mark = m_pageMarks[i];
        mark->stopAllActions();
        mark->runAction(engine::FadeTo::create(kMarkFadeSeconds, i == current ? 255 : 128));
    }
}

void TitleNodePageCollectionBase::UpdateInfo()
{
    TitleNodeCollectionBase::UpdateInfo();
    if (m_parentLayer)
        m_parentLayer->UpdateInfo();
}

void TitleNodePageCollectionBase::UpdateAvatarInfo()
{
}
