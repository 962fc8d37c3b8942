/*
 * Runs the wall with three trees, a cat and the gacha machine behind it, keeping sprites and
 * hotspots in step with the saved flags. Tree taps change positions or place item 12, and
 * UpdateTreeHeight redraws the trees and checks the answer; when it is right, m_state starts a
 * timed sequence that moves the cat aside and frees the machine. Eye taps are collected in
 * m_eyeTaps and compared with a fixed order after each blink, which brings out item 9. Hotspots
 * and sprite places are written for the unmoved cat, so whatever belongs to it needs CatOffset
 * applied, or the shift at the end of the sequence.
 */
#include "rooms/GameMainLayerRoomNode2.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "game/GameMainLayerRoomNodeDelegate.h"
#include "engine/input/Touch.h"
#include "platform/MyAPI.h"
#include "rooms/GameFlag.h"
#include "rooms/RoomSound.h"
#include "rooms/WallParts.h"
#include "rooms/closeups/RoomNodeZoomEventBase.h"
#include "rooms/closeups/RoomNodeZoomEventColorBox.h"
#include "rooms/closeups/RoomNodeZoomEventGachaMachine.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"

#include <algorithm>
#include <iterator>
#include <memory>

using engine::Rect;
using engine::Vec2;
using Info = GameMainLayerRoomNodeBase::ClickEventInfo;

