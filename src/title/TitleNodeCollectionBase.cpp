/*
 * Scrolls a row of inner pages by drag and flick, keeping page i at (i - current index) screen
 * widths. A touch goes to the current inner page first; if that declines it, the moves shift the
 * whole row and the release picks the page to settle on. `Scroll` then animates the row with
 * touches off, and `ScrollEnd` turns them on again. Equal x values in `m_touchStart` and
 * `m_touchLast` mean that no drag is under way, which `SetPage` relies on before it lays out the
 * row.
 */
#include "title/TitleNodeCollectionBase.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

#include <cstdlib>

namespace {

constexpr float kInnerPageSeconds = 0.25f;
constexpr int kInnerFlickPoints = 16;
constexpr float kInnerFlickSeconds = 0.25f;
constexpr int kInnerMoveTag = 0x5C03;

float width()
{
    return engine::Director::shared().getWinSize().width;
}

}

TitleNodeCollectionBase::TitleNodeCollectionBase()
{
    m_enableShowAd = true;
}

TitleNodeCollectionBase::~TitleNodeCollectionBase()
{
    // The elements alone are deleted; deleting their pages as well would free nodes that the tree
    // still holds.
    for (PageNode* page : m_innerPages)
        delete page;
}

void TitleNodeCollectionBase::SetEnableTouch(bool enable)
{
    m_touchEnabled = enable;
}

void TitleNodeCollectionBase::UpdatePageMark()
{
}

void TitleNodeCollectionBase::BeginScrollToNextPage()
{
}

int TitleNodeCollectionBase::GetPageNodeCount()
{
    int count = 0;
    for (PageNode* page : m_innerPages) {
        auto* nested = dynamic_cast<TitleNodeCollectionBase*>(page->node);
        count += nested ? nested->GetPageNodeCount() : 1;
    }
    return count;
}

void TitleNodeCollectionBase::Init()
{
    TitleNodeBase::Init();
    // The pointer names the base method, but a call through it is virtual and reaches this class's
    // `tick`, which passes the time on to the inner pages.
    schedule(&TitleNodeBase::tick);
}

bool TitleNodeCollectionBase::IsCurrentInRange() const
{
    return m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_innerPages.size());
}

TitleNodeBase* TitleNodeCollectionBase::CurrentInner() const
{
    // Null for an empty row or an index outside it, so callers test the result instead of the
    // index.
    return IsCurrentInRange() ? m_innerPages[m_currentIndex]->node : nullptr;
}

bool TitleNodeCollectionBase::HasPageToward(bool toRight) const
{
    // A finger moving right uncovers the page before the current one.
    return toRight ? m_currentIndex > 0 : m_currentIndex < static_cast<int>(m_innerPages.size()) - 1;
}

bool TitleNodeCollectionBase::IsShowPageMark()
{
    TitleNodeBase* page = CurrentInner();
    return page && page->IsShowPageMark();
}

bool TitleNodeCollectionBase::IsEnableShowAd()
{
    TitleNodeBase* page = CurrentInner();
    return page && page->IsEnableShowAd();
}

void TitleNodeCollectionBase::SetPage(bool toRight)
{
    // During the row's own drag a new layout would make the pages jump under the finger.
    if (m_touchStart.x != m_touchLast.x)
        return;
    int const count = static_cast<int>(m_innerPages.size());
    // The row is entered from the side being uncovered. With three pages and a finger moving
    // right, the last one becomes current and the pages stand at -2, -1 and 0 widths; moving left,
    // the first is current and they stand at 0, 1 and 2.
    m_currentIndex = toRight ? count - 1 : 0;
    for (int i = 0; i < count; ++i) {
        TitleNodeBase* page = m_innerPages[i]->node;
        page->setPosition(width() * static_cast<float>(i - m_currentIndex), page->getPositionY());
        page->SetPage(toRight);
    }
}

