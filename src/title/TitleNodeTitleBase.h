#pragma once

#include "title/TitleNodeAvatarDelegate.h"
#include "title/TitleNodeBase.h"

#include <string>

class TitleScrollLayerBase;
namespace engine {
class Sprite;
}

// The common title page: the page states, the link to the scrolling layer, the press and release
// of the play buttons and of the how-to button, and the banner steps after a how-to screen.
//
// Page state   each tick                                          touches
// Idle         nothing                                            handled
// CheckAvatar  first tick: the banner decision; after 0.5 s Idle   declined, no buttons
// HowtoShown   hides the host's banner, to BannerBack             taken, no action
// Unused       to BannerBack                                      declined
// BannerBack   shows the host's banner, to Idle                   taken, no action
class TitleNodeTitleBase : public TitleNodeBase, public TitleNodeAvatarDelegate {
public:
    enum PageState {
        PageStateIdle = 0,
        PageStateCheckAvatar = 1,
        PageStateHowtoShown = 2,
        PageStateUnused = 3,
        PageStateBannerBack = 4,
    };
    enum PressedItem {
        PressedNone = 0,
        PressedPlay = 1,
        PressedHowto = 4,
    };

    TitleNodeTitleBase();

    // The page base, the buttons, then the first page state; the page ticks itself from here on.
    void Init() override;
    virtual void InitTitleItems() = 0;
    virtual void setParentLayer(TitleScrollLayerBase* layer);
    virtual void InitButtons();
    // True when the first touch is on a play button, whose highlight it then shows.
    virtual bool IsHitPlayButton(engine::TouchList const& touches) = 0;
    virtual void BeforeBeginGameMainLayer();
    virtual void BeforeHowtoLayer();
    virtual bool ToucheBeganStateIdle(engine::TouchList const& touches);
    virtual bool ToucheMovedStateIdle(engine::TouchList const& touches);
    virtual bool ToucheEndedStateIdle(engine::TouchList const& touches);
    void CloseScreen(int screen) override;
    // The share text the title page posts.
    virtual void GetInitTweetText(std::string& text);
    // Leaves for the game screen; stays on the title while no game screen is registered.
    virtual void ChangeToGameMainLayer();

    // No banner during the first half second.
    bool IsEnableShowAd() override;
    void TouchCancel() override;
    bool ToucheBegan(engine::TouchList const& touches) override;
    bool ToucheMoved(engine::TouchList const& touches) override;
    bool ToucheEnded(engine::TouchList const& touches) override;
    void tick(float dt) override;

    int32_t m_pressedItem { PressedNone };
    int32_t m_pageState { PageStateIdle };
    float m_timer { 0 };
    float m_touchStartX { 0 };
    // On this page, the how-to highlight.
    engine::Sprite* m_howtoButton { nullptr };
    // Not owned.
    TitleScrollLayerBase* m_parentLayer { nullptr };

protected:
    // Replaces the title by a new game scene through a fade through black; false, and nothing
    // changes, while no game screen is registered.
    static bool OpenGameScene();
    static engine::Vec2 SceneLocation(engine::TouchList const& touches);
};
