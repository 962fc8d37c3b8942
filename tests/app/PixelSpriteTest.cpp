/*
 * Checks sprites that are measured in picture pixels and the bookkeeping that keeps their textures
 * on nearest sampling. Wrappers register textures with one shared manager, which counts the
 * registrations and, on request, sets the sampling again after a delay. The tests drive that delay
 * by calling tick by hand, and switch a texture to smooth sampling first so that a refresh can be
 * seen.
 */
#include "app/MainAtlasRegions.h"
#include "support/GameFixture.h"

#include "app/CCSpriteUnRetina.h"
#include "app/TextureUpdateManager.h"
#include "app/TextureUpdateWrapper.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <memory>

using namespace engine;

namespace {

class PixelSprite : public testing_support::GameFixture {
protected:
    // A 1024 by 1024 picture saved as a PNG the texture cache can load by name.
    std::string writeAtlas(char const* name)
    {
        Image image;
        image.width = 1024;
        image.height = 1024;
        // Four bytes per pixel, all with the same value, so the picture is one flat colour. Only
        // its size matters to these tests.
        image.pixels.assign(1024u * 1024u * 4u, 200);
        std::string path = (tempDir() / name).string();
        EXPECT_TRUE(savePng(path, image));
        return path;
    }

    // The manager is a single shared object, so registrations made through any wrapper end up in
    // the same counts.
    TextureUpdateManager& manager() { return *TextureUpdateManager::sharedTextureUpdateManager(); }
};

// Repeats the same checks at content scales 1 and 2. At 2 a sprite scale of 2 is held by the
// engine as 4, yet the 160 by 240 picture must still measure 320 by 480.
TEST_F(PixelSprite, ShowsAtlasPixelsAtTheSameOnScreenSizeAtEveryContentScale)
{
    std::string atlas = writeAtlas("atlas.png");
    for (float contentScale : { 1.0f, 2.0f }) {
        SCOPED_TRACE(contentScale);
        // Starts afresh for each scale, so the sprite and texture of the first pass play no part
        // in the second.
        relaunch();
        director().setContentScaleFactor(contentScale);
        CCSpriteUnRetina* sprite = CCSpriteUnRetina::create(atlas.c_str(), atlas::rect("ending1.picture"));
        ASSERT_NE(sprite, nullptr);
        sprite->setScale(2);
        EXPECT_EQ(sprite->getTextureRect(), atlas::rect("ending1.picture"));
        EXPECT_FLOAT_EQ(sprite->getScale(), 2);
        EXPECT_FLOAT_EQ(sprite->Sprite::getScale(), 2 * contentScale) << "the engine holds the scale times the content scale";
        Rect box = sprite->boundingBox();
        EXPECT_FLOAT_EQ(box.size.width, 320);
        EXPECT_FLOAT_EQ(box.size.height, 480);

        sprite->setScale(3, 4);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 3);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 4);
        // A new rectangle must keep the scale already set: 10 pixels wide at a horizontal scale of
        // 3 gives 30 at both content scales.
        sprite->setTextureRect({ 0, 0, 10, 20 });
        EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 10, 20));
        EXPECT_FLOAT_EQ(sprite->boundingBox().size.width, 30);
    }
}

TEST_F(PixelSprite, MissingFileGivesNoSprite)
{
    EXPECT_EQ(CCSpriteUnRetina::create("no-such-file.png", { 0, 0, 1, 1 }), nullptr);
    EXPECT_EQ(CCSpriteUnRetina::createWithTexture(nullptr, { 0, 0, 1, 1 }), nullptr);
}

TEST_F(PixelSprite, TextureLeavesTheCacheWithItsLastRegisteredOwner)
{
    writeAtlas("main.png");
    // Lets the cache find the picture by its bare name, which is also the key that the lookups
    // below use.
    FileUtils::shared().setResourceRoot(tempDir().string());
    Texture* texture = TextureCache::shared().addImage("main.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->sampling(), Sampling::Linear);

    auto first = std::make_unique<TextureUpdateWrapper>();
    auto second = std::make_unique<TextureUpdateWrapper>();
    first->AddUpdateNeedTexture(texture);
    EXPECT_EQ(texture->sampling(), Sampling::Nearest) << "registering switches to nearest sampling at once";
    second->AddUpdateNeedTexture(texture);
    // A second registration by the same owner is counted again. That makes one from the first
    // wrapper and two from the second, three in all.
    second->AddUpdateNeedTexture(texture);
    EXPECT_EQ(manager().GetCount(texture), 3);
    EXPECT_EQ(second->m_needTextures.size(), 2u);

    first.reset();
    EXPECT_EQ(manager().GetCount(texture), 2);
    EXPECT_EQ(TextureCache::shared().textureForKey("main.png"), texture);
    // Destroying a wrapper gives back each of its registrations, here both. The count falls from 2
    // to 0, and only then does the cache drop the texture.
    second.reset();
    EXPECT_EQ(manager().GetCount(texture), 0);
    EXPECT_EQ(TextureCache::shared().textureForKey("main.png"), nullptr);
}

TEST_F(PixelSprite, SamplingRefreshRunsOnceOneSecondAfterUpdate)
{
    Ref<Texture> texture(Texture::createWithImage([] {
        Image image;
        image.width = image.height = 2;
        image.pixels.assign(16, 255);
        return image;
    }()));
    TextureUpdateWrapper owner;
    owner.AddUpdateNeedTexture(texture.get());
    texture->setAntiAliasTexParameters();

    // However long the step, time that passes without a request changes nothing, and it does not
    // count towards a later request.
    manager().tick(5);
    EXPECT_EQ(texture->sampling(), Sampling::Linear) << "no refresh without a request";
    manager().Update();
    // Two steps add up to 0.8 seconds, which is too short. The third brings the total to 1.1 and
    // sets off the refresh.
    manager().tick(0.4f);
    manager().tick(0.4f);
    EXPECT_EQ(texture->sampling(), Sampling::Linear);
    manager().tick(0.3f);
    EXPECT_EQ(texture->sampling(), Sampling::Nearest);
    EXPECT_FALSE(manager().m_updatePending);
    texture->setAntiAliasTexParameters();
    manager().tick(1.5f);
    EXPECT_EQ(texture->sampling(), Sampling::Linear) << "one refresh per request";

    // A full second, reached exactly, is enough.
    manager().Update();
    // The wait starts from zero with each request. Had the 1.5 seconds from before been carried
    // over, this step would already trigger the refresh. Halves add up to exactly 1 in floating
    // point, so the limit itself is tested.
    manager().tick(0.5f);
    EXPECT_EQ(texture->sampling(), Sampling::Linear);
    manager().tick(0.5f);
    EXPECT_EQ(texture->sampling(), Sampling::Nearest);
}

TEST_F(PixelSprite, RefreshSkipsATextureThatIsGone)
{
    auto owner = std::make_unique<TextureUpdateWrapper>();
    {
        Ref<Texture> texture(Texture::createWithImage([] {
            Image image;
            image.width = image.height = 1;
            image.pixels.assign(4, 255);
            return image;
        }()));
        owner->AddUpdateNeedTexture(texture.get());
        // Drops the pool's reference while the local one still exists, so the end of the block
        // releases the last one and really destroys the texture.
        AutoreleasePool::shared().drain();
    }
    // The texture is destroyed while still registered; neither the refresh nor the owner may touch it.
    manager().Update();
    manager().tick(1.0f);
    EXPECT_FALSE(manager().m_updatePending);
    owner.reset();
}

}
