#pragma once

#include "title/TitleScrollLayerBase.h"

// The game's ring of title pages; it draws the page arrows from the game's own atlas.
class TitleScrollLayer : public TitleScrollLayerBase {
public:
    // None when the layer cannot be built.
    static TitleScrollLayer* create();

    void MakeTriangleSprite() override;

    engine::SpriteBatchNode* m_arrowBatch { nullptr };
};
