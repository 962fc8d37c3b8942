#include "rooms/closeups/RoomNodeZoomEventPoster.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "rooms/GameFlag.h"
#include "rooms/closeups/KindRows.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Vec2;
using Kind = RoomNodeZoomEventPoster::Kind;

namespace {

enum class Mirrored { No, Yes };

struct PosterRow {
    Kind kind;
    // Where the zoomed wall shows the poster's centre, as a screen point.
    Vec2 contentAt;
    Rect picture;
    Mirrored mirrored;
    // The item behind it (0: none), offered while its flag is 0 or below.
    int item;
    int flag;
    Rect itemPicture;
    Vec2 itemAt;
    Rect itemSpot;
    // The poster's 64 x 64 points and 16 below them.
    Rect closeArea;
};

constexpr Rect kUpperPoster = atlas::rect("closeup.posterUpper");
constexpr Rect kUnderPoster = atlas::rect("closeup.posterUnder");

// kind, content node at screen point, picture (atlas, mirrored), item offered (item, flag,
// picture, content position, spot), close area
constexpr PosterRow kRows[] {
    { Kind::Upper, { 160, 124 }, kUpperPoster, Mirrored::No, GameItem::PosterCoin, GameFlag::UpperRightPosterCoin,
        atlas::rect("closeup.item3OnPoster"), { 12, 12 }, { 128, 32, 64, 64 }, { 128, 28, 64, 80 } },
    { Kind::Under, { 160, 236 }, kUnderPoster, Mirrored::No, GameItem::Drawer1Key, GameFlag::LowerRightPosterItem,
        atlas::rect("closeup.item2OnPoster"), { 14, -12 }, { 128, 144, 64, 64 }, { 128, 140, 64, 80 } },
    { Kind::UpperLeft, { 96, 124 }, kUpperPoster, Mirrored::Yes, 0, 0, {}, {}, {}, { 64, 28, 64, 80 } },
    { Kind::UnderLeft, { 96, 236 }, kUnderPoster, Mirrored::Yes, 0, 0, {}, {}, {}, { 64, 140, 64, 80 } },
};

static_assert(RowsInKindOrder(kRows), "one row per kind, in the order of the kinds");

PosterRow const& RowOf(Kind kind) { return kRows[static_cast<size_t>(kind)]; }

constexpr float kScale = 4;

}

void RoomNodeZoomEventPoster::tickStateInitShow(float)
{
    PosterRow const& row = RowOf(m_kind);
    m_contentNode->setPosition(engine::Director::shared().convertToGL(row.contentAt));
    if (engine::Sprite* picture = AddContentSprite(row.picture, { 0, 0 }, kScale))
        picture->setFlipX(row.mirrored == Mirrored::Yes);
    if (row.item != 0 && Flag(row.flag) <= 0) {
        m_itemSprite = AddContentSprite(row.itemPicture, row.itemAt, kScale);
        AddItemEvent(row.item, row.itemSpot);
    }
    m_state = StateIdle;
}

void RoomNodeZoomEventPoster::TouchBeganStateIdle(engine::Touch* touch)
{
    // Tested before the base takes the item, so the tap that takes it never closes the poster.
    if (m_itemEvents.empty())
        PushBackKeyOnTapIn(RowOf(m_kind).closeArea, touch);
    RoomNodeZoomEventBase::TouchBeganStateIdle(touch);
}

void RoomNodeZoomEventPoster::GetItemProc(int item)
{
    PosterRow const& row = RowOf(m_kind);
    if (row.item == 0 || item != row.item)
        return;
    HideItemSprite(m_itemSprite);
    SetFlag(row.flag, 1);
}

void RoomNodeZoomEventPoster::tickStateInitDestroy(float)
{
    GameSound::Play(GameSound::Rustle);
    m_state = StateWaitDelete;
}
