#include "atlas/MainAtlas.h"

#include "atlas/AtlasArt.h"
#include "atlas/Palette.h"

namespace atlas {

namespace {

struct ColourPixel {
    AtlasRegion const* region;
    Rgba colour;
};

// The single pixels the game stretches into blocks of colour, with the colour each use needs.
ColourPixel const kColourPixels[] = {
    { &region("ending1.buttonPanel"), palette::endingBand }, // behind the first ending's buttons
    { &region("ending1.cover"), palette::doorLight }, // the first ending rises out of the door's light
    { &region("ending2.fade"), palette::night }, // between the endings; the night window of wall 2
    { &region("wall1.coverColour"), palette::coverPlate }, // panel cover; the vent of wall 1
    { &region("wall1.fade"), palette::doorLight }, // fade through the open door; the panel's digit window
    { &region("wall3.buttonMark"), palette::buttonLit }, // lit bank box button
    { &region("closeup.veil"), palette::veil },
    { &region("detail.item10Back"), palette::photoBack }, // back of the photo; its white border
    { &region("title.backColour"), palette::titleBack },
    { &region("title.playHighlight"), palette::highlight },
    { &region("title.smallHighlight"), palette::highlight },
    { &region("confirm.dim"), palette::dim }, // the new-game window's dark middle
    { &region("side.backHighlight"), palette::highlight },
};

}

void paintColourPixels(Canvas& canvas)
{
    for (auto const& pixel : kColourPixels)
        canvas.set(pixel.region->x, pixel.region->y, pixel.colour);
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