namespace {

// The all-zero rectangle, for rows that bring no zoom view. Its x of 0 also keeps MoveWithCat from
// shifting it.
constexpr Rect kNone {};

// When a hotspot row is registered.
enum class Registered {
    Always,
    // Item 9 lies on the cat (game flag 11 = 1).
    ItemOnCat,
};

// Pairs a hotspot with its condition. kItem9PickUp refers to its row by index, so the order of the
// table matters to it.
struct HotspotRow {
    GameMainLayerRoomNodeBase::ClickEventRow info;
    Registered when;
};

// The hotspots of the cat's ids follow the cat: their hit rectangles, and their zoom rectangles
// whose x is above 0, are moved by the cat's offset from where they are written here.
constexpr int kCatHotspotIds[] { 1, 2, 7, 8, 9 };

// level, hit rectangle, kind, id, zoom rectangle, sound, in view only; registered
constexpr HotspotRow kHotspots[] {
    { { 0, { 32, 99, 132, 128 }, Info::KindZoom, 3, { 8, 108, 160, 120 }, -1, true }, Registered::Always },
    { { 0, { 240, 140, 48, 96 }, Info::KindZoom, 7, { 200, 140, 120, 96 }, -1, true }, Registered::Always },
    { { 0, { 240, 96, 48, 60 }, Info::KindZoom, 7, { 224, 96, 80, 60 }, -1, true }, Registered::Always },
    { { 0, { 240, 140, 48, 96 }, Info::KindZoom, 6, { 200, 140, 120, 96 }, -1, true }, Registered::Always },
    { { 1, { 32, -1, 32, 128 }, Info::KindTap, 3, { 0, 120, 160, 120 }, -1, true }, Registered::Always },
    { { 1, { 72, -1, 32, 128 }, Info::KindTap, 4, { 8, 116, 160, 120 }, -1, true }, Registered::Always },
    { { 1, { 112, -1, 32, 128 }, Info::KindTap, 5, { 48, 120, 160, 120 }, -1, true }, Registered::Always },
    { { 1, { 240, 208, 48, 28 }, Info::KindZoomEvent, 8, kNone, -1, true }, Registered::Always },
    { { 1, { 240, 114, 24, 30 }, Info::KindZoomEvent, 1, kNone, -1, true }, Registered::Always },
    { { 1, { 264, 114, 24, 30 }, Info::KindZoomEvent, 2, kNone, -1, true }, Registered::Always },
    { { 1, { 240, 114, 48, 30 }, Info::KindGetItem, 9, kNone, -1, true }, Registered::ItemOnCat },
    { { 1, { 200, 140, 120, 96 }, Info::KindZoomEvent, 6, kNone, -1, true }, Registered::Always },
};
// Item 9 on the cat, registered again once the eyes show it.
constexpr HotspotRow const& kItem9PickUp = kHotspots[10];

constexpr Rect kBackground = atlas::rect("wall2.background");
constexpr Rect kCatBody = atlas::rect("wall2.catBody");
constexpr Rect kCatHead = atlas::rect("wall2.catHead");
constexpr Rect kLeftEyeOpen = atlas::rect("wall2.leftEyeOpen");
constexpr Rect kLeftEyeClosed = atlas::rect("wall2.leftEyeClosed");
constexpr Rect kRightEyeOpen = atlas::rect("wall2.rightEyeOpen");
constexpr Rect kRightEyeClosed = atlas::rect("wall2.rightEyeClosed");
constexpr Rect kItem9 = atlas::rect("wall2.item9OnCat");
constexpr Rect kItem12 = atlas::rect("wall2.item12OnTree");
constexpr Rect kCoinDot = atlas::rect("wall2.coinMark");

constexpr Vec2 kWallCentre { 160, 120 };
// The cat's sprites before it has moved.
constexpr Vec2 kCatBodyAt { 264, 184 };
constexpr Vec2 kCatHeadAt { 264, 130 };
constexpr Vec2 kLeftEyeAt { 252, 129 };
constexpr Vec2 kRightEyeAt { 276, 129 };
constexpr Vec2 kItem9At { 270, 123 };
constexpr Vec2 kItem12At { 88, 194 };
// Lit from the left, one for each coin inserted.
constexpr Vec2 kCoinDotsAt[] { { 251, 205 }, { 255, 205 }, { 259, 205 } };

// The trees stand on their pots: the bottom centre of each, and the height it is created with
// before `UpdateTreeHeight` corrects it.
constexpr Vec2 kTreeBottoms[] { { 48, 194 }, { 88, 194 }, { 128, 194 } };
// These equal 16 + 8 * level for levels 1, 0 and 1, the trees of a new game.
constexpr float kTreeCreatedHeights[] { 24, 16, 24 };
constexpr Rect kTree = atlas::rect("wall2.tree");
// The tree cut to `height` from its top.
constexpr Rect TreePicture(float height) { return { kTree.origin.x, kTree.origin.y, kTree.size.width, height }; }
// Item 12 on tree 1 at level 0; 40 points further right per tree, 16 higher per level.
constexpr Vec2 kItem12OnTreeAt { 48, 156 };
constexpr float kTreeSpacing = 40;
// Twice the 8 units by which a tree's picture grows per level, as item 12 is placed in wall
// points.
constexpr float kLevelRise = 16;

// The answer: item 12 on the middle tree (game flag 12 = 3) and these levels of trees 1, 2, 3.
constexpr int kItem12Carried = 1;
constexpr int kItem12OnMiddleTree = 3;
// Levels, not positions: level 2 is reached at position 2 or 6 and level 3 at position 3 or 5,
// while level 4 exists only at position 4.
constexpr int kSolvedLevels[] { 2, 4, 3 };
// Left, right, right, left, right, left.
constexpr int kEyeAnswer[] { 0, 1, 1, 0, 1, 0 };
// Only this many of the latest taps are kept, so a wrong start needs no reset.
constexpr size_t kEyeTapsKept = std::size(kEyeAnswer);

// As wide as the cat's hit rectangle: 240 to 288 becomes 192 to 240, which ends just where the
// gacha machine's rectangle begins.
constexpr float kCatMove = -48;
constexpr float kCatMoveTime = 0.5f;
constexpr float kBlinkTime = 0.5f;
// As long as the blink, at whose end the answer is checked.
constexpr float kEyePause = 0.5f;
constexpr float kItem9AppearsAfter = 0.25f;
constexpr Rect kWholeWall { 0, 0, 320, 240 };
constexpr float kZoomOutTime = 0.45f;
// Item 12 on a tree is taken also by a tap up to 16 points below it, on the tree top.
constexpr Rect kItem12Margin { 0, -16, 0, 16 };


// Compares the id alone, whatever the hotspot's kind, so a hotspot that should stay put must not
// use one of these ids.
bool IsCatHotspot(int id) { return std::find(std::begin(kCatHotspotIds), std::end(kCatHotspotIds), id) != std::end(kCatHotspotIds); }

void MoveWithCat(Rect& hitRect, Rect& zoomRect, float dx)
{
    // With dx = -48, a hit rectangle at x 240 goes to 192 and a zoom rectangle at 200 goes to 152;
    // one at 0 stays as it is.
    hitRect.origin.x += dx;
    if (zoomRect.origin.x > 0)
        zoomRect.origin.x += dx;
}

// Relies on the three tree ids being consecutive, as does the flag arithmetic in TapTree.
bool IsTreeId(int id) { return id >= GameMainLayerRoomNode2::TapTree1 && id <= GameMainLayerRoomNode2::TapTree3; }

// Where the cat sits: moved aside once the tree puzzle is solved.
float CatOffset(CSettings* settings) { return settings->GetGameFlg(GameFlag::TreePuzzle) < 1 ? 0 : kCatMove; }

// A call that hands `rect` to `ChangeTextureRect` for the node it runs on; if the action is
// dropped before it fires, the rectangle is freed here instead.
engine::CallFunc* ChangePicture(GameMainLayerRoomNode2* wall, Rect const& rect)
{
    // A lambda holding the unique_ptr directly could not be copied; through the shared pointer all
    // copies refer to one rectangle. Releasing it passes ownership to ChangeTextureRect and leaves
    // null behind, so a second firing does nothing and nothing is freed twice.
    auto pending = std::make_shared<std::unique_ptr<Rect>>(std::make_unique<Rect>(rect));
    return engine::CallFunc::createWithNode([wall, pending](engine::Node* node) {
        if (*pending)
            wall->ChangeTextureRect(node, pending->release());
    });
}

}