int TitleNodeCollectionBase::SetPageNo(int first)
{
    m_firstPageNo = first;
    int number = first;
    // Each page takes as many numbers as it reports. Starting at 2, an ordinary page gets 2, a
    // nested collection of three gets 3 to 5, and the result is 4.
    for (PageNode* page : m_innerPages)
        number += page->node->SetPageNo(number);
    return number - first;
}

int TitleNodeCollectionBase::GetPageNo()
{
    TitleNodeBase* page = CurrentInner();
    return page ? page->GetPageNo() : 0;
}

void TitleNodeCollectionBase::UpdatePos(bool toRight)
{
    if (!IsCurrentInRange())
        return;
    PageNode* start = m_innerPages[m_currentIndex];
    PageNode* element = start;
    // Follows the `next` links, not the list order, and places each further page one more width
    // out on the uncovered side. The walk ends at a null link, on returning to the start, or after
    // as many steps as there are pages.
    for (int k = 0; element && k < static_cast<int>(m_innerPages.size()); ++k) {
        TitleNodeBase* page = element->node;
        page->setPosition(width() * static_cast<float>(k) * (toRight ? -1.0f : 1.0f), page->getPositionY());
        // A nested collection is skipped because its `SetPage` could switch it to its first or
        // last page in mid-drag.
        if (!dynamic_cast<TitleNodeCollectionBase*>(page))
            page->SetPage(toRight);
        element = element->next;
        if (element == start)
            break;
    }
}

bool TitleNodeCollectionBase::ToucheBegan(engine::TouchList const& touches)
{
    TitleNodeBase* page = CurrentInner();
    if (touches.empty() || !m_touchEnabled || !page)
        return false;
    m_dragStarted = false;
    // When the inner page takes the touch, tracking isn't started, so this touch begins no drag of
    // the row.
    if (page->ToucheBegan(touches))
        return false;
    m_touchStart = m_touchLast = touches.front()->getLocationInView();
    m_touchTime = 0;
    m_scrollToRight = false;
    m_scrollTracking = true;
    return false;
}

bool TitleNodeCollectionBase::ToucheMoved(engine::TouchList const& touches)
{
    TitleNodeBase* current = CurrentInner();
    if (touches.empty() || !current)
        return false;
    // The inner page has the first say: a move it uses never shifts the row.
    if (current->ToucheMoved(touches))
        return true;
    if (!m_touchEnabled || !m_scrollTracking)
        return true;
    engine::Vec2 const point = touches.front()->getLocationInView();
    bool const toRight = m_touchStart.x < point.x;
    // The first move only fixes the direction and lines up the pages. Its result tells the caller
    // whether this row has a page to show that way; false leaves the drag to the outer ring.
    if (!m_dragStarted) {
        m_dragStarted = true;
        m_touchLast = point;
        m_scrollToRight = toRight;
        UpdatePos(m_scrollToRight);
        return HasPageToward(m_scrollToRight);
    }
    if (toRight != m_scrollToRight) {
        // At either end of the row the direction is kept; between them it follows the finger.
        if (m_currentIndex > 0 && m_currentIndex < static_cast<int>(m_innerPages.size()) - 1)
            m_scrollToRight = toRight;
        // `m_touchLast` is left alone, so the next accepted move also covers the distance skipped
        // here.
        return true;
    }
    if (!HasPageToward(m_scrollToRight))
        return false;
    float const dx = point.x - m_touchLast.x;
    for (PageNode* element : m_innerPages) {
        TitleNodeBase* page = element->node;
        page->setPosition(page->getPosition() + engine::Vec2(dx, 0));
        if (!dynamic_cast<TitleNodeCollectionBase*>(page))
            page->SetPage(m_scrollToRight);
        // Once the row moves, a press inside a page must not count as a tap any more.
        page->TouchCancel();
    }
    m_touchLast = point;
    return true;
}

