/*
 * Runs the complete game screen, with its room set, key overlay and item panel, and checks that
 * they stay in step with the stored progress. Progress is set first where a case needs it, then
 * the screen is started; taps or direct delegate calls follow, and time is stepped so that slides,
 * zooms and waits can finish. Results are read from the parts of the screen, the shared settings
 * and the calls recorded by the test host. The scenes for title and options are replaced by empty
 * ones, so leaving the game can be observed without running them.
 */
#include "game/GameMainLayer.h"

#include "dialogs/DialogTest.h"
#include "dialogs/ReviewRequestWindow.h"
#include "game/GameMainLayerRoomNode.h"
#include "game/GameMainLayerRoomNodeBase.h"
#include "inventory/GameMainLayerUINode.h"
#include "inventory/UINodeItemPanel.h"
#include "promo/MyIconAdNode.h"
#include "rooms/GameFlag.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Stand-ins for the scenes the game screen leads to, counting how often each is made.
int g_titleScenes = 0;
// Serves for comparison with the running scene; the tests do not read through it.
engine::Scene* g_lastTitleScene = nullptr;
// Holds the argument of each call, so its length is the number of option scenes made.
std::vector<bool> g_optionScenes;
engine::Scene* MakeTitleScene()
{
    ++g_titleScenes;
    g_lastTitleScene = engine::Scene::create();
    return g_lastTitleScene;
}
engine::Scene* MakeOptionScene(bool fromGame)
{
    g_optionScenes.push_back(fromGame);
    return engine::Scene::create();
}

// The overlay's keys, and points of wall 1, in view points.
constexpr Vec2 kLeftKey { 56, 328 };
constexpr Vec2 kBackKey { 160, 328 };
constexpr Vec2 kRightKey { 264, 328 };
constexpr Vec2 kWall1Corner { 289, 64 + 206 };
constexpr Vec2 kWall1Door { 128, 64 + 149 };
constexpr Vec2 kFirstCell { 30, 376 };
constexpr Vec2 kPageButton { 290, 373 };
constexpr Vec2 kNowhere { 160, 20 };

class GameScreenTest : public testing_support::DialogTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the changes to the context and the host. The globals
        // are cleared because they outlive a single test.
        DialogTest::SetUp();
        g_titleScenes = 0;
        g_lastTitleScene = nullptr;
        g_optionScenes.clear();
        // The factories have to be in place before a test leaves the game screen, as that is when
        // they are called.
        GameContext::current().screens.titleScene = MakeTitleScene;
        GameContext::current().screens.optionScene = MakeOptionScene;
        m_host.localized["TweetText1"] = "still inside %s";
        m_host.localized["TweetText2"] = "escaped %s";
        m_host.localized["ReviewRequestWindowName"] = "review_window_en.png";
    }

    // Wants the stored progress ready beforehand, because the screen takes its wall and items from
    // it. The game layer is expected as the first child of the scene; if another kind of node
    // stood there, the cast would give null.
    GameMainLayer* start()
    {
        m_scene = GameMainLayer::scene();
        runScene(m_scene);
        m_screen = dynamic_cast<GameMainLayer*>(m_scene->getChildren().front());
        return m_screen;
    }
    void tapAt(Vec2 p) { tap(p.x, p.y); }
    CSettings& progress() { return *CSettings::sharedSettings(); }
    // The items of the panel, in order (its first copy of the list).
    std::vector<int> panelItems()
    {
        std::vector<int> items;
        auto const& cells = m_screen->m_uiNode->m_itemPanel->m_cells;
        // The panel holds its list twice, so half of the cells is one full copy. With items 3 and
        // 7 the result is 3, 7 and not 3, 7, 3, 7.
        for (size_t i = 0; i < cells.size() / 2; ++i) {
            int tag = cells[i]->getTag();
            // Tags outside the item range belong to cells without an item and are skipped.
            if (tag > 0 && tag <= UINodeItemPanel::TagLastItem)
                items.push_back(tag);
        }
        return items;
    }
    // Key 2 is Back, in the middle; 1 and 3 are the turning keys. An idle room gives true, false,
    // true and a zoomed one false, true, false.
    std::vector<bool> keys()
    {
        auto* ui = m_screen->m_uiNode;
        return { ui->IsEnableKey(1), ui->IsEnableKey(2), ui->IsEnableKey(3) };
    }

    engine::Scene* m_scene { nullptr };
    GameMainLayer* m_screen { nullptr };
};

}

