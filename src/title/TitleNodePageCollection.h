#pragma once

#include "title/TitleNodePageCollectionBase.h"

// The game's page collection: one inner page, the publisher's games page.
class TitleNodePageCollection : public TitleNodePageCollectionBase {
public:
    // The caller runs `Init`, adds the collection and places it.
    static TitleNodePageCollection* create(TitleScrollLayerBase* scrollLayer);
    using TitleNodePageCollectionBase::TitleNodePageCollectionBase;

    void InitPageNode() override;

    engine::SpriteBatchNode* m_dotBatch { nullptr };
};
