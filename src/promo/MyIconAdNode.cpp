/*
 * Shows a centred row of randomly chosen app icons and opens the store page of a tapped one.
 * UpdateIcon, which init calls once the layout fields are set, asks the shared catalogue for the
 * eligible apps, shuffles them and builds one sprite and one MyIconAdNodeInfo for each icon shown.
 * The touch handlers work on that list: ToucheBegan remembers the icon hit in m_pressedIcon and
 * tints it, and ToucheEnded opens its page if the finger is still on it, then releases it.
 */
#include "promo/MyIconAdNode.h"

#include "app/GameSound.h"
#include "platform/MyAPI.h"
#include "promo/CAppInfoDownloadManager.h"
#include "promo/PromoRandom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {

constexpr engine::Color3B kPressedTint { 128, 128, 128 };
constexpr engine::Color3B kReleasedTint { 255, 255, 255 };

// The candidates in a random order: each draw takes one of those left, uniformly.
std::vector<int> shuffled(std::vector<int> candidates)
{
    std::vector<int> order;
    order.reserve(candidates.size());
    while (!candidates.empty()) {
        // With candidates {4, 7, 9}, a draw of 1 takes 7 and leaves {4, 9} for the next draw, so
        // no entry is drawn twice. DrawIndex stays below the count it is given, which keeps the
        // iterator valid.
        auto picked = candidates.begin() + PromoRandom::DrawIndex(static_cast<int>(candidates.size()));
        order.push_back(*picked);
        candidates.erase(picked);
    }
    return order;
}

}

MyIconAdNode* MyIconAdNode::create(engine::Vec2 const& position, int maxIcons, float iconScale, float spacing, int groupType)
{
    return engine::createAutoreleased<MyIconAdNode>(position, maxIcons, iconScale, spacing, groupType);
}

bool MyIconAdNode::init(engine::Vec2 const& position, int maxIcons, float iconScale, float spacing, int groupType)
{
    m_position = position;
    m_maxIcons = maxIcons;
    m_iconScale = iconScale;
    m_spacing = spacing;
    m_groupType = groupType;
    UpdateIcon();
    return true;
}

void MyIconAdNode::UpdateIcon()
{
    // The sprites are reached through the entries, so they must leave the node before the list is
    // cleared.
    for (engine::Ref<MyIconAdNodeInfo> const& icon : m_icons)
        removeChild(icon->m_sprite.get(), true);
    m_icons.clear();
    // The icon under the finger is gone; a touch-up must not open a page no longer shown.
    m_pressedIcon.reset();
    if (!MyAPI::IsInternetConnection())
        return;

    CAppInfoDownloadManager* catalogue = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
    std::vector<int> candidates;
    catalogue->GetEnableAppInfoIndex(candidates, m_groupType);
    std::vector<int> order = shuffled(std::move(candidates));

    int count = std::min(m_maxIcons, static_cast<int>(order.size()));
    if (count <= 0)
        return;
    auto step = static_cast<float>(static_cast<double>(m_iconScale) * kIconPoints + m_spacing);
    // Centres the row on m_position.x. Three icons at scale 1 with spacing 10 give a step of 67;
    // around x = 160 they stand at 93, 160 and 227.
    auto x = static_cast<float>(m_position.x - (count - 1) * 0.5 * step);
    engine::Director& director = engine::Director::shared();
    // x advances in the loop header, so a slot skipped by continue still takes up its step.
    for (int slot = 0; slot < count; ++slot, x += step) {
        int app = order[static_cast<size_t>(slot)];
        std::string path;
        catalogue->GetAppIconFileName(app, path);
        engine::Sprite* sprite = path.empty() ? nullptr : engine::Sprite::create(path);
        // A picture that does not load leaves its place in the row empty.
        if (!sprite)
            continue;
        sprite->setPosition(director.convertToGL({ x, m_position.y }));
        sprite->setScale(m_iconScale);
        addChild(sprite);
        std::string index;
        std::string appId;
        std::string url;
        catalogue->GetAppInfo(app, index, appId);
        catalogue->GetAppURL(app, url);
        m_icons.emplace_back(MyIconAdNodeInfo::create(sprite, appId, url));
    }
}

bool MyIconAdNode::ToucheBegan(engine::TouchList const& touches)
{
    if (!isVisible() || touches.empty())
        return false;
    engine::Vec2 point = touches.front()->getLocation();
    for (engine::Ref<MyIconAdNodeInfo> const& icon : m_icons) {
        if (MyAPI::IsHit(icon->m_sprite.get(), point)) {
            m_pressedIcon = icon;
            icon->m_sprite->setColor(kPressedTint);
            return true;
        }
    }
    return false;
}

bool MyIconAdNode::ToucheEnded(engine::TouchList const& touches)
{
    if (touches.empty()) {
        // A cancel opens nothing; the result has to be read before the release clears
        // m_pressedIcon.
        bool pressed = static_cast<bool>(m_pressedIcon);
        ReleasePressedIcon();
        return pressed;
    }
    if (!isVisible() || !m_pressedIcon)
        return false;
    if (MyAPI::IsHit(m_pressedIcon->m_sprite.get(), touches.front()->getLocation())) {
        GameSound::Play(GameSound::Click);
        MyAPI::OpenAppStore(m_pressedIcon->m_appId.c_str(), m_pressedIcon->m_url.c_str());
    }
    ReleasePressedIcon();
    return true;
}

void MyIconAdNode::ReleasePressedIcon()
{
    if (m_pressedIcon)
        m_pressedIcon->m_sprite->setColor(kReleasedTint);
    m_pressedIcon.reset();
}
