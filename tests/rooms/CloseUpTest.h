#pragma once

#include "app/CCSpriteUnRetina.h"
#include "rooms/WallTestStage.h"
#include "rooms/closeups/RoomNodeZoomEventBase.h"

namespace testing_support {

// The 1x atlas rectangle a pixel sprite shows.
inline engine::Rect atlasRect(engine::Sprite* sprite)
{
    return static_cast<CCSpriteUnRetina*>(sprite)->getTextureRect();
}

// Opens a close-up from a wall whose one hotspot covers the whole wall.
class CloseUpTest : public WallTest {
protected:
    // Taps the hotspot; the close-up's first tick runs in that frame. Nothing more is waited for.
    RoomNodeZoomEventBase* start(TestWall::Factory factory)
    {
        using Info = GameMainLayerRoomNodeBase::ClickEventInfo;
        m_wall = show(TestWall::create(&m_room, { { 0, { 0, 0, 320, 240 }, Info::KindZoomEvent, 1, {}, -1, true } }));
        m_wall->closeUps[1] = std::move(factory);
        tap(5, 70);
        return m_wall->m_zoomEvent.get();
    }
    // Opens it and waits for its entrance; the sounds so far are set aside.
    template<typename View>
    View* open(TestWall::Factory factory)
    {
        start(std::move(factory));
        step(0.25f);
        sounds();
        return dynamic_cast<View*>(m_wall->m_zoomEvent.get());
    }
    template<typename View>
    View* open()
    {
        return open<View>([](RoomNodeZoomEventDelegate* owner) { return View::create(owner); });
    }
    void tapAt(engine::Vec2 p, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            tap(p.x, p.y);
    }
    void carryAndSelect(int item)
    {
        CSettings::sharedSettings()->AddItem(item);
        m_room.selectedItem = item;
    }

    TestWall* m_wall { nullptr };
};

}
