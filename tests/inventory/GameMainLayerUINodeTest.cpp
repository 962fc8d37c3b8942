#include "inventory/GameMainLayerUINode.h"

#include "app/CCSpriteUnRetina.h"
#include "app/TextureUpdateManager.h"
#include "engine/base/Ref.h"
#include "inventory/GameMainLayerUINodeDelegate.h"
#include "inventory/InventoryTestStage.h"
#include "inventory/ItemDetailNode.h"
#include "inventory/UINodeItemPanel.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

#include <functional>

using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Stands in for the game screen: records the keys and may answer a key by switching keys.
class RecordingGameScreen : public GameMainLayerUINodeDelegate {
public:
    void GameMainLayerUINodeDelegatePushKey(int key) override
    {
        keys.push_back(key);
        if (onKey)
            onKey(key);
    }

    std::vector<int> keys;
    std::function<void(int)> onKey;
};

// Screen view points of the key bar and the panel's visible row.
constexpr Vec2 kLeftKey { 56, 328 };
constexpr Vec2 kBackKey { 160, 328 };
constexpr Vec2 kRightKey { 264, 328 };
constexpr Vec2 kPageButton { 290, 373 };
constexpr float kRowY = 376;
constexpr std::array<float, 5> kCellX { 30, 82, 134, 186, 238 };

class GameUIOverlayTest : public testing_support::InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        m_overlay = GameMainLayerUINode::create(&m_screen);
        m_stage->addChild(m_overlay, 10);
        m_stage->began = [this](engine::Touch* touch) { m_overlay->TouchBegan(touch); };
        m_stage->ended = [this](engine::Touch* touch) { m_overlay->TouchEnded(touch); };
        m_stage->ticked = [this](float dt) { m_overlay->tick(dt); };
        sounds();
    }

    void tap(Vec2 point) { HeadlessFixture::tap(point.x, point.y); }
    void tapCell(int index) { HeadlessFixture::tap(kCellX[static_cast<size_t>(index)], kRowY); }
    std::array<bool, 3> keys() const
    {
        return { m_overlay->IsEnableKey(1), m_overlay->IsEnableKey(2), m_overlay->IsEnableKey(3) };
    }
    // Selects the item in that cell and taps it again, then lets the close-up grow.
    void examine(int cell)
    {
        tapCell(cell);
        tapCell(cell);
        step(0.25f);
    }

    RecordingGameScreen m_screen;
    GameMainLayerUINode* m_overlay { nullptr };
};

using Keys = std::array<bool, 3>;

}

TEST_F(GameUIOverlayTest, TheKeyBarStandsBelowTheWallAreaWithTheTurnKeysOn)
{
    EXPECT_EQ(m_overlay->getPosition(), Vec2(0, -312));
    EXPECT_EQ(m_overlay->m_itemPanel->getPosition(), Vec2(0, -40));
    struct Case {
        engine::Sprite* sprite;
        Vec2 screen;
        engine::Size size;
    };
    for (Case c : { Case { m_overlay->m_leftKey, kLeftKey, { 96, 32 } }, Case { m_overlay->m_backKey, kBackKey, { 96, 32 } },
             Case { m_overlay->m_rightKey, kRightKey, { 96, 32 } }, Case { m_overlay->m_pageButton, kPageButton, { 40, 40 } } }) {
        EXPECT_EQ(director().convertToUI(c.sprite->convertToWorldSpaceAR({ 0, 0 })), c.screen);
        EXPECT_EQ(c.sprite->boundingBox().size, c.size);
    }
    EXPECT_EQ(keys(), (Keys { true, false, true }));
    EXPECT_FALSE(m_overlay->IsEnableKey(0));
    EXPECT_FALSE(m_overlay->IsEnableKey(4));
    EXPECT_TRUE(m_overlay->IsEnableTouchScreen());
    // Its own batch and the panel's keep the atlas in the reload registry.
    EXPECT_EQ(TextureUpdateManager::sharedTextureUpdateManager()->GetCount(m_overlay->m_batchNode->getTexture()), 2);
}