GameMainLayerRoomNode2* GameMainLayerRoomNode2::create(GameMainLayerRoomNodeDelegate* delegate)
{
    auto* wall = new GameMainLayerRoomNode2(delegate);
    wall->autorelease();
    wall->Init();
    return wall;
}

int GameMainLayerRoomNode2::TreeLevel(int position)
{
    // Folds the eight positions into a rise and a fall: 0 to 7 give levels 0, 1, 2, 3, 4, 3, 2, 1.
    // Position 5, for example, gives 4 - 1 = 3.
    return position <= 3 ? position : 4 - position % 4;
}

engine::Sprite* GameMainLayerRoomNode2::AddSprite(Rect const& atlasRect, Vec2 const& wallPoint, float scale)
{
    return WallParts::AddSprite(m_batchNode, atlasRect, wallPoint, scale);
}

void GameMainLayerRoomNode2::Init()
{
    GameMainLayerRoomNodeBase::Init();
    // Zero, or -48 once the trees are solved. Adding it to each of the cat's places below rebuilds
    // the wall as the sequence left it.
    Vec2 const cat { CatOffset(m_settings), 0 };

    AddSprite(kBackground, kWallCentre);
    for (size_t i = 0; i < m_coinDots.size(); ++i)
        m_coinDots[i] = AddSprite(kCoinDot, kCoinDotsAt[i], 1);
    for (size_t i = 0; i < m_treeSprites.size(); ++i) {
        m_treeSprites[i] = AddSprite(TreePicture(kTreeCreatedHeights[i]), kTreeBottoms[i]);
        // Anchored at the bottom centre, a tree stays on its pot and grows upwards when its
        // picture gets taller.
        if (m_treeSprites[i])
            m_treeSprites[i]->setAnchorPoint({ 0.5f, 0 });
    }
    // A provisional place; UpdateTreeHeight moves the sprite once item 12 is on a tree.
    m_item12Sprite = AddSprite(kItem12, kItem12At);
    m_catBodySprite = AddSprite(kCatBody, kCatBodyAt + cat);
    m_catHeadSprite = AddSprite(kCatHead, kCatHeadAt + cat);
    m_leftEyeSprite = AddSprite(kLeftEyeOpen, kLeftEyeAt + cat);
    m_rightEyeSprite = AddSprite(kRightEyeOpen, kRightEyeAt + cat);
    m_item9Sprite = AddSprite(kItem9, kItem9At + cat, 1);

    // From 2 on, item 8 has been given. The eyes stay visible at 3, when the sequence has been
    // found.
    bool eyesShown = m_settings->GetGameFlg(GameFlag::CatEyes) > 1;
    for (engine::Sprite* eye : { m_leftEyeSprite, m_rightEyeSprite }) {
        if (eye)
            eye->setVisible(eyesShown);
    }
    if (m_item9Sprite)
        m_item9Sprite->setVisible(m_settings->GetGameFlg(GameFlag::CatItem) == 1);
    if (m_item12Sprite)
        m_item12Sprite->setVisible(m_settings->GetGameFlg(GameFlag::TreeItem) > 1);

    for (HotspotRow const& row : kHotspots) {
        // The one condition besides Always is item 9 lying on the cat, so a single test of flag 11
        // serves the whole table.
        if (row.when == Registered::Always || m_settings->GetGameFlg(GameFlag::CatItem) == 1) {
            // The table is constant, so the shift is made on a copy.
            ClickEventRow info = row.info;
            if (IsCatHotspot(info.id))
                MoveWithCat(info.hitRect, info.zoomRect, cat.x);
            AddClickEvent(info);
        }
    }
    UpdateTreeHeight();
    UpdateCoinCount();
}

