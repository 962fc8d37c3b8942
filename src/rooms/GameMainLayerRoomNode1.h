#pragma once

#include "game/GameMainLayerRoomNodeBase.h"

namespace engine {
class Sprite;
}
class ValueSprite;

// Wall 1: the exit door, the code panel with its two readouts and lid, the cover screwed over the
// panel, and a corner to look at closely. The door opened with item 13 starts the ending.
//
// State         | a tick does                                      | left by
// 0..3          | the base's                                       | door tapped with item 13 -> 4
// 4 InitEnding  | ending step 0                                    | -> 5 at once
// 5 Ending      | one ending step: even steps act, odd steps wait  | never (the game screen takes over)
class GameMainLayerRoomNode1 : public GameMainLayerRoomNodeBase {
public:
    enum State {
        StateInitEnding = 4,
        StateEnding = 5,
    };
    enum TapId {
        TapCover = 1,
        TapDoor = 2,
    };
    enum ZoomEventId {
        ZoomEventPanel = 1,
    };

    static GameMainLayerRoomNode1* create(GameMainLayerRoomNodeDelegate* delegate);
    ~GameMainLayerRoomNode1() override;

    // Refreshes the readouts first, so the wall shows what the panel close-up changed.
    bool Back() override;
    void tick(float dt) override;
    void Init() override;
    void Tap(int id) override;
    void ZoomEvent(int id) override;

    // The readouts, the panel picture and the item mark follow the flags.
    void UpdatePanelValue();
    // From the door tap with the key on: the game screen keeps its keys and panel still meanwhile.
    bool IsStateEnding() const { return m_state == StateInitEnding || m_state == StateEnding; }
    void tickStateInitEnding(float dt);
    void tickStateEnding(float dt);

    engine::Sprite* m_coverFrameSprite { nullptr };
    engine::Sprite* m_coverSprite { nullptr };
    engine::Sprite* m_panelSprite { nullptr };
    engine::Sprite* m_doorSprite { nullptr };
    engine::Sprite* m_panelItemMark { nullptr };
    engine::Sprite* m_fadeSprite { nullptr };
    ValueSprite* m_leftDigits { nullptr };
    ValueSprite* m_rightDigits { nullptr };
    int m_endingStep { 0 };
    float m_endingWait { 0 };

private:
    using GameMainLayerRoomNodeBase::GameMainLayerRoomNodeBase;
    engine::Sprite* AddWallSprite(engine::Rect const& atlasRect, engine::Vec2 const& wallPoint, float scale);
    ValueSprite* CreateDigits(engine::Vec2 const& wallPoint);
    void TapCoverProc();
    void TapDoorProc();
};
