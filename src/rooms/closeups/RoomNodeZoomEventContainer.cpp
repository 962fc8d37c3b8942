#include "rooms/closeups/RoomNodeZoomEventContainer.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "engine/actions/Actions.h"
#include "app/CCSpriteUnRetina.h"
#include "rooms/GameFlag.h"
#include "rooms/closeups/KindRows.h"
#include "rooms/closeups/RoomNodeZoomEventDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"

#include <algorithm>

using engine::Rect;
using engine::Vec2;
using Kind = RoomNodeZoomEventContainer::Kind;

namespace {

enum class Entrance {
    // The content grows from 0.8 to its size.
    GrowIn,
    // The content comes down 16 points into its place.
    SlideIn,
    // The picture, above the veil, grows from scale 2 to 4 by itself.
    PictureGrows,
};

// What records that the offered item was taken.
enum class Record {
    // Offered while the flag is 0 or below; taking it sets the flag to 1.
    FlagAtMostZero,
    // Offered while the flag is exactly 0; taking it sets the flag to 1.
    FlagZero,
    // Offered while the item is not carried; carrying it is the record.
    Carried,
};

enum class Picture { Kept, NotKept };
enum class CloseArea { None, DrawerFront };
// Whether the back key stays off until the veil is in, as the base does, or is switched back on
// at once, so the view can be left during its entrance.
enum class BackKey { OffDuringEntrance, Usable };

struct OfferedItem {
    int item;
    Record record;
    int flag;
    Rect picture;
    float scale;
    Vec2 at;
    Rect spot;
};

constexpr int kNoSound = -1;
constexpr OfferedItem kNoItem { 0, Record::Carried, 0, {}, 0, {}, {} };

struct ContainerRow {
    Kind kind;
    Rect picture;
    float scale;
    Picture kept;
    Entrance entrance;
    OfferedItem offered;
    CloseArea closeArea;
    int showSound;
    int closeSound;
    BackKey backKey;
};


// kind, picture (atlas, scale, kept), entrance, item offered (item, record, flag, picture, scale,
// content position, spot), close area, sound on show / on close, back key during the entrance
constexpr ContainerRow kRows[] {
    { Kind::GarbageCan, atlas::rect("closeup.garbageCan"), 8, Picture::NotKept, Entrance::GrowIn,
        { GameItem::GarbageCanItem, Record::FlagAtMostZero, GameFlag::GarbageCanItem, atlas::rect("closeup.item1InCan"), 4, { 0, 0 }, { 128, 106, 64, 24 } },
        CloseArea::None, kNoSound, GameSound::Swoosh, BackKey::OffDuringEntrance },
    { Kind::Book, atlas::rect("closeup.book"), 2, Picture::Kept, Entrance::PictureGrows, kNoItem, CloseArea::None, kNoSound, GameSound::Swoosh, BackKey::OffDuringEntrance },
    { Kind::ColorBox, atlas::rect("closeup.colourBox"), 4, Picture::NotKept, Entrance::SlideIn, kNoItem, CloseArea::DrawerFront,
        GameSound::Slide, GameSound::Slide, BackKey::OffDuringEntrance },
    { Kind::Drawer1, atlas::rect("closeup.drawer1"), 4, Picture::Kept, Entrance::SlideIn,
        { GameItem::CoverTool, Record::FlagAtMostZero, GameFlag::PanelCover, atlas::rect("icon.item7"), 5, { 0, 12 }, { 120, 88, 80, 48 } },
        CloseArea::DrawerFront, GameSound::Slide, GameSound::Slide, BackKey::OffDuringEntrance },
    { Kind::Drawer2, atlas::rect("closeup.drawer"), 4, Picture::Kept, Entrance::SlideIn,
        { GameItem::Drawer2Item, Record::Carried, 0, atlas::rect("closeup.item10InDrawer"), 4, { 0, 12 }, { 128, 84, 64, 60 } },
        CloseArea::DrawerFront, GameSound::Slide, GameSound::Slide, BackKey::OffDuringEntrance },
    { Kind::Drawer3, atlas::rect("closeup.drawer"), 4, Picture::Kept, Entrance::SlideIn, kNoItem, CloseArea::DrawerFront,
        GameSound::Slide, GameSound::Slide, BackKey::OffDuringEntrance },
    { Kind::Drawer4, atlas::rect("closeup.drawer"), 4, Picture::Kept, Entrance::SlideIn,
        { GameItem::CatGift, Record::FlagZero, GameFlag::CatEyes, atlas::rect("closeup.item8InDrawer"), 4, { 0, 12 }, { 132, 76, 56, 72 } },
        CloseArea::DrawerFront, GameSound::Slide, GameSound::Slide, BackKey::OffDuringEntrance },
    { Kind::Drawer6, atlas::rect("closeup.drawer6"), 4, Picture::Kept, Entrance::SlideIn,
        { GameItem::TreeItem, Record::FlagAtMostZero, GameFlag::TreeItem, atlas::rect("closeup.item12InDrawer"), 4, { 0, 13 }, { 128, 106, 64, 24 } },
        CloseArea::DrawerFront, GameSound::Slide, GameSound::Slide, BackKey::Usable },
};

static_assert(RowsInKindOrder(kRows), "one row per kind, in the order of the kinds");

ContainerRow const& RowOf(Kind kind) { return kRows[static_cast<size_t>(kind)]; }

// The drawer front, where a tap closes the view; edges included, not reaching further down.
constexpr Rect kDrawerFront { 144, 174, 32, 24 };
constexpr int kBackKey = 2;

// The book stands lower than the other close-ups: at the screen point (160, 200).
constexpr Vec2 kBookAt { 160, 200 };
constexpr float kBookEndScale = 4;
constexpr float kEntranceDuration = 0.2f;

}

