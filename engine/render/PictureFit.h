#pragma once

namespace engine {

// How a host shows the game's picture in the space it has, the same rule for every host (the
// desktop window and fullscreen, the Java window, the page).
enum class PictureScaling {
    // The largest whole scale of the art when it fills most of the height; else the height is
    // filled through a sharp-pixel filter (nearest up to the next whole scale, then linear down),
    // which keeps every art pixel's edges hard with at most a one-pixel soft seam.
    Sharp,
    // Whole scales only (at least 1), letterboxed: every art pixel the same square of screen
    // pixels, at the price of unused space.
    WholePixels,
};

// Where the picture goes in the space and how it gets there.
struct PictureFit {
    // The picture's place in the space, in its pixels, origin top left.
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    // The whole scale of the art that the nearest step makes (the picture itself when `smooth` is
    // false).
    int wholeScale { 1 };
    // True when a linear step from `wholeScale` times the art down to `width` x `height` follows.
    bool smooth { false };

    bool operator==(PictureFit const&) const = default;
};

// The share of the available height a whole scale must fill to be taken over the filter.
inline constexpr double kWholeScaleFill = 0.85;

// Fits art of `artWidth` x `artHeight` pixels into a space of `spaceWidth` x `spaceHeight` pixels,
// centred. A space smaller than the art is filled through the filter (or, with whole pixels only,
// shows the art at scale 1, centred and cut at the edges); an empty space gives an empty picture.
PictureFit fitPicture(int spaceWidth, int spaceHeight, int artWidth, int artHeight, PictureScaling scaling);

}