TEST_F(GameUIOverlayTest, KeysActOnTouchDownAndBlink)
{
    touchDown(1, kLeftKey.x, kLeftKey.y + 30);
    frames(1);
    EXPECT_THAT(m_screen.keys, ElementsAre(1)) << "the finger going down is enough; the target reaches 16 points lower";
    EXPECT_EQ(m_overlay->m_leftKey->getOpacity(), 127);
    EXPECT_FALSE(m_overlay->IsEnableKey(1)) << "not while it blinks";
    touchUp(1, kLeftKey.x, kLeftKey.y + 30);
    step(0.25f);
    EXPECT_EQ(m_overlay->m_leftKey->getOpacity(), 255);

    tap(kRightKey);
    tap(kBackKey);
    EXPECT_THAT(m_screen.keys, ElementsAre(1, 3)) << "the back key is off";

    // A key counts as off until it has fully faded in.
    m_overlay->SetEnableKey(2, true);
    frames(2);
    tap(kBackKey);
    EXPECT_THAT(m_screen.keys, ElementsAre(1, 3));
    step(0.125f);
    tap(kBackKey);
    EXPECT_THAT(m_screen.keys, ElementsAre(1, 3, 2));
    // The back key blocks every touch of the overlay for half a second.
    step(0.4f);
    tap(kLeftKey);
    EXPECT_THAT(m_screen.keys, ElementsAre(1, 3, 2));
    step(0.1f);
    tap(kLeftKey);
    EXPECT_THAT(m_screen.keys, ElementsAre(1, 3, 2, 1));
}

TEST_F(GameUIOverlayTest, AKeySwitchedOffInAnswerToItsPressDoesNotBlinkBack)
{
    m_screen.onKey = [this](int key) { m_overlay->SetEnableKey(key, false); };
    tap(kLeftKey);
    step(0.3f);
    EXPECT_EQ(m_overlay->m_leftKey->getOpacity(), 0);
    EXPECT_EQ(m_overlay->m_pushSprite, nullptr);
    // Nor does an earlier blink undo a later switch.
    m_screen.onKey = nullptr;
    tap(kRightKey);
    m_overlay->SetEnableKey(3, false);
    step(0.3f);
    EXPECT_EQ(m_overlay->m_rightKey->getOpacity(), 0);
}

TEST_F(GameUIOverlayTest, WithEveryKeyOffThePageButtonAndThePanelIgnoreTouches)
{
    m_overlay->AddItem(4);
    m_overlay->SetEnableKey(1, false);
    m_overlay->SetEnableKey(3, false);
    step(0.2f);
    tap(kPageButton);
    tapCell(0);
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_TRUE(m_overlay->IsEquipItem(0));
    frames(1);
    EXPECT_FALSE(m_overlay->IsStateScroll());

    m_overlay->SetEnableKey(2, true);
    step(0.2f);
    tapCell(0);
    EXPECT_THAT(sounds(), ElementsAre("se03"));
    EXPECT_TRUE(m_overlay->IsEquipItem(4));
}

TEST_F(GameUIOverlayTest, ThePageButtonScrollsToTheMenuButtonsWhichSendKeysFourToSeven)
{
    touchDown(1, kPageButton.x, kPageButton.y);
    frames(1);
    EXPECT_THAT(sounds(), ElementsAre("se00"));
    EXPECT_EQ(m_overlay->m_pageButton->getOpacity(), 127);
    touchUp(1, kPageButton.x, kPageButton.y);
    frames(1);
    EXPECT_TRUE(m_overlay->IsStateScroll());
    step(0.3f);
    EXPECT_FALSE(m_overlay->IsStateScroll());
    EXPECT_EQ(m_overlay->m_pageButton->getOpacity(), 255);

    constexpr std::array<float, 4> kButtonX { 55, 132, 184, 236 };
    for (float x : kButtonX)
        HeadlessFixture::tap(x, kRowY);
    EXPECT_THAT(m_screen.keys, ElementsAre(4, 5, 6, 7));
}

