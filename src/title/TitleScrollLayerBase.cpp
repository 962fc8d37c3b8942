/*
 * Runs the ring of title pages: it builds them, follows one finger, slides the pages sideways and
 * decides when the banner shows. A touch goes to the current page first; the layer takes it over
 * once it has moved 8 points sideways and the page declines the move. `ToucheBegan` starts
 * tracking, `ToucheMoved` lays out and drags the pages, `ToucheEnded` picks the page to rest on,
 * and `Scroll` animates there, with new drags refused until `ScrollEnd`. `m_pages` owns the ring's
 * elements, while the pages belong to the node tree.
 */
#include "title/TitleScrollLayerBase.h"

#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/AppDelegateBase.h"
#include "app/CCSpriteUnRetina.h"
#include "platform/MyAPI.h"
#include "promo/AdLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "title/TitleNodeBase.h"
#include "title/TitleNodePageCollection.h"
#include "title/TitleNodeTitle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using engine::Vec2;

namespace {

constexpr float kPageSeconds = 0.25f;
constexpr float kArrowFadeSeconds = 0.25f;
// A drag starts once the finger is this many points away sideways.
constexpr int kDragStartPoints = 8;
// A flick: more than this many points within the flick time turns the page.
constexpr int kFlickPoints = 16;
constexpr float kFlickSeconds = 0.5f;
constexpr float kBannerStripPoints = 50;
constexpr float kFirstBannerSeconds = 0.5f;
// Arrows react a little beyond their small pictures, mostly below them.
constexpr engine::Rect kArrowMargin { -10, -20, 20, 20 };
constexpr int kPageMoveTag = 0x5C01;
constexpr int kArrowFadeTag = 0x5C02;

// Fractions are cut off, so 7.9 points count as 7 and do not yet start a drag.
int truncatedDistance(float from, float to)
{
    return std::abs(static_cast<int>(from - to));
}

engine::Size window()
{
    return engine::Director::shared().getWinSize();
}

// The arrows bob towards the middle of the screen and back.
void startArrowMotion(engine::Sprite* arrow, Vec2 const& scenePoint, float inward)
{
    if (!arrow)
        return;
    arrow->setPosition(scenePoint);
    // One round takes 1.2 s: hold, return to `scenePoint`, move `inward`. In the first round the
    // return has no distance to cover, as the arrow already rests there.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(engine::DelayTime::create(0.5f),
        engine::MoveTo::create(0.2f, scenePoint), engine::MoveTo::create(0.5f, scenePoint + Vec2(inward, 0)))));
}

}

TitleScrollLayerBase::~TitleScrollLayerBase()
{
    // Deletes the ring elements only; the pages go with their parent node.
    for (PageNode* page : m_pages)
        delete page;
}

bool TitleScrollLayerBase::Init()
{
    if (!initWithColor({ 0, 0, 0, 0 }))
        return false;
    // The title layer hands this layer its events; the back key is the title layer's alone.
    setKeypadEnabled(false);
    engine::Size const size = window();
    m_backBatch = engine::SpriteBatchNode::create("common_ui.png", 10);
    if (m_backBatch)
        addChild(m_backBatch, 0);
    m_frontBatch = engine::SpriteBatchNode::create("common_ui.png", 10);
    if (m_frontBatch)
        addChild(m_frontBatch, 10);
    SetBackImage();
    MakeTriangleSprite();
    // The arrow pointers are set by `MakeTriangleSprite`, so the motion has to start after it. On
    // a screen 480 high the arrows sit at y 480 - 252 = 228, just below the middle.
    startArrowMotion(m_leftArrow, { 16, size.height - (size.height / 2 + 12) }, 4);
    startArrowMotion(m_rightArrow, { size.width - 16, size.height - (size.height / 2 + 12) }, -4);

    TitleNodeTitle* title = TitleNodeTitle::create();
    title->Init();
    title->InitTitleItems();
    title->setParentLayer(this);
    addChild(title, 5);

    TitleNodePageCollection* collection = TitleNodePageCollection::create(this);
    collection->Init();
    addChild(collection, 6);
    collection->setPosition(title->getPosition() + Vec2(size.width, 0));

    auto* titlePage = new PageNode { title };
    auto* collectionPage = new PageNode { collection };
    // With two pages each is both neighbours of the other, so a swipe either way reaches the same
    // page.
    titlePage->next = titlePage->prev = collectionPage;
    collectionPage->next = collectionPage->prev = titlePage;
    // The title page has to stay first: `ScrollEnd` compares the current page with
    // `m_pages.front()`.
    m_pages = { titlePage, collectionPage };
    m_currentPage = titlePage;

    AppDelegateBase* application = AppDelegateBase::sharedApplication();
    if (application && application->IsEnableShowAd()) {
        m_adLayer = AdLayer::create();
        if (m_adLayer)
            addChild(m_adLayer, 10);
    }
    InitEnded();
    if (m_adLayer)
        m_adLayer->SetShowAd(m_currentPage->node->IsEnableShowAd());
    // Leaves the first timed banner decision to `tick`.
    m_adWaitState = 1;
    return true;
}

