#include "atlas/MainAtlas.h"

#include "atlas/AtlasArt.h"
#include "atlas/AtlasRegions.h"
#include "atlas/Palette.h"

namespace atlas {

namespace {

struct ColourPixel {
    int x;
    int y;
    Rgba colour;
};

// The single pixels the game stretches into blocks of colour, with the colour each use needs.
constexpr ColourPixel kColourPixels[] = {
    { 520, 960, palette::endingBand },    // behind the first ending's buttons
    { 282, 654, palette::doorLight },     // the first ending rises out of the door's light
    { 250, 64, palette::night },          // between the endings; the night window of wall 2
    { 30, 30, palette::coverPlate },      // panel cover; the vent of wall 1
    { 20, 150, palette::doorLight },      // fade through the open door; the panel's digit window
    { 465, 186, palette::buttonLit },     // lit bank box button
    { 680, 858, palette::veil },
    { 730, 50, palette::photoBack },      // back of the photo; its white border
    { 20, 800, palette::titleBack },
    { 190, 824, palette::highlight },
    { 190, 928, palette::highlight },
    { 328, 738, palette::dim },           // the new-game window's dark middle
    { 188, 818, palette::highlight },
};

}

void paintColourPixels(Canvas& canvas)
{
    for (auto const& pixel : kColourPixels)
        canvas.set(pixel.x, pixel.y, pixel.colour);
}

}

engine::Image buildMainAtlas()
{
    atlas::Canvas canvas(atlas::kAtlasSize, atlas::kAtlasSize);
    atlas::paintItems(canvas);
    atlas::paintWalls(canvas);
    atlas::paintCloseups(canvas);
    atlas::paintInterface(canvas);
    atlas::paintScreens(canvas);
    atlas::paintColourPixels(canvas);
    return canvas.image();
}
