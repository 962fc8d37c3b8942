#pragma once

#include "app/LayerBase.h"

class CCSpriteUnRetina;
namespace engine {
class Scene;
class Sprite;
class SpriteBatchNode;
}

// The options screen: the sound switch (effects and music together), the choice of text language,
// the privacy policy link and the back button. Leaving saves when anything was changed here, then
// returns to the game (popped) or to a new title scene.
class OptionLayer : public LayerBase {
public:
    static engine::Scene* scene(bool fromGame);
    static OptionLayer* create(bool fromGame);

    void ccTouchesBegan(engine::TouchList const& touches) override;
    void ccTouchesEnded(engine::TouchList const& touches) override;

    // The privacy policy page on the maker's site.
    static std::string PrivacyPolicyURL();

    engine::SpriteBatchNode* m_batchNode { nullptr };
    CCSpriteUnRetina* m_backHighlight { nullptr };
    CCSpriteUnRetina* m_langMark0 { nullptr };
    CCSpriteUnRetina* m_langMark1 { nullptr };
    CCSpriteUnRetina* m_soundMark { nullptr };
    engine::Sprite* m_pushSprite { nullptr };
    bool m_changed { false };
    bool m_fromGame { false };

private:
    void Init();
    bool IsOn(engine::Sprite const* sprite, engine::TouchList const& touches) const;
    void Leave();
    void ShowLanguageMarks();
};