void TitleScrollLayerBase::SetBackImage()
{
    CCSpriteUnRetina* back = CCSpriteUnRetina::create("main_dot.png", atlas::rect("title.backColour"));
    if (!back)
        return;
    back->setPosition(engine::Director::shared().convertToGL({ 160, 240 }));
    back->setScale(320, 480);
    addChild(back, 0);
    AddUpdateNeedTexture(back->getTexture());
    m_backSprite = back;
}

void TitleScrollLayerBase::InitEnded()
{
}

void TitleScrollLayerBase::MakeTriangleSprite()
{
    if (!m_frontBatch)
        return;
    engine::Texture* texture = m_frontBatch->getTexture();
    m_leftArrow = CCSpriteUnRetina::createWithTexture(texture, { 160, 0, 20, 28 });
    m_rightArrow = CCSpriteUnRetina::createWithTexture(texture, { 180, 0, 20, 28 });
    for (engine::Sprite* arrow : { m_leftArrow, m_rightArrow }) {
        if (arrow)
            m_frontBatch->addChild(arrow);
    }
}

// Visits the current page as k = 0, then follows `next` once round the ring. It follows `next` for
// both directions, so a layout for a leftward drag relies on `next` and `prev` being the same
// page.
template<typename Visit>
void TitleScrollLayerBase::ForEachFromCurrent(Visit visit)
{
    PageNode* page = m_currentPage;
    for (int k = 0; page && k < static_cast<int>(m_pages.size()); ++k) {
        visit(k, page->node);
        page = page->next;
        if (page == m_currentPage)
            break;
    }
}

// The place of the k-th page when the finger moves to the right or left. At width 320, page 1
// waits at -320 for a rightward drag and at 320 for a leftward one; the current page is at 0 for
// both.
float TitleScrollLayerBase::RestX(int k, bool toRight) const
{
    return window().width * static_cast<float>(k) * (toRight ? -1.0f : 1.0f);
}

// Puts the pages at rest at once, without animation, and tells each that a drag begins.
void TitleScrollLayerBase::UpdatePos(bool toRight)
{
    ForEachFromCurrent([&](int k, TitleNodeBase* page) {
        page->setPosition(RestX(k, toRight), page->getPositionY());
        page->SetPage(toRight);
    });
}

// Slides the pages to their rest places around `m_currentPage`, so a page turn must change that
// pointer before calling this.
void TitleScrollLayerBase::Scroll(bool toRight)
{
    for (PageNode* page : m_pages)
        page->node->ScrollStart();
    m_scrollReady = false;
    ForEachFromCurrent([&](int k, TitleNodeBase* page) {
        // Replacing a running move also drops its `ScrollEnd` callback.
        page->stopActionByTag(kPageMoveTag);
        engine::FiniteTimeAction* move = engine::MoveTo::create(kPageSeconds, { RestX(k, toRight), page->getPositionY() });
        engine::Action* action = move;
        // Only the current page's move carries the callback, so `ScrollEnd` runs once per slide
        // and not once per page.
        if (k == 0)
            action = engine::Sequence::create(move, engine::CallFunc::create([this] { ScrollEnd(); }));
        action->setTag(kPageMoveTag);
        page->runAction(action);
    });
}

