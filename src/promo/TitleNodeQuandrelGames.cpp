/*
 * Draws a page with a heading and a column of buttons, each opening a web page in a popup. The
 * constructor runs Init, which puts the sprites into one batch and stores each button's sprite in
 * m_buttons at its index in kButtons; that shared index ties a sprite to its address. A touch-down
 * tints the button hit and keeps it in m_pressedButton, and a touch-up on the same button opens
 * its address. Touch-up and the start of a scroll both release the press.
 */
#include "promo/TitleNodeQuandrelGames.h"

#include "app/CCSpriteUnRetina.h"
#include "app/MainAtlasRegions.h"
#include "platform/MyAPI.h"
#include "promo/PublisherSiteSettings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "storage/CSettings.h"

using engine::Rect;
using engine::Vec2;

namespace {

struct GamesButton {
    // The art of the button's text in each language (the same for shared art).
    Rect japaneseRect;
    Rect englishRect;
    Vec2 centre;
    // A catalogue path on the publisher's site; null for the social page.
    char const* path;
};

// The order is the button index used by m_buttons and AddressOf. Paths have no leading slash
// because the site URL already ends with one.
constexpr GamesButton kButtons[TitleNodeQuandrelGames::kButtonCount] {
    { atlas::rect("games.jp.button0"), atlas::rect("games.en.button0"), { 160, 96 }, "app/category/rpg/" },
    { atlas::rect("games.jp.button1"), atlas::rect("games.en.button1"), { 160, 168 }, "app/category/casual/" },
    { atlas::rect("games.jp.button2"), atlas::rect("games.en.button2"), { 160, 240 }, "app/category/idling/" },
    { atlas::rect("games.jp.button3"), atlas::rect("games.en.button3"), { 160, 312 }, "app/" },
    { atlas::rect("games.facebook"), atlas::rect("games.facebook"), { 160, 372 }, nullptr },
};
constexpr Rect kHeadingRect = atlas::rect("games.heading");
constexpr Vec2 kHeadingCentre { 160, 31 };
// Each button reacts 16 points beyond its drawn edge on every side.
constexpr Rect kButtonMargin { -16, -16, 32, 32 };
constexpr engine::Color3B kPressedTint { 128, 128, 128 };

}

TitleNodeQuandrelGames* TitleNodeQuandrelGames::create()
{
    auto* page = new TitleNodeQuandrelGames();
    page->init();
    page->autorelease();
    return page;
}

TitleNodeQuandrelGames::TitleNodeQuandrelGames()
{
    m_enableShowAd = true;
    Init();
}

void TitleNodeQuandrelGames::Init()
{
    TitleNodeBase::Init();
    m_batch = engine::SpriteBatchNode::create("main_dot.png", 30);
    if (!m_batch)
        return;
    addChild(m_batch, 0);
    engine::Texture* texture = m_batch->getTexture();
    AddUpdateNeedTexture(texture);
    engine::Director const& director = engine::Director::shared();
    // Language 0 picks the Japanese art; any other value gets the English.
    bool const japanese = CSettings::sharedSettings()->m_language == 0;
    auto place = [&](Rect const& rect, Vec2 const& centre) {
        CCSpriteUnRetina* sprite = CCSpriteUnRetina::createWithTexture(texture, rect);
        // Returning the null sprite, not nullptr, keeps the lambda's deduced return type the same
        // in both returns.
        if (!sprite)
            return sprite;
        sprite->setScale(2);
        sprite->setPosition(director.convertToGL(centre));
        m_batch->addChild(sprite);
        return sprite;
    };
    place(kHeadingRect, kHeadingCentre);
    for (int i = 0; i < kButtonCount; ++i) {
        GamesButton const& button = kButtons[i];
        m_buttons[i] = place(japanese ? button.japaneseRect : button.englishRect, button.centre);
    }
}

std::string TitleNodeQuandrelGames::AddressOf(int index)
{
    if (index < 0 || index >= kButtonCount)
        return {};
    char const* path = kButtons[index].path;
    return path ? PublisherSiteSettings::SiteURLFor(path) : PublisherSiteSettings::GetFacebookURL();
}

int TitleNodeQuandrelGames::ButtonAt(engine::TouchList const& touches) const
{
    if (touches.empty())
        return -1;
    Vec2 const point = touches.front()->getLocation();
    // Where the enlarged areas of two buttons overlap, the lower index wins.
    for (int i = 0; i < kButtonCount; ++i) {
        if (MyAPI::IsHit(m_buttons[i], point, kButtonMargin))
            return i;
    }
    return -1;
}

bool TitleNodeQuandrelGames::ToucheBegan(engine::TouchList const& touches)
{
    int const index = ButtonAt(touches);
    if (index >= 0) {
        m_pressedButton = m_buttons[index];
        m_pressedButton->setColor(kPressedTint);
    }
    // False even when a button was pressed, so the caller cannot tell a press from a miss by the
    // result.
    return false;
}

bool TitleNodeQuandrelGames::ToucheEnded(engine::TouchList const& touches)
{
    if (m_pressedButton && !touches.empty()
        && MyAPI::IsHit(m_pressedButton, touches.front()->getLocation(), kButtonMargin)) {
        // Only the sprite was remembered, so its index is looked up again to get the address.
        for (int i = 0; i < kButtonCount; ++i) {
            if (m_buttons[i] == m_pressedButton)
                MyAPI::OpenURLPopup(AddressOf(i).c_str());
        }
    }
    ReleasePressedButton();
    return false;
}

// A drag that turns into a scroll drops the press, so the touch-up that follows finds no pressed
// button and opens nothing.
void TitleNodeQuandrelGames::ScrollStart()
{
    ReleasePressedButton();
}

void TitleNodeQuandrelGames::ReleasePressedButton()
{
    if (!m_pressedButton)
        return;
    m_pressedButton->setColor({ 255, 255, 255 });
    m_pressedButton = nullptr;
}
