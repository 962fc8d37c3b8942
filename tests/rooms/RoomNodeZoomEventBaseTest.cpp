/*
 * Opens a minimal close-up on a test wall, feeds it frames, touches and Back, and checks its
 * states, its opacities and what it asks of the room. A view goes from StateInitShow through
 * StateShow to StateIdle, where taps count, and then to StateDestroy, after which the wall drops
 * it. The wall creates the view through a factory, so a test that needs spots passes a function
 * that lists them before the first tick turns them into events. Time is stepped by hand, and 0.2
 * seconds is enough to finish the entrance.
 */
#include "rooms/closeups/RoomNodeZoomEventBase.h"

#include "rooms/WallTestStage.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

using engine::Rect;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TestWall;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;

namespace {

// A close-up with one item spot and one puzzle spot whose answers the test chooses.
class SpotCloseUp : public RoomNodeZoomEventBase {
public:
    static SpotCloseUp* create(RoomNodeZoomEventDelegate* delegate) { return createView(new SpotCloseUp(delegate)); }

    // The base call comes first because the content batch is used right after it. `content` goes
    // through AddContentSprite and so fades on closing, while `unfaded` is put straight into the
    // batch and keeps its opacity, which gives the fade test its contrast.
    void tickStateInitShow(float dt) override
    {
        RoomNodeZoomEventBase::tickStateInitShow(dt);
        content = AddContentSprite({ 0, 0, 8, 8 }, { 0, 0 }, 2);
        if (m_contentBatch) {
            unfaded = engine::Sprite::createWithTexture(m_contentBatch->getTexture(), { 0, 0, 8, 8 });
            m_contentBatch->addChild(unfaded, 0);
        }
        // The spot lists are read once, here, so changing them after the first tick adds no spots.
        for (auto [id, rect] : puzzleSpots)
            AddClickEvent(id, rect);
        for (auto [id, rect] : itemSpots)
            AddItemEvent(id, rect);
    }
    void GetItemProc(int item) override { itemProcs.push_back(item); }
    bool ClickEventProc(int id) override
    {
        clicks.push_back(id);
        // Returning true makes the base remove the spot just tried; false leaves it for the next
        // tap.
        return usedUp;
    }

    std::vector<std::pair<int, Rect>> puzzleSpots;
    std::vector<std::pair<int, Rect>> itemSpots;
    bool usedUp { false };
    std::vector<int> itemProcs;
    std::vector<int> clicks;
    engine::Sprite* content { nullptr };
    engine::Sprite* unfaded { nullptr };

private:
    using RoomNodeZoomEventBase::RoomNodeZoomEventBase;
};

constexpr Rect kSpot { 100, 100, 40, 20 };

class ZoomViewBaseTest : public testing_support::WallTest {
protected:
    // Opens the close-up from a wall-wide hotspot; `prepare` sets it up before its first tick.
    SpotCloseUp* open(std::function<void(SpotCloseUp*)> prepare = {})
    {
        m_wall = show(TestWall::create(&m_room, { { 0, { 0, 0, 320, 240 }, Info::KindZoomEvent, 1, {}, -1, true } }));
        // The factory stays in the wall and runs when the touch opens the hotspot, so `prepare` is
        // captured by copy.
        m_wall->closeUps[1] = [this, prepare](RoomNodeZoomEventDelegate* owner) {
            m_view = SpotCloseUp::create(owner);
            if (prepare)
                prepare(m_view);
            return m_view;
        };
        // View point (5, 70) is wall-area point (5, 6), inside the hotspot that covers the 320 by
        // 240 wall. By the end of the single frame between touch down and touch up the view exists
        // and has had its first tick, so callers receive it in StateShow.
        touchDown(1, 5, 70);
        frames(1);
        touchUp(1, 5, 70);
        return m_view;
    }

    TestWall* m_wall { nullptr };
    // The wall owns the view, so this pointer is stale once a closed view has been removed.
    SpotCloseUp* m_view { nullptr };
};

}