bool RoomNodeZoomEventContainer::IsItemOffered() const
{
    OfferedItem const& offered = RowOf(m_kind).offered;
    if (offered.item == 0)
        return false;
    switch (offered.record) {
    case Record::FlagAtMostZero:
        return Flag(offered.flag) <= 0;
    case Record::FlagZero:
        return Flag(offered.flag) == 0;
    case Record::Carried:
        return !CSettings::sharedSettings()->IsGetItem(offered.item);
    }
    return false;
}

void RoomNodeZoomEventContainer::tickStateInitShow(float dt)
{
    if (m_showDelay > 0) {
        m_showDelay = std::max(m_showDelay - dt, 0.0f);
        return;
    }
    RoomNodeZoomEventBase::tickStateInitShow(dt);
    ContainerRow const& row = RowOf(m_kind);
    if (row.backKey == BackKey::Usable)
        m_delegate->RoomNodeZoomEventDelegateSetEnableKey(kBackKey, true);
    if (row.showSound != kNoSound)
        GameSound::Play(row.showSound);
    AddPicture();
    if (IsItemOffered()) {
        OfferedItem const& offered = row.offered;
        m_itemSprite = AddContentSprite(offered.picture, offered.at, offered.scale);
        AddItemEvent(offered.item, offered.spot);
    }
    switch (row.entrance) {
    case Entrance::GrowIn:
        GrowIn(0.8f, 1);
        break;
    case Entrance::SlideIn:
        SlideIn();
        break;
    case Entrance::PictureGrows:
        break;
    }
}

void RoomNodeZoomEventContainer::AddPicture()
{
    ContainerRow const& row = RowOf(m_kind);
    if (row.entrance != Entrance::PictureGrows) {
        engine::Sprite* picture = AddContentSprite(row.picture, { 0, 0 }, row.scale);
        if (row.kept == Picture::Kept)
            m_pictureSprite = picture;
        return;
    }
    // Above the veil, on the back batch, so it grows over the wall area by itself.
    if (!m_backBatch)
        return;
    auto* picture = CCSpriteUnRetina::createWithTexture(m_backBatch->getTexture(), row.picture);
    picture->setScale(row.scale);
    picture->setPosition(engine::Director::shared().convertToGL(kBookAt));
    m_backBatch->addChild(picture, 0);
    AddFadeSprite(picture);
    picture->runAction(engine::EaseOut::create(engine::ScaleTo::create(kEntranceDuration, kBookEndScale), 2));
    m_pictureSprite = picture;
}

void RoomNodeZoomEventContainer::TouchBeganStateIdle(engine::Touch* touch)
{
    if (RowOf(m_kind).closeArea == CloseArea::DrawerFront)
        PushBackKeyOnTapIn(kDrawerFront, touch);
    RoomNodeZoomEventBase::TouchBeganStateIdle(touch);
}

void RoomNodeZoomEventContainer::GetItemProc(int item)
{
    OfferedItem const& offered = RowOf(m_kind).offered;
    if (offered.item == 0 || item != offered.item)
        return;
    HideItemSprite(m_itemSprite);
    if (offered.record != Record::Carried)
        SetFlag(offered.flag, 1);
}

void RoomNodeZoomEventContainer::tickStateInitDestroy(float dt)
{
    // A view closed before its entrance (Back during its delay) showed nothing and stays silent.
    if (!m_fadeSprites.empty())
        GameSound::Play(RowOf(m_kind).closeSound);
    m_pictureSprite = nullptr;
    RoomNodeZoomEventBase::tickStateInitDestroy(dt);
}