// Redraws the trees and item 12 from the flags, then tests for the solution. It can therefore
// change m_state, and a caller that goes on afterwards may already be in the solved state.
void GameMainLayerRoomNode2::UpdateTreeHeight()
{
    for (size_t i = 0; i < m_treeSprites.size(); ++i) {
        int level = TreeLevel(m_settings->GetGameFlg(GameFlag::Tree1Position + static_cast<int>(i)));
        // The picture is cut from its top, so level 0 shows 16 units of tree and level 4 shows 48.
        if (m_treeSprites[i])
            m_treeSprites[i]->setTextureRect(TreePicture(16 + 8 * static_cast<float>(level)));
    }

    int onTree = m_settings->GetGameFlg(GameFlag::TreeItem);
    if (onTree >= 2 && onTree <= 4 && m_item12Sprite) {
        // Flag values 2, 3 and 4 mean trees 0, 1 and 2 here. With the flag at 3 and the middle
        // tree at level 4, the item goes to x 88 and y 156 - 64 = 92.
        int tree = onTree - 2;
        int level = TreeLevel(m_settings->GetGameFlg(GameFlag::Tree1Position + tree));
        Vec2 at { kItem12OnTreeAt.x + kTreeSpacing * static_cast<float>(tree),
            kItem12OnTreeAt.y - kLevelRise * static_cast<float>(level) };
        m_item12Sprite->setPosition(ConvertPositionToSpritePos(at));
    }

    // Requiring the puzzle flag to be 0 keeps the sequence from starting again on later calls.
    if (onTree != kItem12OnMiddleTree || m_settings->GetGameFlg(GameFlag::TreePuzzle) != 0)
        return;
    for (int i = 0; i < 3; ++i) {
        if (TreeLevel(m_settings->GetGameFlg(GameFlag::Tree1Position + i)) != kSolvedLevels[i])
            return;
    }
    // Stored before the cat moves, so a wall built anew from here on already has the cat aside.
    m_settings->SetGameFlg(GameFlag::TreePuzzle, 1);
    m_state = StateInitCorrectTree;
}

void GameMainLayerRoomNode2::UpdateCoinCount()
{
    // Inserted is 2 for the first two coins but 3 for the bank box coin, whose flag has an extra
    // value for lying in the box.
    int coins = (m_settings->GetGameFlg(GameFlag::UpperRightPosterCoin) == 2 ? 1 : 0)
        + (m_settings->GetGameFlg(GameFlag::FloorCoin) == 2 ? 1 : 0)
        + (m_settings->GetGameFlg(GameFlag::BankBoxCoin) == 3 ? 1 : 0);
    for (size_t i = 0; i < m_coinDots.size(); ++i) {
        if (m_coinDots[i])
            m_coinDots[i]->setVisible(coins > static_cast<int>(i));
    }
}

float GameMainLayerRoomNode2::TreeLift() const
{
    // Starting at 2 keeps the result from going below 0: tallest levels up to 2 give 0, level 3
    // gives 16 and level 4 gives 32.
    int tallest = 2;
    for (int i = 0; i < 3; ++i)
        tallest = std::max(tallest, TreeLevel(m_settings->GetGameFlg(GameFlag::Tree1Position + i)));
    return kLevelRise * static_cast<float>(tallest) - 32;
}

