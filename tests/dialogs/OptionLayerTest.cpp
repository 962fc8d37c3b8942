/*
 * Drives the options page by touch and checks the marks, the shared settings, the saved file and
 * the scene that follows. open builds the page as the title or the game would, runs a frame and
 * clears the recorded host calls, so the tests count only what their own taps cause. CSettings is
 * one shared object: the page reads it when it is built and changes it on taps, so tests that
 * check the first appearance set it before open. Whether leaving saves is read from the presence
 * of the store file.
 */
#include "app/MainAtlasRegions.h"
#include "dialogs/DialogTest.h"

#include "app/CCSpriteUnRetina.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "dialogs/OptionLayer.h"
#include "engine/label/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "title/TitleLayer.h"

#include <gmock/gmock.h>

#include <filesystem>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Points in view coordinates, with y running down. The last three are the positions of the marks,
// which the first test checks through gl.
constexpr Vec2 kBack { 39, 23 };
constexpr Vec2 kSound { 200, 90 };
constexpr Vec2 kLanguage0 { 200, 122 };
constexpr Vec2 kLanguage1 { 264, 122 };

class OptionLayerTest : public testing_support::DialogTest {
protected:
    // Opened from the title: it replaces the running scene. From the game: pushed over it.
    OptionLayer* open(bool fromGame)
    {
        // A pushed page leaves this scene beneath it, to be returned to. A replacing page takes
        // its place, so the tests compare with m_below only when the page was opened from the
        // game.
        m_below = engine::Scene::create();
        m_below->addChild(engine::Layer::create());
        runScene(m_below);
        engine::Scene* scene = OptionLayer::scene(fromGame);
        auto* layer = dynamic_cast<OptionLayer*>(scene->getChildren().front());
        if (fromGame)
            director().pushScene(scene);
        else
            director().replaceScene(scene);
        frames(1);
        m_host.calls.clear();
        return layer;
    }

    void tapAt(Vec2 point) { tap(point.x, point.y); }

    std::filesystem::path storeFile() const { return tempDir() / "UserDefault.xml"; }

    engine::Scene* m_below { nullptr };
};

}

TEST_F(OptionLayerTest, ShowsThePageTheMarksOfTheSettingsAndThePrivacyText)
{
    struct Case {
        bool sound;
        int language;
    };
    // The two cases cover both values of each setting; they are stored before open, because the
    // marks get their visibility from them.
    for (Case const c : { Case { true, 0 }, Case { false, 1 } }) {
        SCOPED_TRACE(c.language);
        CSettings::sharedSettings()->settingSound = c.sound;
        CSettings::sharedSettings()->m_language = c.language;
        OptionLayer* layer = open(false);
        EXPECT_EQ(layer->getColor(), (engine::Color3B { 255, 255, 255 }));
        auto const& sprites = layer->m_batchNode->getChildren();
        ASSERT_EQ(sprites.size(), 5u);
        EXPECT_EQ(static_cast<CCSpriteUnRetina*>(sprites[0])->getTextureRect(), atlas::rect("options.picture"));
        EXPECT_EQ(sprites[0]->boundingBox(), Rect(0, 0, 320, 480));
        EXPECT_EQ(layer->m_backHighlight->boundingBox(), Rect(14, 446, 50, 22));
        EXPECT_FALSE(layer->m_backHighlight->isVisible());
        EXPECT_EQ(layer->m_soundMark->getTextureRect(), atlas::rect("options.soundMark"));
        EXPECT_EQ(layer->m_soundMark->getPosition(), gl(200, 90));
        EXPECT_EQ(layer->m_langMark0->getTextureRect(), atlas::rect("options.languageMark0"));
        EXPECT_EQ(layer->m_langMark0->getPosition(), gl(200, 122));
        EXPECT_EQ(layer->m_langMark1->getTextureRect(), atlas::rect("options.languageMark1"));
        EXPECT_EQ(layer->m_langMark1->getPosition(), gl(264, 122));
        EXPECT_EQ(layer->m_soundMark->isVisible(), c.sound);
        EXPECT_EQ(layer->m_langMark0->isVisible(), c.language == 0);
        EXPECT_EQ(layer->m_langMark1->isVisible(), c.language != 0);

        // The label is found by its type among the layer's children.
        engine::LabelTTF* privacy = nullptr;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child))
                privacy = label;
        }
        ASSERT_NE(privacy, nullptr);
        EXPECT_EQ(privacy->getString(), "Privacy Policy");
        EXPECT_EQ(privacy->getFontSize(), 12);
        EXPECT_EQ(privacy->getDimensions(), engine::Size(198, 18));
        // The anchor is the lower right corner, so without scaling the 198 by 18 box reaches from
        // x 104 to 302 and from y 14 to 32 in view coordinates.
        EXPECT_EQ(privacy->getAnchorPoint(), Vec2(1, 0));
        EXPECT_EQ(privacy->getPosition(), gl(302, 32));
    }
}

TEST_F(OptionLayerTest, TheSoundSwitchTurnsEffectsAndMusicTogether)
{
    OptionLayer* layer = open(false);
    CSettings* settings = CSettings::sharedSettings();
    // Music is switched on here, so the first tap has something to turn off and the test can tell
    // that it follows the sound setting.
    settings->settingMusic = true;
    tapAt(kSound);
    EXPECT_FALSE(settings->settingSound);
    EXPECT_FALSE(settings->settingMusic);
    EXPECT_FALSE(layer->m_soundMark->isVisible());
    EXPECT_THAT(m_host.effectsPlayed(), IsEmpty()) << "switched off, the button is not heard";
    // The mark's area reaches 16 points right and down, even while the mark is hidden.
    tapAt({ 239, 100 });
    EXPECT_TRUE(settings->settingSound);
    EXPECT_TRUE(settings->settingMusic);
    EXPECT_TRUE(layer->m_soundMark->isVisible());
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00"));
    // The sound is back where it began, yet the page still counts as changed: the flag remembers
    // taps and doesn't compare values.
    EXPECT_TRUE(layer->m_changed);
}

