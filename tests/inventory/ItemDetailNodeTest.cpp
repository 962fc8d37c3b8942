/*
 * Drives one item close-up with simulated taps and time steps and checks how it opens, turns over
 * and closes. The fixture hangs the node under the overlay's place and routes the stage's touches
 * and ticks to it, so its animations advance only when a test lets frames pass. Results are read
 * from the node's state, its sprites and the recorded sounds. Reading the sounds also empties the
 * record, so each expectation covers only what happened since the last read. Most tests let 0.25
 * seconds pass after opening, because growing the item takes up to 0.2.
 */
#include "app/MainAtlasRegions.h"
#include "inventory/ItemDetailNode.h"

#include "app/CCSpriteUnRetina.h"
#include "inventory/InventoryTestStage.h"
#include "inventory/ItemDetailNodeDelegate.h"
#include "inventory/UINodeItemPanel.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

using engine::Rect;
using engine::Size;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class RecordingDetailOwner : public ItemDetailNodeDelegate {
public:
    // The three notifications share one list and are told apart by value: for item 7, adding
    // records 7, deleting -7 and selecting 107.
    void ItemDetailNodeDelegateAddItem(int id) override { calls.push_back(id); }
    void ItemDetailNodeDelegateDeleteItem(int id) override { calls.push_back(-id); }
    // A query rather than a change, so it is left out of the list and cannot upset a check that no
    // calls were made.
    bool ItemDetailNodeDelegateIsEquipItem(int) override { return false; }
    void ItemDetailNodeDelegateSelectItem(int id) override { calls.push_back(100 + id); }

    std::vector<int> calls;
};

// A close-up whose turn hooks take every tap they are offered, and count them.
class HookedDetail : public ItemDetailNode {
public:
    static HookedDetail* create(int itemId, ItemDetailNodeDelegate* delegate)
    {
        auto* node = new HookedDetail(itemId, delegate);
        node->autorelease();
        node->Init();
        return node;
    }
    bool TouchBeganStateIdleSub(engine::Touch*) override
    {
        ++idleOffers;
        return takeIdle;
    }
    bool TouchBeganStateShowReverseSub(engine::Touch*) override
    {
        ++reverseOffers;
        return true;
    }

    // While true, the front's hook keeps the item from turning. A test clears it to let the
    // ordinary turn run, which is the way to reach the back and its hook.
    bool takeIdle { true };
    int idleOffers { 0 };
    int reverseOffers { 0 };

private:
    HookedDetail(int itemId, ItemDetailNodeDelegate* delegate)
        : ItemDetailNode(itemId, delegate, false)
    {
    }
};

// Scene y runs upwards and tap y downwards on a screen 480 points high, so this is the point that
// the tests tap as (160, 184): 480 - 184 = 296.
constexpr Vec2 kCentreInScene { 160, 296 };

class ItemDetailTest : public testing_support::InventoryTest {
protected:
    // Returns the type it was given, so a test with a derived close-up can still reach its
    // counters. The handlers capture the bare pointer and are replaced by the next call, so one
    // close-up at a time receives input.
    template<typename Node>
    Node* show(Node* node)
    {
        // Where the overlay puts it: at minus the overlay's place, so it works in screen coordinates.
        node->setPosition(0, 312);
        m_overlayPlace->addChild(node, 0);
        m_stage->began = [node](engine::Touch* touch) { node->TouchBegan(touch); };
        m_stage->ended = [node](engine::Touch* touch) { node->TouchEnded(touch); };
        m_stage->ticked = [node](float dt) { node->tick(dt); };
        m_node = node;
        // Drops whatever was recorded up to here, so the test's first expectation starts from an
        // empty record.
        sounds();
        return node;
    }
    ItemDetailNode* open(int item, bool fadeIn) { return show(ItemDetailNode::create(item, &m_owner, fadeIn)); }

    // Takes the close-up away as the overlay does, and stops handing it touches and ticks.
    void remove()
    {
        // The handlers go first because they hold a bare pointer to the node, which may be
        // destroyed once its parent lets go of it.
        m_stage->began = nullptr;
        m_stage->ended = nullptr;
        m_stage->ticked = nullptr;
        m_node->removeFromParent();
        m_node = nullptr;
    }
    // The sprites are ordered backdrop, frame, front, back. With a fade-in the list stays empty
    // until the first tick, and at() throws if this is called before then.
    engine::Sprite* frame() { return m_node->m_sprites.at(1).get(); }

    RecordingDetailOwner m_owner;
    ItemDetailNode* m_node { nullptr };
};

}

