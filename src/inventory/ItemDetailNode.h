#pragma once

#include "app/TextureUpdateWrapper.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <vector>

namespace engine {
class Sprite;
class SpriteBatchNode;
class Touch;
}
class ItemDetailNodeDelegate;

// One carried item shown enlarged over the wall area, on a darkened backdrop inside a frame.
// A tap on the backdrop turns the item over like a card; the overlay's back key closes it.
// Its owner places it so that its coordinates are screen coordinates.
//
// State                | a tick does                           | left by
// 1 InitShow           | shows backdrop and frame, grows front | -> 2 at once
// 2 Show               | nothing                               | front grown after 0.2 s -> 0
// 0 Idle               | nothing; taps turn                    | tap -> 3, Destroy -> 9
// 3 InitShowReverse    | starts the turn to the back           | -> 4 at once
// 4 ShowReverseTurning | nothing                               | back widened after 0.2 s -> 5
// 5 ShowReverse        | nothing; taps turn                    | tap -> 6, Destroy -> 9
// 6 InitShowFront      | starts the turn to the front          | -> 7 at once
// 7 ShowFrontTurning   | nothing                               | front widened after 0.2 s -> 0
// 9 InitDestroy        | fades every sprite out                | -> 10 at once
// 10 Destroy           | nothing                               | last fade done after 0.2 s -> 11
// 11 WaitDelete        | nothing                               | removed by the owner
class ItemDetailNode : public engine::Node, public TextureUpdateWrapper {
public:
    enum State {
        StateIdle = 0,
        StateInitShow = 1,
        StateShow = 2,
        StateInitShowReverse = 3,
        StateShowReverseTurning = 4,
        StateShowReverse = 5,
        StateInitShowFront = 6,
        StateShowFrontTurning = 7,
        StateInitDestroy = 9,
        StateDestroy = 10,
        StateWaitDelete = 11,
    };

    // Without the fade-in the close-up is shown at once (it replaces another one).
    static ItemDetailNode* create(int itemId, ItemDetailNodeDelegate* delegate, bool fadeIn);
    ~ItemDetailNode() override;

    void TouchBegan(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch) { (void)touch; }
    void tick(float dt);
    // Only a picture at rest may be closed.
    bool IsEnableBack() const { return m_state == StateIdle || m_state == StateShowReverse; }
    // Starts closing.
    void Destroy() { m_state = StateInitDestroy; }
    // The fade-out has finished; the owner removes the node now.
    bool IsWaitDelete() const { return m_state == StateWaitDelete; }

    // The picture of one side of an item and its scale; a negative id means the item shown here.
    // `flipX`, when given, is set for a back that is the front mirrored.
    engine::Rect GetItemTextureRect(bool front, float& scaleX, float& scaleY, int id, bool* flipX) const;
    // The item's own sound, played as it turns.
    void PlayItemSound() const;

    // Hooks asked before a turn; true takes the tap and no turn happens.
    virtual bool TouchBeganStateIdleSub(engine::Touch* touch) { (void)touch; return false; }
    virtual bool TouchBeganStateShowReverseSub(engine::Touch* touch) { (void)touch; return false; }

    engine::SpriteBatchNode* m_batchNode { nullptr };
    engine::Sprite* m_backdrop { nullptr };
    engine::Sprite* m_frontSprite { nullptr };
    engine::Sprite* m_reverseSprite { nullptr };
    std::vector<engine::Ref<engine::Sprite>> m_sprites;
    int32_t m_itemId { 0 };
    int m_state { StateInitShow };
    bool m_fadeIn { false };
    ItemDetailNodeDelegate* m_delegate { nullptr };

protected:
    ItemDetailNode(int itemId, ItemDetailNodeDelegate* delegate, bool fadeIn);
    void Init();

private:
    void tickStateInitShow(float dt);
    void tickStateInitShowEnd();
    void tickStateInitShowReverse(float dt);
    void tickStateInitShowReverseEnd();
    void tickStateInitShowFront(float dt);
    void tickStateInitShowFrontEnd();
    // One side narrows to nothing, then the other widens into place and `end` runs.
    void Turn(bool toFront, void (ItemDetailNode::*end)());
    void tickStateInitDestroy(float dt);
    void tickStateInitDestroyEnd();
    void TouchBeganStateIdle(engine::Touch* touch);
    void TouchBeganStateShowReverse(engine::Touch* touch);

    bool IsOnBackdrop(engine::Touch* touch) const;
    engine::Sprite* AddSprite(engine::Rect const& atlasRect);
};
