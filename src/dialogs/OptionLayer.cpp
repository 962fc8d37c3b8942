/*
 * Shows the sound and language choices with a privacy policy link, and applies each tap to the
 * shared settings at once. Touch-down records which sprite was pressed, and touch-up acts if the
 * finger is still on that sprite. Changes are only flagged while the screen is open; leaving by
 * the back button saves them once and then goes to the game or the title, depending on how the
 * screen was opened.
 */
#include "dialogs/OptionLayer.h"

#include "app/CCSpriteUnRetina.h"
#include "app/GameSound.h"
#include "app/MainAtlasRegions.h"
#include "dialogs/DialogParts.h"
#include "engine/label/LabelTTF.h"
#include "platform/MyAPI.h"
#include "promo/PublisherSiteSettings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"
#include "title/TitleLayer.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr Rect kPictureRect = atlas::rect("options.picture");
constexpr Rect kBackHighlightPixel = atlas::rect("side.backHighlight");
constexpr Vec2 kBackHighlightCentre { 39, 23 };
constexpr Rect kSoundMarkRect = atlas::rect("options.soundMark");
constexpr Rect kLanguageMark0Rect = atlas::rect("options.languageMark0");
constexpr Rect kLanguageMark1Rect = atlas::rect("options.languageMark1");
// Every spot reaches 16 points further right and down, for a finger at its edge.
constexpr Rect kSpotMargin { 0, -16, 16, 16 };
// In view coordinates: the 96 x 32 area below the text's bottom edge and the same area over the
// text itself, so that a finger on the words opens the page too.
constexpr Rect kPrivacyTapArea { 206, 0, 96, 64 };
// The bottom right corner of the text. It splits the tap area, which spans y 0 to 64, into the
// half over the words (0 to 32) and the half below them (32 to 64).
constexpr Vec2 kPrivacyTextCorner { 302, 32 };

}

engine::Scene* OptionLayer::scene(bool fromGame)
{
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create(fromGame));
    return scene;
}

OptionLayer* OptionLayer::create(bool fromGame)
{
    auto* layer = new OptionLayer();
    layer->autorelease();
    layer->m_fromGame = fromGame;
    layer->Init();
    return layer;
}

std::string OptionLayer::PrivacyPolicyURL()
{
    return PublisherSiteSettings::SiteURLFor("policy-en.html");
}

void OptionLayer::Init()
{
    initWithColor({ 255, 255, 255, 255 });
    setTouchEnabled(true);
    setKeypadEnabled(true);
    schedule(&LayerBase::tick);

    engine::Director const& director = engine::Director::shared();
    CSettings* settings = CSettings::sharedSettings();
    m_batchNode = engine::SpriteBatchNode::create("main_dot.png", 10);
    if (m_batchNode) {
        engine::Texture* texture = m_batchNode->getTexture();
        AddUpdateNeedTexture(texture);
        addChild(m_batchNode, 0);
        // Gives null when the sprite cannot be made; the later code tests the kept pointers for
        // that.
        auto add = [&](DialogParts::SpriteRow const& row) {
            CCSpriteUnRetina* sprite = DialogParts::CreateSprite(texture, row);
            if (sprite)
                m_batchNode->addChild(sprite);
            return sprite;
        };
        add({ kPictureRect, director.convertToGL({ 160, 240 }) });
        m_backHighlight = add({ kBackHighlightPixel, director.convertToGL(kBackHighlightCentre), { 50, 22 }, 127, false });
        // The mark is made even when sound is off, only hidden, because it is also the spot that a
        // tap must hit to switch sound on.
        m_soundMark = add({ kSoundMarkRect, director.convertToGL({ 200, 90 }), { 2, 2 }, 255, settings->settingSound });
        m_langMark0 = add({ kLanguageMark0Rect, director.convertToGL({ 200, 122 }) });
        m_langMark1 = add({ kLanguageMark1Rect, director.convertToGL({ 264, 122 }) });
        // Both language marks were made visible, so this call hides the one that is not chosen.
        ShowLanguageMarks();
    }
    engine::LabelTTF* privacy = engine::LabelTTF::create(
        "Privacy Policy", "Arial", 12, { 198, 18 }, engine::TextAlignment::Right, engine::VerticalTextAlignment::Bottom);
    if (privacy) {
        privacy->setColor({ 255, 255, 255 });
        // Anchored at its bottom right corner, so the position names the corner where the
        // right-aligned words end.
        privacy->setAnchorPoint({ 1, 0 });
        privacy->setPosition(director.convertToGL(kPrivacyTextCorner));
        addChild(privacy);
    }
}