TEST_F(GameScreenTest, AContinuedGameOpensWithItsItemsOnItsWall)
{
    progress().AddItem(3);
    progress().AddItem(7);
    progress().m_currentRoomNo = 2;
    start();
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateGame);
    EXPECT_THAT(panelItems(), ElementsAre(3, 7));
    // Filling the panel at the start must not add the items to the store a second time.
    EXPECT_THAT(progress().m_item, ElementsAre(3, 7));
    EXPECT_EQ(m_screen->m_roomNode->m_currentWall, 2);
    EXPECT_EQ(m_screen->m_roomNode->getZOrder(), 0);
    EXPECT_EQ(m_screen->m_uiNode->getZOrder(), 10);
    EXPECT_THAT(keys(), ElementsAre(true, false, true));
    // The platform's icon-ad view is asked for by default, so there is no house icon ad.
    EXPECT_EQ(m_screen->m_iconAdNode, nullptr);
}

TEST_F(GameScreenTest, AWalkSavedOnWall4StillLightsKey2WhenTheGameContinues)
{
    // 2 is a completed walk. Normally key 2 is lit by the last turn, but here no turn takes place,
    // so the screen has to light it from the flag.
    progress().SetGameFlg(GameFlag::Curtain, 2);
    progress().m_currentRoomNo = 3;
    start();
    step(0.2f);
    EXPECT_THAT(keys(), ElementsAre(true, true, true));
    tapAt(kBackKey);
    EXPECT_EQ(progress().GetGameFlg(GameFlag::Curtain), 3) << "the saved walk reveals the panel";
    // Time for item 15 to drop after the panel is revealed.
    step(1.0f);
    EXPECT_EQ(progress().GetGameFlg(GameFlag::CurtainItem), 1);
    EXPECT_THAT(keys(), ElementsAre(true, false, true));
}

TEST_F(GameScreenTest, TheTurningKeysTurnTheRoom)
{
    struct Case {
        Vec2 key;
        int wall;
    };
    // From index 0, left wraps around to 3 and right goes to 1.
    for (Case c : { Case { kLeftKey, 3 }, Case { kRightKey, 1 } }) {
        SCOPED_TRACE(c.wall);
        progress().m_currentRoomNo = 0;
        start();
        tapAt(c.key);
        // Longer than a turn, which needs about 0.47 s with its set-up frame, so the new wall is
        // stored by then.
        step(0.6f);
        EXPECT_EQ(m_screen->m_roomNode->m_currentWall, c.wall);
        EXPECT_EQ(progress().m_currentRoomNo, c.wall);
    }
}

TEST_F(GameScreenTest, AZoomSwapsTheKeysAndBackReturnsThem)
{
    start();
    tapAt(kWall1Corner);
    step(0.5f);
    EXPECT_THAT(keys(), ElementsAre(false, true, false));
    // Turning keys are out while zoomed.
    tapAt(kRightKey);
    // Long enough for a whole turn, so one that was wrongly accepted would show in the check
    // below.
    step(0.5f);
    EXPECT_EQ(m_screen->m_roomNode->m_currentWall, 0);
    tapAt(kBackKey);
    step(0.8f);
    EXPECT_EQ(m_screen->m_roomNode->m_state, GameMainLayerRoomNode::StateIdle);
    EXPECT_THAT(keys(), ElementsAre(true, false, true));
}

