/*
 * Builds a grid of toggle sprites whose visibility is itself their on or off state, so no separate
 * pattern is stored. A tap flips the button it hits and compares the visible set with the answer;
 * a match leaves the idle state, and the end of the wait that follows reports event 0 to the
 * delegate. The game flags choose the box picture and decide whether the buttons can be used.
 */
#include "rooms/closeups/RoomNodeZoomEventBankBox.h"

#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "platform/MyAPI.h"
#include "rooms/GameFlag.h"
#include "rooms/closeups/RoomNodeZoomEventDelegate.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr Rect kButtonRect = atlas::rect("bank.button");
constexpr Rect kButtonMargin { 0, -16, 0, 16 };
constexpr int kButtonCount = 6;
// Buttons 0, 1 and 5 on: bit i stands for button i.
constexpr int kAnswerPattern = 35;
constexpr float kWaitBeforeClosing = 0.5f;


struct BoxPicture {
    Rect atlas;
    Vec2 position;
};
constexpr BoxPicture kBoxFront { atlas::rect("bank.buttonPanel"), { 0, -9 } };
constexpr BoxPicture kBoxFrontWithItem { atlas::rect("bank.buttonPanelCard"), { 0, -5 } };

}

bool RoomNodeZoomEventBankBox::ButtonsUsable()
{
    return Flag(GameFlag::CatItem) == 3 && Flag(GameFlag::CodePanelItem) == 2;
}

RoomNodeZoomEventBankBox::RoomNodeZoomEventBankBox(RoomNodeZoomEventDelegate* delegate)
    : RoomNodeZoomEventWaitBack(delegate, kWaitBeforeClosing)
{
}

RoomNodeZoomEventBankBox* RoomNodeZoomEventBankBox::create(RoomNodeZoomEventDelegate* delegate)
{
    return createView(new RoomNodeZoomEventBankBox(delegate));
}

void RoomNodeZoomEventBankBox::tickStateInitShow(float dt)
{
    RoomNodeZoomEventBase::tickStateInitShow(dt);
    BoxPicture const& box = Flag(GameFlag::CatItem) == 3 ? kBoxFrontWithItem : kBoxFront;
    m_boxSprite = AddContentSprite(box.atlas, box.position, 4);
    bool usable = ButtonsUsable();
    for (int i = 0; i < kButtonCount; ++i) {
        // Three columns and two rows, with y up: button 0 is at (-32, -21) in the lower row,
        // button 4 at (0, 11).
        Vec2 at { 32 * static_cast<float>(i % 3) - 32, 32 * static_cast<float>(i / 3) - 21 };
        engine::Sprite* button = AddContentSprite(kButtonRect, at, 4);
        if (!button)
            continue;
        // Usable buttons all start on, a pattern of 63, so turning off 2, 3 and 4 gives 35.
        button->setVisible(usable);
        m_buttons.emplace_back(button);
    }
    GrowIn(0.8f, 2);
}

bool RoomNodeZoomEventBankBox::IsCorrectButtonState() const
{
    int pattern = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isVisible())
            pattern |= 1 << i;
    return pattern == kAnswerPattern;
}

void RoomNodeZoomEventBankBox::TouchBeganStateIdle(engine::Touch* touch)
{
    Vec2 c = convertToNodeSub(WallAreaPoint(touch));
    if (ButtonsUsable()) {
        for (auto const& button : m_buttons) {
            if (!MyAPI::IsHit(button.get(), c, kButtonMargin))
                continue;
            button->setVisible(!button->isVisible());
            GameSound::Play(GameSound::Beep);
            // The flag is 1 once the prize shows and 2 once it is taken, so solving the panel
            // again cannot bring it back.
            if (Flag(GameFlag::BankBoxCoin) < 1 && IsCorrectButtonState())
                m_state = StateInitWaitBack;
        }
    }
    RoomNodeZoomEventBase::TouchBeganStateIdle(touch);
}

void RoomNodeZoomEventBankBox::tickStateWaitBackEnd()
{
    GameSound::Play(GameSound::Chime);
    // The bank box close-up answers by calling Back on this view, so closing is requested from
    // inside this call.
    m_delegate->RoomNodeZoomEventDelegateEventProc(this, 0);
}

void RoomNodeZoomEventBankBox::tickStateInitDestroy(float dt)
{
    m_boxSprite = nullptr;
    RoomNodeZoomEventBase::tickStateInitDestroy(dt);
}