TEST_F(OptionLayerTest, TheLanguageMarksChooseTheLanguage)
{
    CSettings* settings = CSettings::sharedSettings();
    settings->m_language = 0;
    OptionLayer* layer = open(false);
    tapAt(kLanguage1);
    EXPECT_EQ(settings->m_language, 1);
    EXPECT_FALSE(layer->m_langMark0->isVisible());
    EXPECT_TRUE(layer->m_langMark1->isVisible());
    tapAt(kLanguage0);
    EXPECT_EQ(settings->m_language, 0);
    EXPECT_TRUE(layer->m_langMark0->isVisible());
    EXPECT_FALSE(layer->m_langMark1->isVisible());
    // One sound for each of the two taps; choosing a language is heard, unlike switching the sound
    // off.
    EXPECT_THAT(m_host.effectsPlayed(), ElementsAre("se00", "se00"));
}

TEST_F(OptionLayerTest, PressingAMarkAndReleasingElsewhereChangesNothing)
{
    OptionLayer* layer = open(false);
    CSettings* settings = CSettings::sharedSettings();
    // Language 0 makes a wrongly accepted press on the mark for language 1 show up. Setting it
    // directly doesn't mark the page as changed.
    settings->m_language = 0;
    // The release at (160, 300) is off all three targets. Including the back button also shows
    // that the page isn't left, which the running scene confirms at the end.
    for (Vec2 mark : { kSound, kLanguage1, kBack }) {
        touchDown(1, mark.x, mark.y);
        frames(1);
        touchUp(1, 160, 300);
        frames(1);
    }
    EXPECT_TRUE(settings->settingSound);
    EXPECT_EQ(settings->m_language, 0);
    EXPECT_FALSE(layer->m_changed);
    EXPECT_FALSE(layer->m_backHighlight->isVisible());
    EXPECT_EQ(layer->m_pushSprite, nullptr);
    EXPECT_THAT(m_host.effectsPlayed(), IsEmpty());
    EXPECT_EQ(director().getRunningScene(), layer->getParent());
}

TEST_F(OptionLayerTest, LeavingSavesOnlyAfterAChangeAndReturnsWhereItCameFrom)
{
    struct Case {
        char const* what;
        bool fromGame;
        std::vector<Vec2> taps;
        bool saves;
    };
    // Sound off and on again ends with the old value but must still save, because saving follows
    // the changed flag.
    Case const cases[] {
        { "no change, from the title", false, {}, false },
        { "sound off and on again, from the title", false, { kSound, kSound }, true },
        { "language, from the game", true, { kLanguage1 }, true },
        { "no change, from the game", true, {}, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        OptionLayer* layer = open(c.fromGame);
        for (Vec2 point : c.taps)
            tapAt(point);
        // Removed after the taps and just before leaving, so a file found afterwards can only have
        // been written by leaving. Removing a file that isn't there is no error.
        std::filesystem::remove(storeFile());
        touchDown(1, kBack.x, kBack.y);
        frames(1);
        EXPECT_TRUE(layer->m_backHighlight->isVisible());
        touchUp(1, kBack.x, kBack.y);
        frames(1);
        EXPECT_EQ(std::filesystem::exists(storeFile()), c.saves);
        engine::Scene* running = director().getRunningScene();
        if (c.fromGame) {
            EXPECT_EQ(running, m_below) << "back to the running game";
        } else {
            // front() on an empty list is undefined, so this has to stop the test first.
            ASSERT_FALSE(running->getChildren().empty());
            EXPECT_NE(dynamic_cast<TitleLayer*>(running->getChildren().front()), nullptr) << "a new title scene";
        }
    }
}

TEST_F(OptionLayerTest, ThePrivacyAreaOpensThePolicyPage)
{
    open(false);
    for (Vec2 point : { Vec2(250, 48), Vec2(300, 20) }) {
        SCOPED_TRACE(point.y);
        m_host.calls.clear();
        tapAt(point);
        EXPECT_EQ(m_host.callsTo("OpenURL").size(), 1u) << "below the text and on the words";
    }
    m_host.calls.clear();
    // Both recordings are emptied, so the one tap that follows is counted alone, in host calls and
    // in sounds.
    m_audio->calls.clear();
    tapAt({ 250, 48 });
    auto opened = m_host.callsTo("OpenURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_THAT(testing_support::describe(opened[0].arguments), ElementsAre(OptionLayer::PrivacyPolicyURL()));
    EXPECT_TRUE(OptionLayer::PrivacyPolicyURL().ends_with("/policy-en.html"));
    // This sound is read from the audio backend by file name, whereas the buttons' "se00" is read
    // from the host's calls.
    EXPECT_THAT(m_audio->fileNames(engine::RecordingAudioBackend::Kind::PlayEffect), ElementsAre("se5.ogg"));

    m_host.calls.clear();
    // Each point misses on one side: x 205 is too far left at the height where 250 works, y 65 is
    // too low, and x 303 is one past the label's right edge at 302.
    for (Vec2 outside : { Vec2(205, 48), Vec2(250, 65), Vec2(303, 20) })
        tapAt(outside);
    EXPECT_THAT(m_host.callsTo("OpenURL"), IsEmpty());
}
