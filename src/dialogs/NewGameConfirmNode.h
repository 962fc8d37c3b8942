#pragma once

#include "app/TextureUpdateWrapper.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

class CCSpriteUnRetina;
class NewGameConfirmNodeDelegate;
namespace engine {
class SpriteBatchNode;
}

// The window that asks whether to start a new game over the saved one. Its owner adds it, ticks
// it, forwards the touches and acts on the answer; the node never removes itself.
//
// State      what a tick does                                   what leaves it
// InitShow   starts the dim fade and the window's growth        always, to Show
// Show       nothing; touches work from the first tick on       never
class NewGameConfirmNode : public engine::Node, public TextureUpdateWrapper {
public:
    enum State {
        StateInitShow = 1,
        StateShow = 2,
    };
    enum Button {
        ButtonLeft = 0,
        ButtonRight = 1,
    };

    static NewGameConfirmNode* create(NewGameConfirmNodeDelegate* delegate);

    void tick(float dt);
    // The first touch of the list is used.
    void TouchesBegan(engine::TouchList const& touches);
    // Reports a button only when the touch went down and up on the same one.
    void TouchesEnded(engine::TouchList const& touches);

    engine::SpriteBatchNode* m_batchNode { nullptr };
    CCSpriteUnRetina* m_dimSprite { nullptr };
    CCSpriteUnRetina* m_highlight { nullptr };
    engine::Node* m_window { nullptr };
    int m_state { 0 };
    NewGameConfirmNodeDelegate* m_delegate { nullptr };

private:
    void Init();
    void tickStateInitShow();
    void DrawTexts();
    // The button whose tap rectangle holds the touch, or -1.
    int ButtonAt(engine::Touch const* touch) const;
};
