#pragma once

#include "app/NodeTouch.h"
#include "app/TextureUpdateWrapper.h"

class CCSpriteUnRetina;
class ReviewRequestWindowDelegate;
namespace engine {
class Sprite;
class SpriteBatchNode;
}

// The pop-up that asks the player to rate the game: it slides up over a darkening screen; its
// large button opens the store's review page, its small one closes it. Either way it tells its
// owner and removes itself. The owner hands it every touch while it is open.
class ReviewRequestWindow : public NodeTouch, public TextureUpdateWrapper {
public:
    static ReviewRequestWindow* create(ReviewRequestWindowDelegate* delegate);

    // Presses a button under the followed finger. The tap areas stay where the window comes to
    // rest, so the buttons work while it is still sliding in.
    void TouchesBegan(engine::TouchList const& touches);
    // Acts when the finger is lifted on the button it pressed; otherwise releases it.
    void TouchesEnded(engine::TouchList const& touches);

    engine::SpriteBatchNode* m_batchNode { nullptr };
    CCSpriteUnRetina* m_closeHighlight { nullptr };
    CCSpriteUnRetina* m_reviewHighlight { nullptr };
    engine::Sprite* m_pushSprite { nullptr };
    ReviewRequestWindowDelegate* m_delegate { nullptr };

private:
    void Init();
    bool IsOn(engine::Sprite const* highlight, engine::Touch const* touch) const;
    void Finish(int result);
};
