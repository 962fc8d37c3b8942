/*
 * Fills the page row with the games page and makes a batch for "main_dot.png". `create` leaves the
 * row empty; it is filled when the inherited `Init` calls `InitPageNode`.
 */
#include "title/TitleNodePageCollection.h"

#include "promo/TitleNodeQuandrelGames.h"
#include "engine/scene/Sprite.h"

TitleNodePageCollection* TitleNodePageCollection::create(TitleScrollLayerBase* scrollLayer)
{
    auto* collection = new TitleNodePageCollection(scrollLayer);
    collection->init();
    collection->autorelease();
    return collection;
}

void TitleNodePageCollection::InitPageNode()
{
    m_dotBatch = engine::SpriteBatchNode::create("main_dot.png", 40);
    if (m_dotBatch)
        addChild(m_dotBatch, 0);
    TitleNodeQuandrelGames* games = TitleNodeQuandrelGames::create();
    // Without the page the row stays empty, which the base class handles as having no current
    // page.
    if (!games)
        return;
    games->SetParentCollection(this);
    games->setAnchorPoint({ 0, 1 });
    addChild(games);
    // The new element belongs to the list and is deleted by the collection's destructor, while
    // `addChild` gives the page to the tree.
    m_innerPages.push_back(new PageNode { games });
}