TEST_F(GameUIOverlayTest, ExaminingAnItemSwapsTheTurnKeysForTheBackKeyUntilItCloses)
{
    m_overlay->AddItem(7);
    tapCell(0);
    EXPECT_THAT(sounds(), ElementsAre("se03"));
    tapCell(0);
    EXPECT_THAT(sounds(), ElementsAre("se03")) << "opening the close-up";
    ItemDetailNode* detail = m_overlay->m_itemDetail;
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->m_itemId, 7);
    EXPECT_TRUE(detail->m_fadeIn);
    EXPECT_EQ(detail->getParent(), m_overlay);
    EXPECT_EQ(detail->convertToWorldSpace({ 0, 0 }), Vec2(0, 0)) << "in screen coordinates";
    EXPECT_FALSE(m_overlay->IsEnableTouchScreen());
    EXPECT_THAT(m_overlay->m_savedKeyEnable, ElementsAre(true, false, true, false, false, false, false, false));

    // The back key fades in while the item grows; neither it nor the turn keys act meanwhile.
    tap(kBackKey);
    tap(kLeftKey);
    EXPECT_THAT(m_screen.keys, IsEmpty());
    step(0.2f);
    EXPECT_EQ(keys(), (Keys { false, true, false }));

    // A tap on the picture turns it; the back key waits for it to come to rest.
    HeadlessFixture::tap(160, 184);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    tap(kBackKey);
    EXPECT_EQ(m_overlay->m_state, GameMainLayerUINode::StateShowItem);
    step(0.25f);

    tap(kBackKey);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_EQ(m_overlay->m_state, GameMainLayerUINode::StateHideItem);
    EXPECT_THAT(m_screen.keys, IsEmpty()) << "closing the close-up is not a key of the game screen";
    tap(kBackKey);
    EXPECT_THAT(sounds(), IsEmpty()) << "touches wait while it closes";
    step(0.25f);
    EXPECT_EQ(m_overlay->m_itemDetail, nullptr);
    EXPECT_EQ(m_overlay->m_state, GameMainLayerUINode::StateIdle);
    EXPECT_TRUE(m_overlay->IsEnableTouchScreen());
    EXPECT_THAT(m_overlay->m_savedKeyEnable, IsEmpty());
    step(0.15f);
    EXPECT_EQ(keys(), (Keys { true, false, true }));
}

TEST_F(GameUIOverlayTest, ATouchWhereTheBackKeyReachesOverTheItemRowIsTheBackKeysAlone)
{
    // Within the back key's 16 points below it, and on the top edge of the cells at x 134 and 186.
    constexpr float kOverlapY = kRowY - 20;
    m_overlay->AddItem(7);
    m_overlay->AddItem(12);
    m_overlay->AddItem(1);
    m_overlay->AddItem(10);

    // Idle, with the back key on (a zoomed wall): the key is pressed and no item is selected.
    m_overlay->SetEnableKey(2, true);
    step(0.2f);
    HeadlessFixture::tap(kCellX[3], kOverlapY);
    EXPECT_THAT(m_screen.keys, ElementsAre(2));
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_TRUE(m_overlay->IsEquipItem(0));
    m_overlay->SetEnableKey(2, false);
    step(0.6f);

    // A close-up open, another item already selected: the close-up closes, no item is asked for.
    examine(2);
    step(0.2f);
    tapCell(3);
    ASSERT_TRUE(m_overlay->IsEquipItem(10));
    sounds();
    HeadlessFixture::tap(kCellX[3], kOverlapY);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_EQ(m_overlay->m_state, GameMainLayerUINode::StateHideItem);
    frames(1);
    EXPECT_EQ(m_overlay->m_state, GameMainLayerUINode::StateHideItem) << "not replaced by item 10";
    step(0.5f);
    EXPECT_EQ(m_overlay->m_itemDetail, nullptr);

    // And an item not selected is not selected by it either.
    examine(2);
    step(0.2f);
    sounds();
    HeadlessFixture::tap(kCellX[3], kOverlapY);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_TRUE(m_overlay->IsEquipItem(1));
    EXPECT_THAT(m_screen.keys, ElementsAre(2)) << "closing a close-up is no key of the game screen";
}

