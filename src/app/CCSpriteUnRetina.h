#pragma once

#include "engine/scene/Sprite.h"

#include <string>

// The pixel sprite: its texture rectangle is in pixels of the 1x atlas and its scale in screen points
// per atlas pixel, whatever content scale factor the engine runs at. An atlas rectangle 160 pixels
// wide at scale 2 is 320 points wide, the full design width, at content scale 1 and 2 alike.
class CCSpriteUnRetina : public engine::Sprite {
public:
    // None when the file cannot be loaded.
    static CCSpriteUnRetina* create(char const* file, engine::Rect const& r);
    static CCSpriteUnRetina* createWithTexture(engine::Texture* texture, engine::Rect const& r);

    void setScaleX(float scale) override;
    float getScaleX() const override;
    void setScaleY(float scale) override;
    float getScaleY() const override;
    void setScale(float scale) override;
    float getScale() const override;
    void setScale(float scaleX, float scaleY) override;
    void setTextureRect(engine::Rect const& r) override;
    bool initWithTexture(engine::Texture* texture, engine::Rect const& r) override;
    // The rectangle in atlas pixels, as it was given.
    engine::Rect getTextureRect() const;

    float m_contentScale { 1 };

private:
    engine::Rect toPoints(engine::Rect const& r) const;
};
