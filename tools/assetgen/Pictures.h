#pragma once

#include "Canvas.h"
#include "PixelFont.h"

#include <string>

namespace assetgen {

// "common_ui.png": the title screen's background, scroll arrows and page mark, at 1x.
engine::Image buildCommonUi();

// The launch splash at 1x (160 x 240): the publisher's mark on a light ground. The game shows
// it as an ordinary sprite, so the caller writes it enlarged to the screen's pixel size.
engine::Image buildSplash(PixelFont const& font);

// The small "Loading..." mark at 1x (41 x 10), dark text on a transparent ground.
engine::Image buildLoadingMark(PixelFont const& font);

// The desktop window's icon at 1x (32 x 32): the locked room's door with its key, on the night
// blue of the title. Written enlarged, as the desktop shows icons smoothly.
engine::Image buildIcon();

// The texts drawn into one language's review-window picture.
struct ReviewWindowTexts {
    char const* title;
    char const* body;   // lines separated by '\n'
    char const* button;
};
ReviewWindowTexts const& reviewWindowTexts(int languageIndex);

// A review-window picture (128 x 128): the 118 x 110 window at the top left with the request
// text, the close button and the review button where the dialog's tap areas fall when the window
// rests at the centre of the screen at scale 2. Pixel (4, 3) is opaque white: the dialog stretches
// it for its dimming (tinted black) and for the button highlights.
engine::Image buildReviewWindow(PixelFont const& font, ReviewWindowTexts const& texts);

}