void GameMainLayerRoomNode2::UpdateViewRect(Rect& target, int id)
{
    if (!IsTreeId(id))
        return;
    // The view is remembered without its lift, and only while none is stored. Later targets are
    // replaced by it, so going from tree to tree keeps one view that differs only in height.
    if (m_treeViewRect == Rect())
        m_treeViewRect = target;
    target = m_treeViewRect;
    target.origin.y -= TreeLift();
}

void GameMainLayerRoomNode2::Tap(int id)
{
    if (IsTreeId(id))
        TapTree(id);
}

void GameMainLayerRoomNode2::TapTree(int id)
{
    // Once solved, the trees are fixed and item 12 can no longer be placed.
    if (m_settings->GetGameFlg(GameFlag::TreePuzzle) > 0)
        return;
    if (m_settings->GetGameFlg(GameFlag::TreeItem) == kItem12Carried
        && m_delegate->GameMainLayerRoomNodeDelegateIsEquipItem(GameItem::TreeItem)) {
        // The tree ids are 3, 4 and 5, so id - 1 gives the 2, 3 or 4 that names the tree in flag
        // 12. The tap that places the item does not also change the tree.
        m_settings->SetGameFlg(GameFlag::TreeItem, id - 1);
        m_delegate->GameMainLayerRoomNodeDelegateDeleteItem(GameItem::TreeItem);
        if (m_item12Sprite)
            m_item12Sprite->setVisible(true);
        GameSound::Play(GameSound::Place);
        UpdateTreeHeight();
        return;
    }

    int flag = GameFlag::Tree1Position + (id - TapTree1);
    int position = m_settings->GetGameFlg(flag);
    // After position 7 the tree starts over at 0, which continues the fall from level 1 to level
    // 0.
    m_settings->SetGameFlg(flag, position >= 7 ? 0 : position + 1);
    GameSound::Play(GameSound::Swoosh);
    UpdateTreeHeight();

    if (m_treeViewRect == Rect())
        m_treeViewRect = m_viewRect;
    // Counted from the stored view and not the current one, so lifts do not add up: a tallest tree
    // going from level 3 to 4 moves the lift from 16 to 32, not to 48.
    Rect lifted = m_treeViewRect;
    lifted.origin.y -= TreeLift();
    SetViewRect(lifted, 0, true);
}

bool GameMainLayerRoomNode2::TouchBeganStateZoomMode(engine::Touch* touch)
{
    Vec2 areaPoint = touch->getLocationInView();
    areaPoint.y -= 64;
    // The hit test below works in sprite coordinates, so the touch has to be converted step by
    // step before it can be compared with the item.
    Vec2 point = ConvertPositionToSpritePos(ConvertPositionToBaseScale(areaPoint));
    // Visibility is tested first, as the sprite exists and has a place even while item 12 is on no
    // tree. After the solution the item stays where it is.
    if (!m_item12Sprite || !m_item12Sprite->isVisible() || !MyAPI::IsHit(m_item12Sprite, point, kItem12Margin)
        || m_settings->GetGameFlg(GameFlag::TreePuzzle) > 0)
        return false;
    GameSound::Play(GameSound::Swoosh);
    RoomNodeZoomEventDelegateGetItem(GameItem::TreeItem);
    // Back to the carried state, so the item can be equipped again and placed on another tree.
    m_settings->SetGameFlg(GameFlag::TreeItem, kItem12Carried);
    m_item12Sprite->setVisible(false);
    return true;
}

void GameMainLayerRoomNode2::ZoomEvent(int id)
{
    switch (id) {
    case ZoomEventLeftEye:
    case ZoomEventRightEye:
        TapEye(id);
        break;
    case ZoomEventGachaMachine:
        // The machine opens no close-up while the cat still sits in front of it;
        // IsEnableClickEvent applies the same flag to the hotspot.
        if (m_settings->GetGameFlg(GameFlag::TreePuzzle) == 1) {
            GameSound::Play(GameSound::Swoosh);
            m_zoomEvent = RoomNodeZoomEventGachaMachine::create(this);
        }
        break;
    case ZoomEventColorBox:
        m_zoomEvent = RoomNodeZoomEventColorBox::create(this);
        break;
    default:
        break;
    }
}

