#pragma once

#include "app/LayerBase.h"
#include "dialogs/ReviewRequestWindowDelegate.h"
#include "game/GameMainLayerRoomDelegate.h"
#include "inventory/GameMainLayerUINodeDelegate.h"

#include <string>

namespace engine {
class Scene;
class Touch;
class Sprite;
class SpriteBatchNode;
}
class GameMainLayerRoomNode;
class GameMainLayerUINode;
class MyIconAdNode;
class ReviewRequestWindow;

// The screen the game is played on: the room set in the upper part, the UI overlay with the keys
// and the item panel below it. It routes the one followed finger to them, turns the overlay's keys
// into actions, keeps the progress store and the inventory in step, and drives the banner rotation,
// the icon ads and the review request. A continued game opens with the stored items and wall.
//
// State               | touches        | each frame                      | left by
// 1 Game              | game handlers  | room set, then overlay          | the door's ending -> 2; key 7 -> 8
// 2 InitEnding        | ignored        | reset the ending step           | -> 3
// 3 Ending            | ignored        | the first ending screen         | -> 4
// 4 WaitTap           | ending 1       | nothing                         | a tap in the picture -> 5 or 8
// 5 InitEnding2       | ignored        | hide the banner and icon ads    | -> 6
// 6 Ending2           | ignored        | the second ending screen        | -> 7
// 7 WaitTap2          | ending 2       | nothing                         | back-to-title button -> 8
// 8 InitChangeToTitle | ignored        | save, fade to the title         | -> 9
// 9 Leaving           | ignored        | nothing                         | the scene is replaced
class GameMainLayer : public LayerBase,
                      public GameMainLayerUINodeDelegate,
                      public GameMainLayerRoomDelegate,
                      public ReviewRequestWindowDelegate {
public:
    enum State {
        StateGame = 1,
        StateInitEnding = 2,
        StateEnding = 3,
        StateWaitTap = 4,
        StateInitEnding2 = 5,
        StateEnding2 = 6,
        StateWaitTap2 = 7,
        StateInitChangeToTitle = 8,
        StateLeaving = 9,
    };
    enum Key {
        KeyTurnLeft = 1,
        KeyBack = 2,
        KeyTurnRight = 3,
        KeyShare = 4,
        KeyOptions = 5,
        KeyReview = 6,
        KeyTitle = 7,
    };

    // A new scene holding a new game screen; the caller runs it.
    static engine::Scene* scene();

    void Init();
    // Builds the room set and the overlay.
    void MakeGameScreen();
    // The share text: the one of play while the game runs, the one of an escape after an ending.
    void GetShareText(std::string& text);
    // One line of localized text, white on a black shadow 2 points higher, centred on the scene
    // point `p`.
    void DrawText(char const* key, engine::Vec2 p);

    void GameMainLayerUINodeDelegatePushKey(int key) override;
    void GameMainLayerRoomDelegateChangeState(int state) override;
    void GameMainLayerRoomDelegateGetItem(int item) override;
    void GameMainLayerRoomDelegateDeleteItem(int item) override;
    void GameMainLayerRoomDelegatePushKey(int key) override;
    virtual bool GameMainLayerRoomDelegateIsEquipItem(int item) override;
    void GameMainLayerRoomDelegateSetEnableKey(int key, bool enable) override;
    void GameMainLayerRoomDelegatePlayEnding() override;
    void ReviewRequestWindowDelegateResult(int result) override;

    // Saves the progress instead of the base's nothing.
    void applicationDidEnterBackground() override;
    void tick(float dt) override;
    void ccTouchesBegan(engine::TouchList const& touches) override;
    void ccTouchesMoved(engine::TouchList const& touches) override;
    // Touch-up and cancel alike.
    void ccTouchesEnded(engine::TouchList const& touches) override;

    engine::SpriteBatchNode* m_endingBatch { nullptr };
    engine::Sprite* m_shareButton { nullptr };
    engine::Sprite* m_reviewButton { nullptr };
    engine::Sprite* m_pressedButton { nullptr };
    engine::Sprite* m_titleButton { nullptr };
    GameMainLayerRoomNode* m_roomNode { nullptr };
    GameMainLayerUINode* m_uiNode { nullptr };
    int m_state { 0 };
    int m_endingStep { 0 };
    int m_iconAdViewId { 0 };
    float m_endingWait { 0 };
    float m_iconUpdateWait { 0 };
    float m_rotateAdTime { 0 };
    float m_rotateAdInterval { 0 };
    float m_iconShowWait { 0 };
    MyIconAdNode* m_iconAdNode { nullptr };
    ReviewRequestWindow* m_reviewWindow { nullptr };

private:
    void tickRotateAd(float dt);
    void tickStateGame(float dt);
    void tickStateInitEnding(float dt);
    void tickStateEnding(float dt);
    void tickStateInitEnding2(float dt);
    void tickStateEnding2(float dt);
    void tickStateInitChangeToTitle(float dt);
    void tickIconAds(float dt);

    // While the review window is open it takes every touch and these give null; otherwise the icon
    // ad sees the touches too, and the finger the screen follows is returned.
    engine::Touch* ScreenTouchBegan(engine::TouchList const& touches);
    engine::Touch* ScreenTouchEnded(engine::TouchList const& touches);
    void TouchesBeganStateGame(engine::TouchList const& touches);
    void TouchesEndedStateGame(engine::TouchList const& touches);
    // The ending screens' taps.
    void TouchesBeganStateWaitTap(engine::TouchList const& touches);
    void TouchesEndedStateWaitTap(engine::TouchList const& touches);
    void TouchesBeganStateWaitTap2(engine::TouchList const& touches);
    void TouchesEndedStateWaitTap2(engine::TouchList const& touches);
    // A new batch of the main atlas for the ending sprites, in place of none.
    void MakeEndingBatch();
    // Tints the pressed button white again and forgets it.
    void ReleasePressedButton();
    // The overlay first, then the room set unless an item close-up is open.
    void PassTouch(engine::Touch* touch, void (GameMainLayerUINode::*overlay)(engine::Touch*),
        void (GameMainLayerRoomNode::*room)(engine::Touch*));

    void OpenReviewWindow();
};