bool TitleNodeCollectionBase::ToucheEnded(engine::TouchList const& touches)
{
    TitleNodeBase* current = CurrentInner();
    if (touches.empty() || !current)
        return false;
    // After a drag the inner page doesn't see the release, so dragging across a button doesn't
    // push it.
    if (!m_dragStarted && current->ToucheEnded(touches))
        return true;
    if (!m_touchEnabled || !m_scrollTracking || !m_dragStarted)
        return true;
    engine::Vec2 const point = touches.front()->getLocationInView();
    bool used = false;
    if (HasPageToward(m_scrollToRight)) {
        used = true;
        int const distance = std::abs(static_cast<int>(point.x - m_touchStart.x));
        // On a screen 320 wide, 160 points turn the page at any speed. A flick of 17 points does
        // so in under 0.25 seconds, while 16 points let the row slide back. `m_touchTime` is
        // summed up by `tick` since the touch went down.
        if (distance >= width() / 2 || (distance > kInnerFlickPoints && m_touchTime < kInnerFlickSeconds)) {
            // `HasPageToward` was checked above, so the index stays inside the row. It changes
            // before `Scroll`, which aims the pages at the new index.
            m_currentIndex += m_scrollToRight ? -1 : 1;
            Scroll();
            BeginScrollToNextPage();
        } else if (distance >= 1) {
            Scroll();
        }
    }
    m_scrollTracking = false;
    // Making both points equal marks the drag as over, so `SetPage` may lay out the row again.
    m_touchStart = m_touchLast = point;
    return used;
}

void TitleNodeCollectionBase::Scroll()
{
    // Touches stay refused until `ScrollEnd`; a new drag would otherwise compete with the running
    // moves for the positions.
    m_touchEnabled = false;
    ScrollStart();
    for (int i = 0; i < static_cast<int>(m_innerPages.size()); ++i) {
        TitleNodeBase* page = m_innerPages[i]->node;
        page->stopActionByTag(kInnerMoveTag);
        engine::FiniteTimeAction* move
            = engine::MoveTo::create(kInnerPageSeconds, { width() * static_cast<float>(i - m_currentIndex), page->getPositionY() });
        engine::Action* action = move;
        // All moves last equally long, so one callback, on the first page, reports the end for the
        // whole row.
        if (i == 0)
            action = engine::Sequence::create(move, engine::CallFunc::create([this] { ScrollEnd(); }));
        // The tag sits on the outer action, so stopping it also stops the callback of an
        // unfinished sequence.
        action->setTag(kInnerMoveTag);
        page->runAction(action);
    }
}

void TitleNodeCollectionBase::SendTweetEnd(int result)
{
    if (TitleNodeBase* page = CurrentInner())
        page->SendTweetEnd(result);
}

void TitleNodeCollectionBase::ScrollStart()
{
    for (PageNode* page : m_innerPages)
        page->node->ScrollStart();
}

void TitleNodeCollectionBase::ScrollEnd()
{
    for (PageNode* page : m_innerPages)
        page->node->ScrollEnd();
    m_dragStarted = false;
    m_touchEnabled = true;
    m_scrollTracking = false;
    m_touchStart.x = m_touchLast.x;
    UpdatePageMark();
}

void TitleNodeCollectionBase::UpdateInfo()
{
    for (PageNode* page : m_innerPages)
        page->node->UpdateInfo();
}

void TitleNodeCollectionBase::tick(float dt)
{
    m_touchTime += dt;
    for (PageNode* page : m_innerPages)
        page->node->tick(dt);
}

void TitleNodeCollectionBase::ClearScrollPos()
{
    m_touchStart.x = m_touchLast.x;
    for (PageNode* page : m_innerPages) {
        // Nested collections keep touch points of their own, so each has to be cleared as well.
        if (auto* nested = dynamic_cast<TitleNodeCollectionBase*>(page->node))
            nested->ClearScrollPos();
    }
}
