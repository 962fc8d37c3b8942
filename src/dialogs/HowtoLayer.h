#pragma once

#include "app/LayerBase.h"

class CCSpriteUnRetina;
namespace engine {
class Scene;
class Sprite;
class SpriteBatchNode;
}

// The how-to-play screen: a picture with four localized text blocks and a back button in the top
// left corner. It is pushed over the title scene, and the back button pops it again.
class HowtoLayer : public LayerBase {
public:
    static engine::Scene* scene();
    static HowtoLayer* create();

    // Shows the localized text of `key`, centred on a view point, above the picture. An empty or
    // missing text gives an empty label.
    void DrawText(char const* key, engine::Vec2 const& position);

    void ccTouchesBegan(engine::TouchList const& touches) override;
    void ccTouchesEnded(engine::TouchList const& touches) override;

    engine::SpriteBatchNode* m_batchNode { nullptr };
    CCSpriteUnRetina* m_backHighlight { nullptr };
    // The highlight while a touch that began on it is down, or null.
    engine::Sprite* m_pushSprite { nullptr };

private:
    void Init();
    bool IsOnBackButton(engine::TouchList const& touches) const;
};