void GameMainLayerRoomNode2::TapEye(int id)
{
    // Set for each eye tap, including those that do nothing because item 8 has not been given or
    // the order is already found.
    m_inputPause = kEyePause;
    bool left = id == ZoomEventLeftEye;
    engine::Sprite* eye = left ? m_leftEyeSprite : m_rightEyeSprite;
    int eyes = m_settings->GetGameFlg(GameFlag::CatEyes);
    if (eyes == 2) {
        // The eyes' hotspots share an edge: a touch there is one eye tap, not two.
        m_tapTaken = true;
        GameSound::Play(GameSound::Blink);
        if (eye) {
            // The check hangs at the end of the blink, so it runs half a second later and already
            // sees the tap stored below.
            eye->runAction(engine::Sequence::create(ChangePicture(this, left ? kLeftEyeClosed : kRightEyeClosed),
                engine::DelayTime::create(kBlinkTime), ChangePicture(this, left ? kLeftEyeOpen : kRightEyeOpen),
                engine::CallFunc::create(this, &GameMainLayerRoomNode2::TapCatEnd)));
        }
        m_eyeTaps.push_back(left ? EyeLeft : EyeRight);
        // A sliding window: after left, left, right, right, left, right, left the first tap drops
        // out and the remaining six match the answer.
        if (m_eyeTaps.size() > kEyeTapsKept)
            m_eyeTaps.erase(m_eyeTaps.begin());
    } else if (eyes == 1 && m_delegate->GameMainLayerRoomNodeDelegateIsEquipItem(GameItem::CatGift)) {
        // Giving item 8 uses up this tap; it is not recorded as the first of the order.
        m_tapTaken = true;
        GameSound::Play(GameSound::Clunk);
        m_settings->SetGameFlg(GameFlag::CatEyes, 2);
        m_delegate->GameMainLayerRoomNodeDelegateDeleteItem(GameItem::CatGift);
        for (engine::Sprite* sprite : { m_leftEyeSprite, m_rightEyeSprite }) {
            if (sprite)
                sprite->setVisible(true);
        }
    }
}

void GameMainLayerRoomNode2::ChangeTextureRect(engine::Node* node, void* data)
{
    auto* rect = static_cast<Rect*>(data);
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        sprite->setTextureRect(*rect);
    // The rectangle is owned here and freed even if the node turns out not to be a sprite.
    delete rect;
}

void GameMainLayerRoomNode2::TapCatEnd()
{
    // Both ends are passed, so the lengths must agree too: fewer than six taps never match.
    if (!std::equal(m_eyeTaps.begin(), m_eyeTaps.end(), std::begin(kEyeAnswer), std::end(kEyeAnswer)))
        return;
    m_settings->SetGameFlg(GameFlag::CatEyes, 3);
    m_settings->SetGameFlg(GameFlag::CatItem, 1);

    ClickEventRow pickUp = kItem9PickUp.info;
    // The eyes can be solved before or after the trees, so the row is shifted by wherever the cat
    // sits now.
    MoveWithCat(pickUp.hitRect, pickUp.zoomRect, CatOffset(m_settings));
    AddClickEvent(pickUp);

    if (m_item9Sprite) {
        // Made visible but transparent, so the item appears together with its sound after 0.25 s.
        m_item9Sprite->setOpacity(0);
        m_item9Sprite->setVisible(true);
        engine::Sprite* item = m_item9Sprite;
        m_item9Sprite->runAction(engine::Sequence::create(RoomSound::Delayed(this, kItem9AppearsAfter, GameSound::Swoosh),
            engine::CallFunc::create([item] { item->setOpacity(255); })));
    }
    m_eyeTaps.clear();
}

void GameMainLayerRoomNode2::GetItemProc(int id)
{
    if (id != GameItem::CatItem)
        return;
    if (m_item9Sprite)
        m_item9Sprite->setVisible(false);
    // From 2 on, a rebuilt wall neither shows item 9 nor registers its hotspot.
    m_settings->SetGameFlg(GameFlag::CatItem, 2);
}