void TitleScrollLayerBase::ScrollEnd()
{
    for (PageNode* page : m_pages)
        page->node->ScrollEnd();
    m_scrollReady = true;
    m_scrollTracking = false;
    m_dragStarted = false;
    m_scrollOwnsTouch = 0;
    // While the first banner wait is running, the decision is left to `tick`.
    if (m_adWaitState != 1 && m_adLayer)
        m_adLayer->SetShowAd(m_currentPage->node->IsEnableShowAd());
    // Back on the title page, the collections forget their own drag, so their next `SetPage` lays
    // out the inner pages afresh.
    if (m_currentPage == m_pages.front()) {
        for (PageNode* page : m_pages) {
            if (auto* collection = dynamic_cast<TitleNodePageCollectionBase*>(page->node))
                collection->ClearScrollPos();
        }
    }
}

bool TitleScrollLayerBase::IsOnArrow(engine::Sprite const* arrow, engine::Touch const* touch) const
{
    return arrow && MyAPI::IsHit(arrow, touch->getLocation(), kArrowMargin);
}

bool TitleScrollLayerBase::IsInBannerStrip(Vec2 const& viewPoint) const
{
    // View coordinates grow downwards, so on a screen 480 high the strip starts at y 430.
    return viewPoint.y >= window().height - kBannerStripPoints;
}

void TitleScrollLayerBase::ToucheBegan(engine::TouchList const& touches)
{
    if (touches.empty())
        return;
    engine::Touch* touch = touches.front();
    if (m_scrollEnabled) {
        // An arrow that is hidden or has faded out completely cannot be pressed.
        auto shown = [](engine::Sprite const* arrow) { return arrow && arrow->isVisible() && arrow->getOpacity() != 0; };
        if (shown(m_leftArrow) && IsOnArrow(m_leftArrow, touch))
            m_arrowTouched = 1;
        else if (shown(m_rightArrow) && IsOnArrow(m_rightArrow, touch))
            m_arrowTouched = 2;
    }
    // One finger is followed at a time; further ones are ignored until it ends or is cancelled.
    if (m_trackedTouch)
        return;
    m_trackedTouch = touch;
    // The touch stays in `m_trackedTouch` even when no drag may follow, so that its release still
    // reaches the page.
    if (m_currentPage->node->ToucheBegan(touches) || !m_scrollEnabled || !m_scrollReady)
        return;
    // `tick` uses the same timer for the first banner, so a touch in the first half second
    // restarts that wait.
    m_touchTime = 0;
    m_scrollToRight = false;
    m_touchStart = m_touchLast = touch->getLocationInView();
    m_scrollTracking = true;
    m_dragStarted = false;
}