TEST_F(GameScreenTest, ItemsFromTheRoomReachTheStoreAndThePanelTogether)
{
    start();
    // Called on the room set and not on the screen, so the request takes the full way up to the
    // screen and from there to both the store and the panel.
    m_screen->m_roomNode->GameMainLayerRoomNodeDelegateGetItem(4);
    m_screen->m_roomNode->GameMainLayerRoomNodeDelegateGetItem(14);
    m_screen->m_roomNode->GameMainLayerRoomNodeDelegateDeleteItem(4);
    EXPECT_THAT(progress().m_item, ElementsAre(14));
    EXPECT_THAT(panelItems(), ElementsAre(14));
    // Owning an item is not enough; it counts as equipped once it is selected in the panel.
    EXPECT_FALSE(m_screen->GameMainLayerRoomDelegateIsEquipItem(14));
    m_screen->m_uiNode->m_itemPanel->SelectItem(14);
    EXPECT_TRUE(m_screen->m_roomNode->GameMainLayerRoomNodeDelegateIsEquipItem(14));
}

TEST_F(GameScreenTest, AnItemPickedUpOnAWallLandsInThePanelAndTheStore)
{
    progress().m_currentRoomNo = 2;
    start();
    // Wall 3: zoom onto item 14 on the wall, then take it.
    tapAt({ 86, 64 + 147 });
    step(0.5f);
    // Forgets the sounds of the zoom, so that the one left is that of picking the item up.
    m_host.calls.clear();
    tapAt({ 160, 64 + 116 });
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se04"));
    EXPECT_THAT(progress().m_item, ElementsAre(14));
    EXPECT_THAT(panelItems(), ElementsAre(14));
}

TEST_F(GameScreenTest, ShareSendsThePlayingTextDuringPlayAndTheEscapedOneAfter)
{
    start();
    m_host.calls.clear();
    m_screen->GameMainLayerUINodeDelegatePushKey(GameMainLayer::KeyShare);
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00"));
    auto shares = m_host.callsTo("SendShareText");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_THAT(testing_support::describe(shares[0].arguments), ElementsAre(testing::StartsWith("still inside "), "<null>"));

    // Puts the screen directly into a state after the escape, which spares the test from playing
    // the ending.
    m_screen->m_state = GameMainLayer::StateWaitTap;
    std::string text;
    m_screen->GetShareText(text);
    EXPECT_THAT(text, testing::StartsWith("escaped "));
}

TEST_F(GameScreenTest, OptionsArePushedOverTheGameAndTheIconViewComesBackAfterThem)
{
    start();
    m_screen->GameMainLayerUINodeDelegatePushKey(GameMainLayer::KeyOptions);
    EXPECT_THAT(g_optionScenes, ElementsAre(true));
    // This wait delays the return of the icon view. It starts as the options open, but counts down
    // only while the game scene runs.
    EXPECT_FLOAT_EQ(m_screen->m_iconShowWait, 0.1f);
    frames(1);
    ASSERT_NE(director().getRunningScene(), m_scene);
    float pending = m_screen->m_iconShowWait;
    // One frame takes 0.1 to about 0.083. The screen still got that frame before the options scene
    // replaced it.
    EXPECT_GT(pending, 0.08f);
    step(0.5f);
    // The game screen does not run while the options are over it.
    EXPECT_EQ(m_screen->m_iconShowWait, pending);
    director().popScene();
    frames(1);
    EXPECT_EQ(director().getRunningScene(), m_scene);
    step(0.1f);
    // The wait stops at exactly 0, although more time has passed than was left of it.
    EXPECT_EQ(m_screen->m_iconShowWait, 0);
}

