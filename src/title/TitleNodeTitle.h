#pragma once

#include "dialogs/NewGameConfirmNodeDelegate.h"
#include "dialogs/ReviewRequestWindowDelegate.h"
#include "title/TitleNodeTitleBase.h"

class CCSpriteUnRetina;
class CSettings;
class MyIconAdNode;
class NewGameConfirmNode;
class ReviewRequestWindow;
namespace engine {
class SpriteBatchNode;
}

// The game's title page: the picture with new game and continue, the share, how-to, options and
// review buttons, the new-game confirmation, the review window and the house icon ad.
//
// Local state            each tick                                       what leaves it
// Idle                   nothing                                         a new-game press
// UpdateInfo             nothing                                         always, to Idle
// InitNewGameConfirm     scrolling off, opens the confirmation           always, to NewGameConfirm
// NewGameConfirm         ticks the confirmation                          its cancel
// InitNewGameConfirmEnd  closes it, scrolling on                         always, to Idle
class TitleNodeTitle : public TitleNodeTitleBase, public ReviewRequestWindowDelegate, public NewGameConfirmNodeDelegate {
public:
    enum LocalState {
        LocalStateIdle = 0,
        LocalStateUpdateInfo = 1,
        LocalStateInitNewGameConfirm = 2,
        LocalStateNewGameConfirm = 3,
        LocalStateInitNewGameConfirmEnd = 4,
    };
    enum PressedCode {
        CodeNone = 0,
        CodeReview = 2,
        CodeOptions = 5,
        CodeShare = 6,
        CodeHowto = 7,
    };

    // The caller runs `Init`, `InitTitleItems` and `setParentLayer`.
    static TitleNodeTitle* create();
    TitleNodeTitle();

    void InitButtons() override;
    void InitTitleItems() override;
    bool IsHitPlayButton(engine::TouchList const& touches) override;
    bool ToucheBeganStateIdle(engine::TouchList const& touches) override;
    bool ToucheEndedStateIdle(engine::TouchList const& touches) override;
    void ChangeToGameMainLayer() override;
    bool ToucheMoved(engine::TouchList const& touches) override;
    // A drag of the title screen has started: a small button pressed under it no longer acts.
    void SetPage(bool toRight) override;
    void ScrollStart() override;
    void UpdateInfo() override;
    void tick(float dt) override;

    void ReviewRequestWindowDelegateResult(int result) override;
    void NewGameConfirmNodeDelegatePushButton(int button) override;

    CSettings* m_settings { nullptr };
    engine::SpriteBatchNode* m_titleBatch { nullptr };
    CCSpriteUnRetina* m_newGameHighlight { nullptr };
    CCSpriteUnRetina* m_continueHighlight { nullptr };
    CCSpriteUnRetina* m_reviewHighlight { nullptr };
    CCSpriteUnRetina* m_optionHighlight { nullptr };
    CCSpriteUnRetina* m_shareHighlight { nullptr };
    int32_t m_localState { LocalStateIdle };
    int32_t m_pressedCode { CodeNone };
    float m_iconUpdateWait { 0 };
    ReviewRequestWindow* m_reviewWindow { nullptr };
    NewGameConfirmNode* m_newGameConfirm { nullptr };
    MyIconAdNode* m_iconAdNode { nullptr };

private:
    struct SmallButton {
        engine::Sprite* highlight;
        int code;
    };

    void HideHighlights();
    // The small button under the first touch, in the order the page tests them; CodeNone if none.
    SmallButton SmallButtonAt(engine::TouchList const& touches) const;
    void SetScrollEnabled(bool enable);
};