TEST_F(ZoomViewBaseTest, TheEntranceFadesTheVeilInWithTheBackKeyOff)
{
    SpotCloseUp* view = open();
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateShow) << "the first tick ran in the opening frame";
    EXPECT_THAT(m_room.keySwitches, ElementsAre(std::pair { 2, false }));
    ASSERT_NE(view->m_veilSprite, nullptr);
    EXPECT_EQ(view->m_veilSprite->getOpacity(), 0);
    // With y counted upward in a view 480 points high, a centre at 296 lies 184 from the top. Half
    // of 240 either way gives 64 to 304, which is the wall area.
    EXPECT_EQ(view->m_veilSprite->getPosition(), engine::Vec2(160, 296));
    EXPECT_EQ(view->m_veilSprite->boundingBox().size, engine::Size(320, 240));
    step(0.2f);
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateIdle);
    EXPECT_EQ(view->m_veilSprite->getOpacity(), 127);
    EXPECT_THAT(m_room.keySwitches, ElementsAre(std::pair { 2, false }, std::pair { 2, true }));
}

TEST_F(ZoomViewBaseTest, SpotsReachSixteenPointsBelowTheirRectangle)
{
    struct Case {
        float viewY;
        bool hit;
    };
    // The spot spans wall-area y 100..120, view y 164..184.
    for (Case c : { Case { 163, false }, Case { 164, true }, Case { 194, true }, Case { 200, true }, Case { 201, false } }) {
        SCOPED_TRACE(c.viewY);
        SpotCloseUp* view = open([](SpotCloseUp* v) {
            v->puzzleSpots = { { 5, kSpot } };
            v->itemSpots = { { 8, kSpot } };
        });
        step(0.25f);
        // The lower edge at 184 plus 16 gives 200, which still hits, while 201 misses. The upper
        // edge has no such margin, so 163 misses by one point.
        tap(120, c.viewY);
        EXPECT_EQ(view->clicks.size(), c.hit ? 1u : 0u);
        EXPECT_EQ(carries(8), c.hit);
        // A carried item outlasts the view, so leaving it would make carries(8) true in the next
        // case even without a hit.
        CSettings::sharedSettings()->DeleteItem(8);
    }
}

TEST_F(ZoomViewBaseTest, AnItemOnAPuzzleSpotIsTakenAndThePuzzleSpotTried)
{
    SpotCloseUp* view = open([](SpotCloseUp* v) {
        v->puzzleSpots = { { 5, kSpot }, { 6, kSpot } };
        v->itemSpots = { { 8, kSpot }, { 9, kSpot } };
    });
    step(0.25f);
    sounds();
    tap(120, 170);
    EXPECT_THAT(sounds(), ElementsAre("se04"));
    EXPECT_THAT(view->itemProcs, ElementsAre(8));
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(8));
    EXPECT_THAT(view->clicks, ElementsAre(5));
    // One tap takes a single item although both item spots share the rectangle. The first one
    // added wins: 8 goes and 9 waits for the next tap.
    ASSERT_EQ(view->m_itemEvents.size(), 1u);
    EXPECT_EQ(view->m_itemEvents[0]->m_id, 9);

    // A puzzle spot that is not used up stays; one that is goes.
    tap(120, 170);
    EXPECT_THAT(view->clicks, ElementsAre(5, 5));
    // The first tap below removes spot 5 because it now returns true; the second then gets through
    // to 6 and removes that too.
    view->usedUp = true;
    tap(120, 170);
    tap(120, 170);
    EXPECT_THAT(view->clicks, ElementsAre(5, 5, 5, 6));
    EXPECT_THAT(m_room.itemsGiven, ElementsAre(8, 9));
    EXPECT_THAT(view->m_clickEvents, IsEmpty());
}