TEST_F(GameScreenTest, WhileTheReviewWindowIsOpenOnlyItGetsTheTaps)
{
    start();
    m_host.calls.clear();
    m_screen->GameMainLayerUINodeDelegatePushKey(GameMainLayer::KeyReview);
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00"));
    ASSERT_NE(m_screen->m_reviewWindow, nullptr);
    EXPECT_EQ(m_screen->m_reviewWindow->getParent(), m_screen);
    EXPECT_EQ(m_screen->m_reviewWindow->getZOrder(), 20);
    step(0.5f);
    // Neither spot is one of the window's buttons.
    tapAt(kRightKey);
    // These two spots would turn the room and zoom the wall if a tap got past the window.
    tapAt(kWall1Corner);
    step(0.6f);
    ASSERT_NE(m_screen->m_reviewWindow, nullptr);
    EXPECT_EQ(m_screen->m_roomNode->m_currentWall, 0);
    EXPECT_EQ(m_screen->m_roomNode->m_state, GameMainLayerRoomNode::StateIdle);

    // Reports a result directly, without hitting a button. The window pointer must be null right
    // after it, since it also decides where taps go.
    m_screen->ReviewRequestWindowDelegateResult(0);
    EXPECT_EQ(m_screen->m_reviewWindow, nullptr);
    tapAt(kRightKey);
    step(0.6f);
    EXPECT_EQ(m_screen->m_roomNode->m_currentWall, 1);
}

TEST_F(GameScreenTest, ASecondFingerDoesNothingWhileTheFirstIsDown)
{
    start();
    // The first finger rests on a spot where it does nothing, yet it still claims the touch until
    // it is lifted.
    touchDown(1, kNowhere.x, kNowhere.y);
    frames(1);
    touchDown(2, kRightKey.x, kRightKey.y);
    frames(1);
    touchUp(2, kRightKey.x, kRightKey.y);
    step(0.6f);
    EXPECT_EQ(m_screen->m_roomNode->m_currentWall, 0);
    // After this the same key works with a new touch, so the screen has not stayed locked on the
    // old finger.
    touchUp(1, kNowhere.x, kNowhere.y);
    frames(1);
    tapAt(kRightKey);
    step(0.6f);
    EXPECT_EQ(m_screen->m_roomNode->m_currentWall, 1);
}

TEST_F(GameScreenTest, TheBannerRotatesOnItsTimerOnly)
{
    struct Case {
        int interval;
        float after;
        // The time since the last rotation then.
        float sinceRotation;
    };
    // The timer starts over at each rotation: 60.5 s at an interval of 30 means two rotations and
    // 0.5 s since the last. An interval of 0 turns rotation off, and the time stays at 0.
    for (Case c : { Case { 30, 29.9f, 29.9f }, Case { 30, 30.5f, 0.5f }, Case { 30, 60.5f, 0.5f }, Case { 0, 31, 0 } }) {
        SCOPED_TRACE(c.after);
        progress().timeAdRefreshTime = c.interval;
        start();
        step(c.after);
        // The tolerance is three frames, as the steps do not fall exactly on the interval.
        EXPECT_NEAR(m_screen->m_rotateAdTime, c.sinceRotation, 0.05f);
    }
}

TEST_F(GameScreenTest, TheHouseIconAdChangesAfterTwoSecondsThenEveryThirtyAndGoesAtTheSecondEnding)
{
    // Without the platform's icon view, the screen puts up its own ad instead.
    progress().enableIconAd = false;
    start();
    MyIconAdNode* ad = m_screen->m_iconAdNode;
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->getParent(), m_screen);
    EXPECT_EQ(ad->getZOrder(), 100);
    EXPECT_EQ(ad->m_position, Vec2(160, 32));
    step(1.9f);
    EXPECT_GT(m_screen->m_iconUpdateWait, 0);
    EXPECT_LT(m_screen->m_iconUpdateWait, 30);
    step(0.2f);
    // At 2.1 s the first wait of two seconds is over and a new one of 30 has begun, with about 0.1
    // s of it gone.
    EXPECT_GT(m_screen->m_iconUpdateWait, 29.8f);

    m_screen->m_state = GameMainLayer::StateInitEnding2;
    frames(1);
    EXPECT_EQ(m_screen->m_iconAdNode, nullptr);
    // A null pointer alone would not show that the node has left the screen, so its children are
    // searched too.
    for (engine::Node* child : m_screen->getChildren())
        EXPECT_EQ(dynamic_cast<MyIconAdNode*>(child), nullptr);
}

