/*
 * Integer division finds the largest whole scale that fits both axes; Sharp scaling falls back to
 * a fractional fit when that scale leaves too much height unused.
 */
#include "engine/render/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

PictureFit fitPicture(int spaceWidth, int spaceHeight, int artWidth, int artHeight, PictureScaling scaling)
{
    if (spaceWidth <= 0 || spaceHeight <= 0 || artWidth <= 0 || artHeight <= 0)
        return {};
    auto centred = [&](int width, int height, int wholeScale, bool smooth) {
        return PictureFit { (spaceWidth - width) / 2, (spaceHeight - height) / 2, width, height, wholeScale, smooth };
    };
    int const whole = std::min(spaceWidth / artWidth, spaceHeight / artHeight);
    if (scaling == PictureScaling::WholePixels) {
        // `whole` is 0 when the space is smaller than the art; scale 1 then makes the centred
        // offsets negative.
        int const scale = std::max(1, whole);
        return centred(artWidth * scale, artHeight * scale, scale, false);
    }
    // Only height counts: 320x180 art in 1280x800 gets scale 4, as 720 >= 680.
    if (whole >= 1 && artHeight * whole >= kWholeScaleFill * spaceHeight)
        return centred(artWidth * whole, artHeight * whole, whole, false);
    // Fit the height, or the width where the space is narrower than the art's shape.
    double const fit = std::min(double(spaceWidth) / artWidth, double(spaceHeight) / artHeight);
    int const width = std::max(1, int(std::lround(artWidth * fit)));
    int const height = std::max(1, int(std::lround(artHeight * fit)));
    // A width-bound fit can land exactly on the whole scale, as 320x180 art in 640x1000 does at 2,
    // and needs no filter.
    if (width == artWidth * whole && height == artHeight * whole)
        return centred(width, height, whole, false);
    return centred(width, height, std::max(1, int(std::ceil(fit))), true);
}

}
