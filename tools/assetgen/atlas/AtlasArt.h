#pragma once

#include "app/MainAtlasRegions.h"
#include "atlas/Painter.h"

// The painting steps of the main atlas, one per family of pictures. Later steps may copy from
// earlier ones (the walls copy the posters, the gacha close-up the coin light), so the order in
// buildMainAtlas is part of the contract.
namespace atlas {

void paintItems(Canvas& canvas);
void paintWalls(Canvas& canvas);
void paintCloseups(Canvas& canvas);
void paintInterface(Canvas& canvas);
void paintScreens(Canvas& canvas);
// Writes every plain-colour pixel last, so a picture drawn around one cannot change it.
void paintColourPixels(Canvas& canvas);

// Shared motifs.
void paintFloor(Painter& p, int width, int floorTop);
// A striped wallpaper: the base colour with a darker stripe every `pitch` columns.
void paintWallpaper(Painter& p, int width, int height, Rgba base, Rgba stripe, int pitch);
// A 4 x 3 arrow pointing right (or left when flipped), the turn hint motif.
void paintArrow(Painter& p, int x, int y, Rgba colour, Flip flip);
// Icons of the menu buttons, reused on the title and ending pictures.
void paintStarBadge(Painter p, int x, int y, Rgba colour);
void paintHouseBadge(Painter p, int x, int y, Rgba colour, Rgba door);
void paintGearBadge(Painter p, int centreX, int centreY, Rgba colour, Rgba hole);

}
