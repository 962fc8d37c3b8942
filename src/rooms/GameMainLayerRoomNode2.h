#pragma once

#include "game/GameMainLayerRoomNodeBase.h"

#include <array>
#include <vector>

namespace engine {
class Sprite;
}

// Wall 2: three potted trees whose heights change with each tap, a cat sitting in front of the
// gacha machine, the machine's three coin marks, and the way into the colour box and the machine.
// Item 12 on the middle tree with the trees at levels 2, 4 and 3 moves the cat aside; item 8
// opens the cat's eyes, and the eyes tapped left, right, right, left, right, left show item 9.
//
// Once the tree puzzle is solved the cat sits 48 points further left: a wall built afterwards
// places the cat's sprites and hotspots there from the start.
//
// State              | a tick does                                      | left by
// 0..3               | the base's                                       | the trees solved -> 4
// 4 InitCorrectTree  | step 0 of the solving sequence                   | -> 5 at once
// 5 CorrectTree      | one solving step: even steps act, odd steps wait | last step -> 0 Idle
// The base's tick (input pause, open close-up) runs after the wall's own in every state.
class GameMainLayerRoomNode2 : public GameMainLayerRoomNodeBase {
public:
    enum State {
        StateInitCorrectTree = 4,
        StateCorrectTree = 5,
    };
    // Ids of the tap hotspots: the trees from left to right.
    enum TapId {
        TapTree1 = 3,
        TapTree2 = 4,
        TapTree3 = 5,
    };
    // Ids of the close-up hotspots; the eyes open no view.
    enum ZoomEventId {
        ZoomEventLeftEye = 1,
        ZoomEventRightEye = 2,
        ZoomEventGachaMachine = 6,
        ZoomEventColorBox = 8,
    };
    // What `m_eyeTaps` records.
    enum EyeTap {
        EyeLeft = 0,
        EyeRight = 1,
    };

    static GameMainLayerRoomNode2* create(GameMainLayerRoomNodeDelegate* delegate);

    // Forgets the eye taps and the trees' unlifted view, and refreshes the coin marks, before
    // stepping back. A Back the wall refuses (during an animation or the input pause) leaves them.
    bool Back() override;
    void tick(float dt) override;
    void Init() override;
    // Takes item 12 back off its tree while the tree puzzle is unsolved.
    bool TouchBeganStateZoomMode(engine::Touch* touch) override;
    void Tap(int id) override;
    void ZoomEvent(int id) override;
    void GetItemProc(int id) override;
    // Lifts a zoom into the trees so that the tallest tree fits.
    void UpdateViewRect(engine::Rect& target, int id) override;
    // The gacha machine is reachable only once the cat has moved.
    bool IsEnableClickEvent(int id) override;

    // The trees' heights and item 12 on its tree follow game flags 16 to 18 and 12; solving the
    // puzzle here sets game flag 15 and starts the solving sequence.
    void UpdateTreeHeight();
    // Lights coin mark i exactly when more than i coins are in the gacha machine.
    void UpdateCoinCount();
    void tickStateInitCorrectTree(float dt);
    void tickStateCorrectTree(float dt);
    // Target of a delayed call: gives `node` the atlas rectangle *data (an engine::Rect) and frees it.
    void ChangeTextureRect(engine::Node* node, void* data);
    // Called as each eye opens again: the right six taps show item 9 on the cat.
    void TapCatEnd();

    // A tree position (game flags 16 to 18, 0..7) to its level: 0, 1, 2, 3, 4, 3, 2, 1.
    static int TreeLevel(int position);

    engine::Sprite* m_catBodySprite { nullptr };
    engine::Sprite* m_catHeadSprite { nullptr };
    engine::Sprite* m_leftEyeSprite { nullptr };
    engine::Sprite* m_rightEyeSprite { nullptr };
    engine::Sprite* m_item9Sprite { nullptr };
    engine::Sprite* m_item12Sprite { nullptr };
    std::array<engine::Sprite*, 3> m_treeSprites {};
    std::array<engine::Sprite*, 3> m_coinDots {};
    // The last eye taps, oldest first; at most six.
    std::vector<int> m_eyeTaps;
    // The tree view before the trees lifted it; the zero rectangle when unset.
    engine::Rect m_treeViewRect;
    int m_correctTreeStep { 0 };
    float m_correctTreeWait { 0 };

private:
    using GameMainLayerRoomNodeBase::GameMainLayerRoomNodeBase;
    engine::Sprite* AddSprite(engine::Rect const& atlasRect, engine::Vec2 const& wallPoint, float scale = 2);
    // How far the trees lift a view of them: 16 points a level above 2 of the tallest tree.
    float TreeLift() const;
    void TapTree(int id);
    void TapEye(int id);
    bool IsBackRefused() const;
};