void TitleScrollLayerBase::ToucheMoved(engine::TouchList const& touches)
{
    if (touches.empty())
        return;
    engine::Touch* touch = touches.front();
    Vec2 const point = touch->getLocationInView();
    if (!m_dragStarted && truncatedDistance(m_touchStart.x, point.x) < kDragStartPoints)
        return;
    TitleNodeBase* page = m_currentPage->node;
    if (page->IsEnableShowAd() && IsInBannerStrip(point))
        return;
    if (touch != m_trackedTouch.get())
        return;
    // The page may claim moves only until the layer owns the touch; after that it no longer sees
    // them.
    if (m_scrollOwnsTouch != 1 && page->ToucheMoved(touches))
        return;
    if (!m_scrollEnabled || !m_scrollReady || !m_scrollTracking)
        return;
    m_scrollOwnsTouch = 1;
    if (!m_dragStarted) {
        // The first step only lays the pages out for the direction; they follow from the next.
        m_dragStarted = true;
        m_touchLast = point;
        m_scrollToRight = m_touchStart.x < point.x;
        UpdatePos(m_scrollToRight);
        // Distance is now measured from where the drag began. A touch at 100 that reaches 110
        // starts the drag there; a move to 130 then shifts the pages by 20.
        m_touchStart = point;
        return;
    }
    // A rightward drag that returns exactly to its start counts as leftward and is dropped too.
    bool const toRight = m_touchStart.x < point.x;
    if (toRight != m_scrollToRight) {
        // Crossing back over the start drops the gesture; the pages rest on the current page.
        m_scrollToRight = toRight;
        UpdatePos(m_scrollToRight);
        m_scrollOwnsTouch = 0;
        m_scrollTracking = false;
        return;
    }
    float const dx = point.x - m_touchLast.x;
    for (PageNode* element : m_pages)
        element->node->setPosition(element->node->getPosition() + Vec2(dx, 0));
    m_touchLast = point;
}

void TitleScrollLayerBase::ToucheEnded(engine::TouchList const& touches)
{
    if (touches.empty())
        return;
    engine::Touch* touch = touches.front();
    // The arrow acts only if the release is still on it. `SimulateSwipe` clears the touch state,
    // so nothing below has to run.
    if (m_arrowTouched == 1 && IsOnArrow(m_leftArrow, touch)) {
        SimulateSwipe(1);
        return;
    }
    if (m_arrowTouched == 2 && IsOnArrow(m_rightArrow, touch)) {
        SimulateSwipe(-1);
        return;
    }
    m_arrowTouched = 0;
    if (!m_trackedTouch || std::find(touches.begin(), touches.end(), m_trackedTouch.get()) == touches.end())
        return;
    m_trackedTouch = nullptr;
    TitleNodeBase* page = m_currentPage->node;
    // Without a drag the release belongs to the page, as a tap.
    if (!m_dragStarted && page->ToucheEnded(touches))
        return;
    if (!m_scrollReady || !m_scrollTracking || !m_dragStarted)
        return;
    float const x = touch->getLocationInView().x;
    int const distance = truncatedDistance(x, m_touchStart.x);
    float const width = window().width;
    // At width 320, 160 points turn the page at any speed. A drag of 100 points turns it only if
    // it took less than 0.5 s; otherwise the pages slide back.
    bool const turn = distance >= width / 2 || (distance > kFlickPoints && m_touchTime < kFlickSeconds);
    if (turn) {
        // Cancelling first lets the page drop its press before it is told of the release.
        page->TouchCancel();
        page->ToucheEnded(touches);
        m_currentPage = m_touchStart.x < x ? m_currentPage->next : m_currentPage->prev;
        // The direction flips because the pages are now placed around the new current page. After
        // a rightward drag it moves from -320 to 0 and the old one goes to 320.
        Scroll(!m_scrollToRight);
    } else if (distance >= 1 && m_scrollOwnsTouch == 1) {
        Scroll(m_scrollToRight);
    }
    m_scrollTracking = false;
    m_scrollOwnsTouch = 0;
}

// Turns the page by feeding an artificial finger through the normal touch methods; `step` is 1 for
// rightward and -1 for leftward movement.
void TitleScrollLayerBase::SimulateSwipe(int step)
{
    m_scrollTracking = false;
    m_scrollOwnsTouch = 0;
    m_arrowTouched = 0;
    // Without this, `ToucheBegan` would ignore the artificial touch as a second finger.
    m_trackedTouch = nullptr;
    float const viewHeight = engine::Director::shared().getWinSize().height;
    engine::Ref<engine::Touch> synthetic(new engine::Touch(-1, { 160, 0 }, viewHeight));
    // Gives up the reference from `new`, leaving `synthetic` to hold the touch.
    synthetic->release();
    engine::TouchList const list { synthetic.get() };
    ToucheBegan(list);
    // With step 1 the drag starts at x 168 and the release is at 193. Those 25 points exceed the
    // flick distance, and no tick runs within the loop, so the time stays 0 and the page turns.
    constexpr int kSteps = 33;
    for (int n = 1; n <= kSteps; ++n) {
        synthetic->moveTo({ 160.0f + static_cast<float>(n * step), 0 });
        if (n < kSteps)
            ToucheMoved(list);
        else
            ToucheEnded(list);
    }
}

