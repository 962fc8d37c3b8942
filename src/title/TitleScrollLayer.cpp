/*
 * Creates the game's scrolling layer and supplies its arrow sprites, which the base class's `Init`
 * requests through `MakeTriangleSprite` before it sets them in motion.
 */
#include "title/TitleScrollLayer.h"

#include "app/CCSpriteUnRetina.h"
#include "app/MainAtlasRegions.h"
#include "engine/scene/Sprite.h"

TitleScrollLayer* TitleScrollLayer::create()
{
    auto* layer = new TitleScrollLayer();
    layer->autorelease();
    // The layer is already in the autorelease pool, so a failed `Init` needs no delete here.
    return layer->Init() ? layer : nullptr;
}

void TitleScrollLayer::MakeTriangleSprite()
{
    m_arrowBatch = engine::SpriteBatchNode::create("main_dot.png", 40);
    // Both arrows stay null in this case, which the base class checks for.
    if (!m_arrowBatch)
        return;
    addChild(m_arrowBatch, 50);
    engine::Texture* texture = m_arrowBatch->getTexture();
    AddUpdateNeedTexture(texture);
    m_leftArrow = CCSpriteUnRetina::createWithTexture(texture, atlas::rect("title.leftArrow"));
    m_rightArrow = CCSpriteUnRetina::createWithTexture(texture, atlas::rect("title.rightArrow"));
    for (engine::Sprite* arrow : { m_leftArrow, m_rightArrow }) {
        if (!arrow)
            continue;
        arrow->setScale(2);
        m_arrowBatch->addChild(arrow);
    }
}