TEST_F(ZoomViewBaseTest, BackFadesTheListedSpritesAndTheOwnerRemovesTheView)
{
    SpotCloseUp* view = open();
    step(0.25f);
    // The reference keeps `content` alive, as it is still read after the wall has let go of the
    // view.
    engine::Ref<engine::Sprite> content = view->content;
    engine::Ref<engine::Sprite> unfaded = view->unfaded;
    EXPECT_FALSE(m_wall->Back());
    frames(1);
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateDestroy);
    step(0.1f);
    EXPECT_LT(content->getOpacity(), 255);
    EXPECT_GT(content->getOpacity(), 0);
    EXPECT_EQ(unfaded->getOpacity(), 255) << "only listed sprites fade";
    step(0.1f);
    EXPECT_EQ(m_wall->m_zoomEvent.get(), nullptr);
    EXPECT_EQ(m_wall->m_state, GameMainLayerRoomNodeBase::StateZoomMode);
    EXPECT_EQ(content->getParent(), nullptr);
}

TEST_F(ZoomViewBaseTest, BackDuringTheEntranceClosesAtOnceAndStaysClosing)
{
    SpotCloseUp* view = open([](SpotCloseUp* v) { v->puzzleSpots = { { 5, kSpot } }; });
    step(0.1f);
    ASSERT_EQ(view->m_state, RoomNodeZoomEventBase::StateShow);
    m_wall->Back();
    frames(1);
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateDestroy);
    // The entrance's end passes here; the view must not take touches again.
    step(0.12f);
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateDestroy);
    // Cutting the entrance short must still switch the back key on again, or it would stay off
    // once the view is gone.
    EXPECT_EQ(m_room.keyEnabled[2], true);
    tap(120, 170);
    EXPECT_THAT(view->clicks, IsEmpty());
    step(0.1f);
    EXPECT_EQ(m_wall->m_zoomEvent.get(), nullptr);
}

TEST_F(ZoomViewBaseTest, AViewToldToCloseBeforeItsFirstTickIsDoneAtOnce)
{
    m_wall = show(TestWall::create(&m_room, {}));
    // No wall holds this view, so the reference keeps it alive. The wall merely serves as its
    // delegate.
    engine::Ref<SpotCloseUp> view = SpotCloseUp::create(m_wall);
    EXPECT_EQ(view->m_state, RoomNodeZoomEventBase::StateInitShow);
    view->Back();
    view->tick(1.0f / 60);
    EXPECT_TRUE(view->IsWaitDelete());
    EXPECT_THAT(m_room.keySwitches, IsEmpty()) << "the back key was never switched off";
}

TEST_F(ZoomViewBaseTest, TouchesOutsideIdleAreIgnored)
{
    SpotCloseUp* view = open([](SpotCloseUp* v) { v->puzzleSpots = { { 5, kSpot } }; });
    tap(120, 170);
    EXPECT_THAT(view->clicks, IsEmpty()) << "during the entrance";
    step(0.2f);
    tap(120, 170);
    EXPECT_THAT(view->clicks, ElementsAre(5));
    view->Back();
    tap(120, 170);
    EXPECT_THAT(view->clicks, ElementsAre(5)) << "while closing";
}

TEST_F(ZoomViewBaseTest, ContentCoordinatesDivideByTheContentScale)
{
    SpotCloseUp* view = open();
    step(0.25f);
    view->m_contentNode->setScale(4);
    // The point is 40 right of and 20 above the wall centre (160, 120); divided by the scale of 4
    // that is (10, 5). The y sign flips because wall points count downward and content points
    // upward.
    EXPECT_EQ(view->convertToNodeSub({ 200, 100 }), engine::Vec2(10, 5));
    EXPECT_EQ(view->convertToNodeSub({ 160, 120 }), engine::Vec2(0, 0));
    // Content set 32 points lower is measured from where it stands.
    view->m_contentNode->setPosition(160, 480 - 216);
    // The content's centre has moved from view y 184 to 216, which is wall-area y 152, so y 132 is
    // again 20 above it.
    EXPECT_EQ(view->convertToNodeSub({ 160, 152 }), engine::Vec2(0, 0));
    EXPECT_EQ(view->convertToNodeSub({ 200, 132 }), engine::Vec2(10, 5));
}