TEST_F(ItemDetailTest, AFirstCloseUpFadesInWhileTheItemGrowsFromNothing)
{
    ItemDetailNode* node = open(7, true);
    EXPECT_THAT(node->m_sprites, IsEmpty()) << "shown on the first tick";
    frames(1);
    ASSERT_EQ(node->m_sprites.size(), 4u);
    EXPECT_EQ(node->m_sprites[0].get(), node->m_backdrop);
    EXPECT_EQ(node->m_sprites[2].get(), node->m_frontSprite);
    EXPECT_EQ(node->m_sprites[3].get(), node->m_reverseSprite);
    for (auto const& sprite : node->m_sprites)
        EXPECT_EQ(sprite->getPosition(), kCentreInScene);
    EXPECT_EQ(node->m_backdrop->boundingBox().size, Size(320, 240));
    // The frame lies 6 points inside the backdrop on every side: (320 - 308) / 2 and (240 - 228) /
    // 2.
    EXPECT_EQ(frame()->boundingBox().size, Size(308, 228));
    EXPECT_EQ(node->m_state, ItemDetailNode::StateShow);
    EXPECT_LT(node->m_backdrop->getOpacity(), 127);
    EXPECT_LT(frame()->getOpacity(), 255);
    EXPECT_LT(node->m_frontSprite->getScaleX(), 8);
    EXPECT_FALSE(node->m_reverseSprite->isVisible());
    EXPECT_FALSE(node->IsEnableBack());

    step(0.2f);
    EXPECT_EQ(node->m_state, ItemDetailNode::StateIdle);
    EXPECT_EQ(node->m_backdrop->getOpacity(), 127);
    EXPECT_EQ(frame()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node->m_frontSprite->getScaleX(), 8);
    EXPECT_FLOAT_EQ(node->m_frontSprite->getScaleY(), 8);
    EXPECT_TRUE(node->IsEnableBack());
}

// Without the fade-in the sprites exist as soon as the node is created, with backdrop and frame at
// their final opacity. Only the item still has to grow, and the close-up comes to rest after the
// same 0.2 seconds.
TEST_F(ItemDetailTest, AReplacingCloseUpShowsItsBackdropAtOnceAndStillGrowsTheItem)
{
    ItemDetailNode* node = open(2, false);
    ASSERT_EQ(node->m_sprites.size(), 4u) << "shown at creation";
    EXPECT_EQ(node->m_backdrop->getOpacity(), 127);
    EXPECT_EQ(frame()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node->m_frontSprite->getScaleX(), 0);
    step(0.1f);
    EXPECT_GT(node->m_frontSprite->getScaleX(), 0);
    EXPECT_LT(node->m_frontSprite->getScaleX(), 8);
    step(0.1f);
    EXPECT_EQ(node->m_state, ItemDetailNode::StateIdle);
}

TEST_F(ItemDetailTest, ATapTurnsTheItemOverAndTheNextTurnsItBack)
{
    ItemDetailNode* node = open(7, true);
    step(0.25f);
    tap(160, 184);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    EXPECT_FALSE(node->IsEnableBack());
    // Halfway: the front is gone, the back not yet widened.
    step(0.1f);
    // The turn is drawn by squeezing the width alone: the front narrows from 8 to 0 in the first
    // 0.1 seconds, then the back widens in the second, while the height stays at 8.
    EXPECT_FLOAT_EQ(node->m_frontSprite->getScaleX(), 0);
    EXPECT_FLOAT_EQ(node->m_frontSprite->getScaleY(), 8);
    EXPECT_TRUE(node->m_reverseSprite->isVisible());
    EXPECT_LT(node->m_reverseSprite->getScaleX(), 8);
    tap(160, 184);
    EXPECT_THAT(sounds(), IsEmpty()) << "a tap during the turn is ignored";
    step(0.1f);
    EXPECT_EQ(node->m_state, ItemDetailNode::StateShowReverse);
    EXPECT_FLOAT_EQ(node->m_reverseSprite->getScaleX(), 8);
    EXPECT_TRUE(node->IsEnableBack());

    tap(160, 184);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    step(0.1f);
    EXPECT_FALSE(node->m_reverseSprite->isVisible());
    EXPECT_FALSE(node->IsEnableBack());
    step(0.15f);
    EXPECT_EQ(node->m_state, ItemDetailNode::StateIdle);
    EXPECT_FLOAT_EQ(node->m_frontSprite->getScaleX(), 8);
}

// The backdrop is 240 points high around screen y 184, so it covers 64 to 304. Points on its edges
// count as inside, and 62 and 306 fall just outside. The point near the corner shows that the
// whole area reacts, not just the middle where the item is.
TEST_F(ItemDetailTest, OnlyTheDarkenedWallAreaTurnsTheItem)
{
    struct Case {
        Vec2 point;
        bool turns;
    };
    for (Case c : { Case { { 160, 62 }, false }, Case { { 160, 306 }, false }, Case { { 0, 64 }, true },
             Case { { 320, 304 }, true }, Case { { 20, 290 }, true } }) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        // Every case needs a new close-up, since a turn leaves the old one in another state.
        ItemDetailNode* node = open(3, false);
        step(0.25f);
        tap(c.point.x, c.point.y);
        EXPECT_EQ(node->m_state != ItemDetailNode::StateIdle, c.turns);
        EXPECT_EQ(sounds().size(), c.turns ? 1u : 0u);
        remove();
    }
}