bool GameMainLayerRoomNode2::IsEnableClickEvent(int id)
{
    if (id == ZoomEventGachaMachine)
        return m_settings->GetGameFlg(GameFlag::TreePuzzle) > 0;
    return true;
}

bool GameMainLayerRoomNode2::IsBackRefused() const
{
    // Back clears its stored state on this answer before the base has decided, so it must agree
    // with the base's own refusal. The last test counts on the states of the tree sequence being
    // numbered above StateZoomEvent.
    return numberOfRunningActions() > 0 || (m_zoomEvent && m_zoomEvent->numberOfRunningActions() > 0)
        || m_inputPause > 0 || m_state > StateZoomEvent;
}

bool GameMainLayerRoomNode2::Back()
{
    // A refused Back keeps them: forgetting the trees' view while still showing it would lift the
    // next tree tap from the already lifted view.
    if (!IsBackRefused()) {
        m_eyeTaps.clear();
        m_treeViewRect = Rect();
    }
    // Coins may have been inserted in the gacha machine's close-up that is being left, so the
    // marks are brought up to date.
    UpdateCoinCount();
    return GameMainLayerRoomNodeBase::Back();
}

void GameMainLayerRoomNode2::tick(float dt)
{
    switch (m_state) {
    case StateInitCorrectTree:
        tickStateInitCorrectTree(dt);
        break;
    case StateCorrectTree:
        tickStateCorrectTree(dt);
        break;
    default:
        break;
    }
    // Runs in every state, after the sequence's step; when the last step sets StateIdle, the base
    // already works with that in the same tick.
    GameMainLayerRoomNodeBase::tick(dt);
}

void GameMainLayerRoomNode2::tickStateInitCorrectTree(float)
{
    // Rewinds the step counter, so the sequence starts at its first step on the next tick.
    m_correctTreeStep = 0;
    m_state = StateCorrectTree;
}

// Even steps act and set the wait; odd steps count it down and move on once it has run out.
//   0 -                                 0.5 s
//   2 "se01", zoom out to the wall      0.45 s
//   4 "se07", the cat walks left        0.5 s
//   6 "se04", the cat's hotspots and item 9 follow; back to Idle
void GameMainLayerRoomNode2::tickStateCorrectTree(float dt)
{
    if (WallParts::WaitStep(m_correctTreeStep, m_correctTreeWait, dt))
        return;
    switch (m_correctTreeStep) {
    case 0:
        m_correctTreeWait = 0.5f;
        break;
    case 2:
        GameSound::Play(GameSound::Swoosh);
        SetViewRect(kWholeWall, kZoomOutTime, false);
        // Waits exactly as long as the zoom-out, so the cat sets off when the whole wall is in
        // view.
        m_correctTreeWait = kZoomOutTime;
        break;
    case 4:
        GameSound::Play(GameSound::Slide);
        for (engine::Sprite* sprite : { m_catBodySprite, m_catHeadSprite, m_leftEyeSprite, m_rightEyeSprite }) {
            if (sprite)
                sprite->runAction(engine::MoveBy::create(kCatMoveTime, { kCatMove, 0 }));
        }
        m_correctTreeWait = kCatMoveTime;
        break;
    case 6:
        GameSound::Play(GameSound::Chime);
        // The registered hotspots were placed for the unmoved cat, so they are shifted in place
        // here, once. A wall built later gets the same shift from CatOffset in Init.
        for (ClickEventInfo* info : m_clickEvents) {
            if (IsCatHotspot(info->m_id))
                MoveWithCat(info->m_hitRect, info->m_zoomRect, kCatMove);
        }
        if (m_item9Sprite)
            m_item9Sprite->setPosition(m_item9Sprite->getPosition() + Vec2 { kCatMove, 0 });
        // The sequence has set the view to the whole wall itself, so there is no earlier zoom left
        // to step back to.
        m_zoomHistory.clear();
        m_delegate->GameMainLayerRoomNodeDelegateEventProc(this, 0);
        m_state = StateIdle;
        // Leaves without counting the step on; the state is idle again and
        // tickStateInitCorrectTree would reset the counter.
        return;
    default:
        return;
    }
    ++m_correctTreeStep;
}