void OptionLayer::ShowLanguageMarks()
{
    // Any language value other than 0 shows the second mark.
    bool const first = CSettings::sharedSettings()->m_language == 0;
    if (m_langMark0)
        m_langMark0->setVisible(first);
    if (m_langMark1)
        m_langMark1->setVisible(!first);
}

bool OptionLayer::IsOn(engine::Sprite const* sprite, engine::TouchList const& touches) const
{
    return sprite && !touches.empty() && MyAPI::IsHit(sprite, touches.front()->getLocation(), kSpotMargin);
}

void OptionLayer::ccTouchesBegan(engine::TouchList const& touches)
{
    // Tested first, and the only spot that lights up while pressed; the choices change on release.
    if (IsOn(m_backHighlight, touches)) {
        m_backHighlight->setVisible(true);
        m_pushSprite = m_backHighlight;
        return;
    }
    // Hidden marks count too: the picture shows the choice under them.
    for (engine::Sprite* mark : { m_langMark0, m_langMark1, m_soundMark }) {
        if (IsOn(mark, touches)) {
            m_pushSprite = mark;
            return;
        }
    }
}

void OptionLayer::ccTouchesEnded(engine::TouchList const& touches)
{
    CSettings* settings = CSettings::sharedSettings();
    bool leaving = false;
    if (m_pushSprite && IsOn(m_pushSprite, touches)) {
        if (m_pushSprite == m_backHighlight) {
            DialogParts::PlayButtonSound();
            leaving = true;
        } else if (m_pushSprite == m_soundMark) {
            settings->settingSound = !settings->settingSound;
            // Music has no switch of its own here and follows the sound setting.
            settings->settingMusic = settings->settingSound;
            m_soundMark->setVisible(settings->settingSound);
            // Heard only when sound was just switched on.
            DialogParts::PlayButtonSound();
            m_changed = true;
        } else {
            // Only the two language marks can reach this branch, since the back button and the
            // sound mark were handled above.
            settings->m_language = m_pushSprite == m_langMark0 ? 0 : 1;
            DialogParts::PlayButtonSound();
            // Set even when the chosen language is tapped again, so that also leads to a save.
            m_changed = true;
        }
    }
    // The link has no sprite to press, so the release point alone decides, independently of the
    // pushed spot.
    if (!touches.empty()) {
        Vec2 const point = touches.front()->getLocationInView();
        if (kPrivacyTapArea.containsPoint(point)) {
            MyAPI::PlayEffect(GameSound::LinkPop, false);
            // The temporary string lives until the end of this statement, so its characters stay
            // valid during the call.
            MyAPI::OpenURLPopup(PrivacyPolicyURL().c_str());
        }
    }
    m_pushSprite = nullptr;
    if (m_backHighlight)
        m_backHighlight->setVisible(false);
    // Brings the marks in line with a language chosen above; after other taps it changes nothing.
    ShowLanguageMarks();
    LayerBase::ccTouchesEnded(touches);
    // The scene change waits until the pushed state is reset and the base class has handled the
    // release, so neither runs after the screen was told to go.
    if (leaving)
        Leave();
}

void OptionLayer::Leave()
{
    // The handlers changed the settings only in memory; one save here covers all taps of the
    // visit.
    if (m_changed)
        CSettings::sharedSettings()->Save();
    engine::Director& director = engine::Director::shared();
    // From the game, the scene below is still on the stack and is returned to; otherwise a new
    // title scene takes this one's place.
    if (m_fromGame)
        director.popScene();
    else
        director.replaceScene(TitleLayer::scene());
}
