#pragma once

// How the new-game confirmation tells its owner (the title page) which button was chosen.
class NewGameConfirmNodeDelegate {
public:
    virtual ~NewGameConfirmNodeDelegate() = default;

    // 0: the left button, start a new game; 1: the right button, keep the saved game.
    virtual void NewGameConfirmNodeDelegatePushButton(int button) = 0;
};
