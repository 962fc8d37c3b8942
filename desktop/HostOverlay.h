#pragma once

#include "DesktopHost.h"

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"

#include <optional>
#include <string>

namespace desktop {

// What the host shows over the game: the placeholders of the ads the game asked for, a notice and
// the quit question. Everything but the question stays in the 50-point band at the bottom, where the
// phone's banner goes, so no press outside it is kept from the game.
struct OverlayContent {
    // Shown only when the player asked for the placeholders.
    AdRequests ads;
    // What the placeholders read, in the game's language: never the network's name, which is the
    // game's business and not the player's.
    std::string adLabel;
    // A short notice at the bottom of the picture ("Copied to the clipboard"); empty for none.
    std::string notice;
    // The question and its answers when it is asked.
    struct Question {
        std::string text;
        std::string yes;
        std::string no;
        bool operator==(Question const&) const = default;
    };
    std::optional<Question> quit;
    bool operator==(OverlayContent const&) const = default;
};

// The parts of the overlay a press may land on.
enum class OverlayPart {
    None,
    Banner,
    Popup,
    QuitYes,
    QuitNo,
    // The rest of the screen while the question is asked: it takes every press.
    QuitVeil,
};

// The band of the banner in view points (origin top left): the bottom 50 points.
inline constexpr engine::Rect kBannerBand { 0, 430, 320, 50 };
// The popup placeholder: a small box at the right end of the band.
inline constexpr engine::Rect kPopupBox { 196, 434, 120, 42 };
// The notice, above the band, where it hides no button of the game's for long.
inline constexpr engine::Rect kNoticeBox { 10, 388, 300, 34 };
inline constexpr engine::Rect kQuitYesButton { 60, 250, 90, 32 };
inline constexpr engine::Rect kQuitNoButton { 170, 250, 90, 32 };

// Which part of `content` lies under a view point; the question, when asked, is on top.
OverlayPart overlayPartAt(OverlayContent const& content, engine::Vec2 viewPoint);

// Draws the overlay with the game's own pixel font, at the frame's size (the design screen at the
// content scale), transparent where it shows nothing.
class HostOverlay {
public:
    // The picture of `content`; drawn again only when the content changed.
    engine::Image const& draw(OverlayContent const& content);
    bool empty(OverlayContent const& content) const;

private:
    engine::SoftwareRenderer m_renderer;
    std::optional<OverlayContent> m_drawn;
};

}