TEST_F(ItemDetailTest, EachItemTurnsWithItsOwnSound)
{
    struct Case {
        int item;
        char const* sound;
    };
    for (Case c : { Case { 1, "se02" }, Case { 2, "se01" }, Case { 3, "se13" }, Case { 5, "se13" },
             Case { 7, "se01" }, Case { 10, "se02" }, Case { 12, "se17" }, Case { 14, "se01" }, Case { 15, "se01" } }) {
        SCOPED_TRACE(c.item);
        open(c.item, false);
        step(0.25f);
        tap(160, 184);
        EXPECT_THAT(sounds(), ElementsAre(c.sound));
        remove();
    }
}

TEST_F(ItemDetailTest, TheBackIsTheMirroredIconOrTheItemsOwnPicture)
{
    struct Case {
        int item;
        Rect front;
        Rect back;
        Size frontSize;
        Size backSize;
        bool mirrored;
    };
    // Items 6 and 14 use their panel icon for both sides, with the back flipped. The others have a
    // separate region for each side and are not flipped.
    for (Case c : {
             Case { 6, UINodeItemPanel::GetItemTextureRect(6), UINodeItemPanel::GetItemTextureRect(6), { 128, 128 }, { 128, 128 }, true },
             Case { 14, UINodeItemPanel::GetItemTextureRect(14), UINodeItemPanel::GetItemTextureRect(14), { 136, 120 }, { 136, 120 }, true },
             Case { 1, atlas::rect("detail.item1Front"), atlas::rect("detail.item1Back"), { 192, 72 }, { 192, 72 }, false },
             Case { 9, atlas::rect("detail.item9Front"), atlas::rect("detail.item9Back"), { 128, 80 }, { 128, 80 }, false },
             Case { 10, atlas::rect("detail.item10Front"), atlas::rect("detail.item10Back"), { 192, 135 }, { 192, 135 }, false },
             Case { 15, atlas::rect("detail.item15Front"), atlas::rect("detail.item15Back"), { 96, 72 }, { 96, 72 }, false },
         }) {
        SCOPED_TRACE(c.item);
        ItemDetailNode* node = open(c.item, false);
        step(0.25f);
        auto* front = static_cast<CCSpriteUnRetina*>(node->m_frontSprite);
        auto* back = static_cast<CCSpriteUnRetina*>(node->m_reverseSprite);
        EXPECT_EQ(front->getTextureRect(), c.front);
        EXPECT_EQ(front->boundingBox().size, c.frontSize);
        EXPECT_FALSE(front->isFlipX());
        EXPECT_EQ(back->getTextureRect(), c.back);
        // Nothing has been turned yet, but the back already has its full size. Before the first
        // turn it is hidden by its visibility, not by its width.
        EXPECT_EQ(back->boundingBox().size, c.backSize);
        EXPECT_EQ(back->isFlipX(), c.mirrored);
        remove();
    }
}

// Closing takes two steps: Destroy only starts a fade of about 0.2 seconds, and IsWaitDelete turns
// true once it is over. The owner has to wait for that, or the close-up would vanish in mid-fade.
// Here the item is closed while lying on its back, so the fade must cover both sides.
TEST_F(ItemDetailTest, ClosingFadesEverySpriteOutBeforeTheOwnerMayRemoveIt)
{
    ItemDetailNode* node = open(8, true);
    step(0.25f);
    tap(160, 184);
    EXPECT_THAT(sounds(), ElementsAre("se01"));
    step(0.25f);
    // Destroy is called with the turn finished, the same condition under which the back key may
    // close the close-up.
    ASSERT_TRUE(node->IsEnableBack());
    node->Destroy();
    step(0.1f);
    EXPECT_EQ(node->m_state, ItemDetailNode::StateDestroy);
    EXPECT_FALSE(node->IsWaitDelete());
    EXPECT_GT(frame()->getOpacity(), 0);
    tap(160, 184);
    EXPECT_THAT(sounds(), IsEmpty()) << "no turn while closing";
    step(0.1f);
    EXPECT_TRUE(node->IsWaitDelete());
    for (auto const& sprite : node->m_sprites)
        EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_THAT(m_owner.calls, IsEmpty()) << "nothing here changes the inventory";
}

TEST_F(ItemDetailTest, AHookThatTakesTheTapStopsTheTurn)
{
    HookedDetail* node = show(HookedDetail::create(4, &m_owner));
    step(0.25f);
    // The front's hook is asked about every tap, the back's only about taps on the backdrop.
    tap(160, 20);
    tap(160, 184);
    EXPECT_EQ(node->idleOffers, 2);
    EXPECT_EQ(node->m_state, ItemDetailNode::StateIdle);
    EXPECT_THAT(sounds(), IsEmpty());

    node->takeIdle = false;
    tap(160, 184);
    step(0.25f);
    ASSERT_EQ(node->m_state, ItemDetailNode::StateShowReverse);
    EXPECT_THAT(sounds(), ElementsAre("se13"));
    // This tap is above the backdrop, which starts at y 64, so the back's hook is not asked and
    // the count ends at 1. The same two taps on the front gave 2.
    tap(160, 20);
    tap(160, 184);
    EXPECT_EQ(node->reverseOffers, 1);
    EXPECT_EQ(node->m_state, ItemDetailNode::StateShowReverse);
    EXPECT_THAT(sounds(), IsEmpty());
}
