/*
 * Opens the how-to screen over a title scene and checks its picture and texts, its back button and
 * the back key. Each test goes through push, which builds both scenes, runs a frame so that the
 * screen has entered, and clears the recorded host calls, so that later expectations see only what
 * the test itself causes. Texts and language have to be set before push, because the labels are
 * built there.
 */
#include "app/MainAtlasRegions.h"
#include "dialogs/DialogTest.h"

#include "app/CCSpriteUnRetina.h"
#include "dialogs/HowtoLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

using engine::Vec2;
using testing::ElementsAre;

namespace {

class HowtoLayerTest : public testing_support::DialogTest {
protected:
    // Pushes the how-to screen over a stand-in title scene, as the title page does.
    HowtoLayer* push()
    {
        m_title = engine::Scene::create();
        m_title->addChild(engine::Layer::create());
        runScene(m_title);
        engine::Scene* scene = HowtoLayer::scene();
        auto* layer = dynamic_cast<HowtoLayer*>(scene->getChildren().front());
        director().pushScene(scene);
        frames(1);
        m_host.calls.clear();
        return layer;
    }

    engine::Scene* m_title { nullptr };
};

// The middle of the back button in view coordinates, halfway between (14, 12) and (64, 34).
constexpr Vec2 kBack { 39, 23 };

}

TEST_F(HowtoLayerTest, ShowsThePictureAndTheFourTextsOnWhite)
{
    m_host.localized = { { "HowToText1", "Escape!" }, { "HowToText2", "Tap things." }, { "HowToText3", "" },
        { "HowToText4", "Items\ngo below." } };
    HowtoLayer* layer = push();
    EXPECT_EQ(layer->getColor(), (engine::Color3B { 255, 255, 255 }));
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_TRUE(layer->isTouchEnabled());

    auto const& sprites = layer->m_batchNode->getChildren();
    ASSERT_EQ(sprites.size(), 2u);
    auto* picture = static_cast<CCSpriteUnRetina*>(sprites[0]);
    EXPECT_EQ(picture->getTextureRect(), atlas::rect("howto.picture"));
    EXPECT_EQ(picture->boundingBox(), engine::Rect(0, 0, 320, 480));
    EXPECT_EQ(sprites[1], layer->m_backHighlight);
    // Boxes are measured from the bottom: in a view 480 high, a lower edge at 446 and a height of
    // 22 mean 12 to 34 from the top.
    EXPECT_EQ(layer->m_backHighlight->boundingBox(), engine::Rect(14, 446, 50, 22));
    EXPECT_EQ(layer->m_backHighlight->getOpacity(), 127);
    EXPECT_FALSE(layer->m_backHighlight->isVisible());

    std::vector<std::string> texts;
    std::vector<Vec2> positions;
    for (engine::LabelBMFont* label : labelsOf(layer)) {
        texts.push_back(label->getString());
        positions.push_back(label->getPosition());
        EXPECT_EQ(label->getZOrder(), 10);
        EXPECT_EQ(label->getScale(), 2);
    }
    EXPECT_THAT(texts, ElementsAre("Escape!", "Tap things.", "", "Items\ngo below."))
        << "an empty text still gets its label";
    // gl flips the y axis, so 88 from the top becomes 480 - 88 = 392. The order is that of the
    // children, which also ties each text to its place.
    EXPECT_THAT(positions, ElementsAre(gl(160, 88), gl(160, 120), gl(160, 184), gl(160, 284)));
    // The atlas and the font page of every label are kept for texture reload.
    EXPECT_EQ(layer->m_needTextures.size(), 5u);
}

TEST_F(HowtoLayerTest, TextsComeInTheChosenLanguage)
{
    // The same key gets a different text for each language index, so the label shows which index
    // was used.
    m_host.localizedByIndex[{ "HowToText1", 0 }] = "だっしゅつ";
    m_host.localizedByIndex[{ "HowToText1", 1 }] = "Escape";
    CSettings::sharedSettings()->m_language = 1;
    EXPECT_EQ(labelsOf(push()).front()->getString(), "Escape");
}

TEST_F(HowtoLayerTest, BackButtonPopsOnlyWhenPressedAndReleasedOnIt)
{
    // highlighted is checked while the finger is down, pops after it is lifted. With a reach of 16
    // the last point that counts is (64 + 16, 34 + 16) = (80, 50), so 81 across or 51 down already
    // misses.
    struct Case {
        char const* what;
        Vec2 down;
        Vec2 up;
        bool highlighted;
        bool pops;
    };
    // The button covers (14, 12) to (64, 34) and reaches 16 points further right and down.
    Case const cases[] {
        { "on the button", kBack, kBack, true, true },
        { "top left corner", { 14, 12 }, { 14, 12 }, true, true },
        { "reach to the right and down", { 80, 50 }, { 80, 50 }, true, true },
        { "released elsewhere", kBack, { 200, 300 }, true, false },
        { "pressed elsewhere, released on it", { 200, 300 }, kBack, false, false },
        { "past the reach on the right", { 81, 23 }, { 81, 23 }, false, false },
        { "past the reach below", { 39, 51 }, { 39, 51 }, false, false },
        { "above: no reach upwards", { 39, 11 }, { 39, 11 }, false, false },
        { "left: no reach to the left", { 13, 23 }, { 13, 23 }, false, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        HowtoLayer* layer = push();
        touchDown(1, c.down.x, c.down.y);
        // A frame runs between press and release, so the highlight can be seen before the release
        // takes it away.
        frames(1);
        EXPECT_EQ(layer->m_backHighlight->isVisible(), c.highlighted);
        touchUp(1, c.up.x, c.up.y);
        frames(1);
        EXPECT_FALSE(layer->m_backHighlight->isVisible());
        EXPECT_EQ(layer->m_pushSprite, nullptr);
        EXPECT_EQ(m_host.effectsPlayed(), c.pops ? std::vector<std::string> { "se00" } : std::vector<std::string>());
        // After a pop the title scene pushed over must be running again; otherwise it is still the
        // how-to scene, the layer's parent.
        EXPECT_EQ(director().getRunningScene(), c.pops ? m_title : layer->getParent());
    }
}

TEST_F(HowtoLayerTest, BackKeyAsksTheHostAboutQuitting)
{
    push();
    releaseKey();
    frames(1);
    // The list has to match exactly, so the key may cause no other host call, such as the button's
    // sound.
    EXPECT_THAT(m_host.methods(), ElementsAre("ShowQuitMessageBox"));
}
