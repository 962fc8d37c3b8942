#pragma once

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "promo/MyIconAdNodeInfo.h"
#include "engine/scene/Node.h"

#include <vector>

// A row of up to `m_maxIcons` icons of the publisher's other apps, drawn at random from the
// catalogue; tapping an icon opens its store page. Icons are placed in view coordinates (origin
// top left, y down) around `m_position`; the node itself stays at the scene's origin.
class MyIconAdNode : public engine::Node {
public:
    // The icons are pictures of this many points square.
    static constexpr double kIconPoints = 57;

    static MyIconAdNode* create(engine::Vec2 const& position, int maxIcons, float iconScale, float spacing, int groupType);
    bool init(engine::Vec2 const& position, int maxIcons, float iconScale, float spacing, int groupType);
    using engine::Node::init;

    // Rebuilds the row from the apps that can be shown now; it stays empty offline.
    void UpdateIcon();
    // A touch-down on an icon presses it (greyed). True when an icon was pressed.
    bool ToucheBegan(engine::TouchList const& touches);
    // A touch-up on the pressed icon opens its store page; an empty list is a cancel. Either way
    // the pressed icon is released. True when a pressed icon was released.
    bool ToucheEnded(engine::TouchList const& touches);

    engine::Vec2 m_position;
    int m_maxIcons { 0 };
    float m_iconScale { 1 };
    float m_spacing { 0 };
    int m_groupType { -1 };
    std::vector<engine::Ref<MyIconAdNodeInfo>> m_icons;
    engine::Ref<MyIconAdNodeInfo> m_pressedIcon;

private:
    void ReleasePressedIcon();
};
