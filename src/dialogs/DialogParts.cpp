/*
 * Builds the sprites and labels that the dialogs share, and plays their button sound. Both
 * builders give null when the engine object cannot be made, so callers test the result, and adding
 * the node to a parent is left to the caller.
 */
#include "dialogs/DialogParts.h"

#include "app/CCSpriteUnRetina.h"
#include "app/GameSound.h"
#include "app/TextureUpdateWrapper.h"
#include "engine/label/LabelBMFont.h"
#include "platform/MyAPI.h"
#include "engine/scene/Director.h"

namespace DialogParts {

CCSpriteUnRetina* CreateSprite(engine::Texture* texture, SpriteRow const& row)
{
    CCSpriteUnRetina* sprite = CCSpriteUnRetina::createWithTexture(texture, row.atlasRect);
    if (!sprite)
        return nullptr;
    sprite->setScale(row.scale.x, row.scale.y);
    sprite->setPosition(row.position);
    sprite->setOpacity(row.opacity);
    sprite->setVisible(row.visible);
    return sprite;
}

engine::LabelBMFont* CreateTextLabel(std::string const& text, TextureUpdateWrapper& owner, char const* font)
{
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, font, engine::TextAlignment::Left);
    if (!label)
        return nullptr;
    label->setColor({ 255, 255, 255 });
    // With a content scale of 2 the label is scaled by 4, so a font pixel still covers 2 points.
    label->setScale(2 * engine::Director::shared().getContentScaleFactor());
    if (engine::Texture* texture = label->getTexture())
        owner.AddUpdateNeedTexture(texture);
    return label;
}

void PlayButtonSound()
{
    GameSound::Play(GameSound::Click);
}

}
