#pragma once

// What the game UI overlay reports to the game screen: numbered key presses. Keys 1 to 3 are the
// key bar (turn left, back, turn right), 4 to 7 the item panel's menu buttons (share, options,
// review request, back to the title).
class GameMainLayerUINodeDelegate {
public:
    virtual ~GameMainLayerUINodeDelegate() = default;

    virtual void GameMainLayerUINodeDelegatePushKey(int key) = 0;
};