TEST_F(GameScreenTest, GoingToTheBackgroundKeepsWhatWasGained)
{
    start();
    m_screen->m_roomNode->GameMainLayerRoomNodeDelegateGetItem(7);
    progress().SetGameFlg(GameFlag::PanelCover, 3);
    m_screen->applicationDidEnterBackground();

    relaunch();
    // Reads the progress back from storage after the relaunch, so the values must have been
    // written when the game went to the background.
    progress().Load();
    EXPECT_THAT(progress().m_item, ElementsAre(7));
    EXPECT_EQ(progress().GetGameFlg(GameFlag::PanelCover), 3);
}

TEST_F(GameScreenTest, BackToTheTitleSavesAndFadesToIt)
{
    start();
    progress().AddItem(9);
    tapAt(kNowhere);
    m_screen->GameMainLayerUINodeDelegatePushKey(GameMainLayer::KeyTitle);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateInitChangeToTitle);
    // The key press only asks for the change; the next frame makes the title scene, once, and
    // starts the fade.
    frames(1);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateLeaving);
    EXPECT_EQ(g_titleScenes, 1);
    step(0.6f);
    // The game scene may be gone by now: the title scene is what must be running.
    EXPECT_EQ(director().getRunningScene(), g_lastTitleScene);

    relaunch();
    progress().Load();
    EXPECT_THAT(progress().m_item, ElementsAre(9));
}

TEST_F(GameScreenTest, TheOpenDoorEndsPlay)
{
    start();
    m_screen->m_roomNode->GameMainLayerRoomNodeDelegatePlayEnding();
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateInitEnding);
    // Leaves odd values in the step and the wait on purpose, to show that the start of the ending
    // resets both.
    m_screen->m_endingStep = 5;
    m_screen->m_endingWait = 1;
    // The room set is no longer touched.
    tapAt(kWall1Corner);
    EXPECT_EQ(m_screen->m_roomNode->m_state, GameMainLayerRoomNode::StateIdle);
    // The ending started over from its first step, whatever was left in the step and the wait.
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateEnding);
    EXPECT_EQ(m_screen->m_endingStep, 1);
    EXPECT_FLOAT_EQ(m_screen->m_endingWait, 0.5f);
}

TEST_F(GameScreenTest, NothingInterruptsTheDoorsEnding)
{
    // With this flag and the exit key selected, a tap on the door starts the ending.
    progress().SetGameFlg(GameFlag::GachaPrize, 2);
    progress().AddItem(GameItem::ExitKey);
    start();
    tapAt(kFirstCell);
    ASSERT_TRUE(m_screen->m_uiNode->IsEquipItem(GameItem::ExitKey));
    m_host.calls.clear();
    tapAt(kWall1Door);
    ASSERT_THAT(m_host.effectsPlayed(), ElementsAre("se06"));

    // The turn keys, Back, the page button and the selected item (which would open its close-up)
    // all pressed while the door opens.
    step(0.1f);
    // Five presses of 0.1 s each, after the 0.1 s above, make 0.6 s since the door was tapped.
    for (Vec2 press : { kRightKey, kLeftKey, kBackKey, kPageButton, kFirstCell }) {
        tapAt(press);
        step(0.1f);
    }
    EXPECT_EQ(m_screen->m_roomNode->m_currentWall, 0);
    EXPECT_EQ(m_screen->m_roomNode->m_state, GameMainLayerRoomNode::StateIdle);
    EXPECT_EQ(m_screen->m_uiNode->m_state, GameMainLayerUINode::StateIdle);
    EXPECT_FALSE(m_screen->m_uiNode->IsStateScroll());
    // Just the two sounds of the door's ending: a turn, a key or a selection that got through
    // would have added its own.
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se06", "se18"));

    // The ending screens take over 3.45 s after the tap, give or take the frames of its steps.
    step(3.3f - 0.6f);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateGame);
    step(0.3f);
    EXPECT_EQ(m_screen->m_state, GameMainLayer::StateEnding);
    EXPECT_NE(m_screen->m_endingBatch, nullptr);
}