void TitleScrollLayerBase::ToucheCancelled(engine::TouchList const& touches)
{
    // An empty list cancels whatever is going on, without a slide back.
    if (touches.empty()) {
        m_trackedTouch = nullptr;
        m_currentPage->node->TouchCancel();
        return;
    }
    if (!m_trackedTouch || std::find(touches.begin(), touches.end(), m_trackedTouch.get()) == touches.end())
        return;
    m_trackedTouch = nullptr;
    if (m_dragStarted)
        Scroll(m_scrollToRight);
}

void TitleScrollLayerBase::SendTweetEnd(int result)
{
    m_currentPage->node->SendTweetEnd(result);
}

void TitleScrollLayerBase::applicationDidEnterBackground()
{
    for (PageNode* page : m_pages)
        page->node->applicationDidEnterBackground();
}

void TitleScrollLayerBase::applicationWillEnterForeground()
{
    for (PageNode* page : m_pages)
        page->node->applicationWillEnterForeground();
}

void TitleScrollLayerBase::tick(float dt)
{
    m_touchTime += dt;
    // `m_adWaitState` drops to 0 below whether or not the page wants a banner, so this runs once.
    // Later changes come from `ScrollEnd` and `UpdateAdView`.
    if (m_touchTime < kFirstBannerSeconds || m_adWaitState != 1)
        return;
    if (m_adLayer && m_currentPage->node->IsEnableShowAd()) {
        m_adLayer->SetShowAd(true);
        MyAPI::ShowAdView(true, 1.0f);
    }
    m_touchTime = 0;
    m_adWaitState = 0;
}

void TitleScrollLayerBase::SetEnableScroll(bool enable)
{
    for (engine::Sprite* arrow : { m_leftArrow, m_rightArrow }) {
        if (!arrow)
            continue;
        // Only an earlier fade is stopped; the bobbing motion runs on.
        arrow->stopActionByTag(kArrowFadeTag);
        engine::Action* fade = engine::FadeTo::create(kArrowFadeSeconds, enable ? 255 : 0);
        fade->setTag(kArrowFadeTag);
        arrow->runAction(fade);
    }
    // Takes effect at once, before the arrows have finished fading. The current page still
    // receives touches while scrolling is off.
    m_scrollEnabled = enable;
}

void TitleScrollLayerBase::UpdateAdView()
{
    if (m_adLayer)
        m_adLayer->SetShowAd(m_currentPage->node->IsEnableShowAd());
}

void TitleScrollLayerBase::UpdateInfo()
{
    for (PageNode* page : m_pages) {
        if (auto* title = dynamic_cast<TitleNodeTitleBase*>(page->node))
            title->UpdateInfo();
    }
}

void TitleScrollLayerBase::UpdateAvatarInfo()
{
    for (PageNode* page : m_pages) {
        if (auto* collection = dynamic_cast<TitleNodePageCollectionBase*>(page->node))
            collection->UpdateAvatarInfo();
    }
}

void TitleScrollLayerBase::ScrollRightScreen()
{
    // The next page is first put on the right, at 320 for that width; after the switch both pages
    // slide left, to 0 and -320.
    UpdatePos(false);
    m_currentPage = m_currentPage->next;
    Scroll(true);
}

// Visibility is separate from the fade in `SetEnableScroll`; an arrow must pass both to be
// pressed.
void TitleScrollLayerBase::ShowScrollIcon(bool show)
{
    for (engine::Sprite* arrow : { m_leftArrow, m_rightArrow }) {
        if (arrow)
            arrow->setVisible(show);
    }
}