TEST_F(GameUIOverlayTest, APressedButtonIsForgottenWhenItsTouchEndsInAnyState)
{
    m_overlay->AddItem(7);
    m_overlay->AddItem(12);
    examine(0);
    step(0.2f);
    // The page button, pressed while the close-up is open (round the four rows of the panel's two
    // copies, back to the item row); then the close-up closes.
    for (int row = 0; row < 4; ++row) {
        tap(kPageButton);
        step(0.3f);
    }
    tap(kBackKey);
    step(0.6f);
    ASSERT_EQ(m_overlay->m_state, GameMainLayerUINode::StateIdle);
    EXPECT_EQ(m_overlay->m_pushSprite, nullptr);
    sounds();

    // The first tap after it selects the item, and the page button does not blink.
    tapCell(1);
    EXPECT_THAT(sounds(), ElementsAre("se03"));
    EXPECT_TRUE(m_overlay->IsEquipItem(12));
    EXPECT_EQ(m_overlay->m_pageButton->getOpacity(), 255);
}

TEST_F(GameUIOverlayTest, SwitchingItemsReplacesTheCloseUpAndClosingRestoresTheFirstKeys)
{
    m_overlay->AddItem(7);
    m_overlay->AddItem(12);
    // The room had switched the left key off before the first opening.
    m_overlay->SetEnableKey(1, false);
    step(0.2f);
    examine(0);
    // Held here, so that the replaced close-up stays a different object and cannot hand its
    // address to the next one.
    engine::Ref<ItemDetailNode> first = m_overlay->m_itemDetail;
    ASSERT_TRUE(first);
    sounds();

    // Tapping the shown item again changes nothing.
    tapCell(0);
    frames(1);
    EXPECT_EQ(m_overlay->m_itemDetail, first.get());
    EXPECT_THAT(sounds(), IsEmpty());

    // Another item: the first tap only selects it, the second replaces the close-up at once.
    tapCell(1);
    EXPECT_THAT(sounds(), ElementsAre("se03"));
    EXPECT_EQ(m_overlay->m_itemDetail, first.get());
    tapCell(1);
    EXPECT_THAT(sounds(), ElementsAre("se03"));
    ItemDetailNode* second = m_overlay->m_itemDetail;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(first->getParent(), nullptr) << "the first close-up is gone from the overlay";
    EXPECT_EQ(second->getParent(), m_overlay);
    EXPECT_EQ(second->m_itemId, 12);
    EXPECT_FALSE(second->m_fadeIn);
    EXPECT_EQ(second->m_backdrop->getOpacity(), 127) << "no fade-in";
    EXPECT_EQ(m_overlay->m_savedKeyEnable.size(), 16u);

    // The page button still scrolls the panel, without a blink.
    tap(kPageButton);
    EXPECT_THAT(sounds(), ElementsAre("se00"));
    EXPECT_EQ(m_overlay->m_pageButton->getOpacity(), 255);
    frames(1);
    EXPECT_TRUE(m_overlay->IsStateScroll());
    step(0.3f);

    tap(kBackKey);
    step(0.5f);
    EXPECT_EQ(m_overlay->m_itemDetail, nullptr);
    EXPECT_EQ(keys(), (Keys { false, false, true }));
}
