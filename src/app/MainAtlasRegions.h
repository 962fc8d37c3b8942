/*
 * Holds the table of atlas rectangles and looks them up by name while the program is compiled. A
 * name goes through region, which searches the table; rect turns the entry found into the float
 * rectangle a sprite takes, and part does the same for a piece of it after checking that the piece
 * fits. All three functions are consteval, so a misspelt name or an oversized piece stops the
 * build and no search is left for run time. Code with names known only at run time has to walk
 * kAtlasRegions itself.
 */
#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <string_view>

// The named rectangles of the main atlas "main_dot.png": the asset generator paints each one, and
// the game, the atlas sheet tool and the tests cut them by name, so a picture's place is written
// here once.
namespace atlas {

// How the game uses a region: a picture drawn as it is, or a single pixel stretched into a
// plain block of its colour (fades, dims, highlights), which must then be fully opaque.
enum class RegionUse { Picture, Colour };

// One rectangle of "main_dot.png" that the game cuts, in 1x atlas pixels (origin top left).
struct AtlasRegion {
    // The key that region compares, so it must be unique: of two entries with one name, the later
    // could not be reached. The part before the dot groups entries for the reader, as in
    // "wall1.door", but the lookup gives the dot no meaning, and "digits" has none.
    std::string_view name;
    // Left edge in the sheet. Regions may overlap: "ending1.shareButton" at x 548 lies inside
    // "ending1.picture" at x 504, so moving the picture means moving its buttons by the same
    // amount. The button's centre is 548 - 504 + 23 = 67 pixels into the picture, and at scale 2
    // that is the 134 its note gives.
    int x;
    // Top edge, counted downwards. The same button starts 951 - 784 = 167 rows into its picture;
    // adding half its height, 9, gives 176, or 352 points at scale 2. The position in its note is
    // therefore a centre, not a corner.
    int y;
    // Width in atlas pixels, not points: a full-screen picture is 160 wide and fills the 320
    // points of the design width at scale 2. For a glyph strip it covers the whole strip; the 44
    // of "digits" holds 11 glyphs of 4.
    int w;
    // Height in atlas pixels; 240 at scale 2 fills the 480 points of the design height. For
    // "wall2.tree" this is the tallest cut, since part refuses anything above 48.
    int h;
    // Each Colour entry in the table is 1 x 1, so its pixel can be scaled directly to the size of
    // the block: "detail.item10Back" becomes 192 x 135, the size of the 64 x 45 front at scale 3.
    // The lookups below ignore this field, so rect on a Colour name yields a one-pixel rectangle.
    RegionUse use;
    // A note for readers that the lookups below do not use. Scales, opacities and positions given
    // here are text only, so a change to x, y, w or h has to be carried into the note by hand.
    std::string_view what;
};

// Side of the sheet in the same 1x pixels as the table. For each entry x + w and y + h must not
// exceed it: "title.picture" ends exactly at the bottom, 784 + 240 = 1024, and "icon.item14" comes
// closest to the right edge, 1000 + 17 = 1017. The lookups do not check this limit.
inline constexpr int kAtlasSize = 1024;

using enum RegionUse;

// Every rectangle the game names, grouped by the screen that uses it. Scale 2 unless noted;
// "on screen" positions are view points (origin top left, y down).
inline constexpr std::array kAtlasRegions = std::to_array<AtlasRegion>({
    // Ending screens.
    { "ending1.picture", 504, 784, 160, 240, Picture, "first ending, full screen; share and review buttons painted at their places" },
    { "ending1.buttonPanel", 520, 960, 1, 1, Colour, "148 x 40 block behind and over the ending buttons; the picture's colour around them" },
    { "ending1.shareButton", 548, 951, 46, 18, Picture, "share button, cut from the ending picture at (134, 352)" },
    { "ending1.reviewButton", 602, 951, 18, 18, Picture, "review button, cut from the ending picture at (214, 352)" },
    { "ending1.cover", 282, 654, 1, 1, Colour, "full-screen cover the ending comes up from; equals the door fade colour" },
    { "ending2.fade", 250, 64, 1, 1, Colour, "fade from the first to the second ending and cover of the second" },
    { "ending2.picture", 600, 536, 160, 240, Picture, "second ending, full screen; two text lines at y 84 and 116, link area (118, 160, 84, 112)" },
    { "ending2.pointer", 552, 584, 12, 10, Picture, "bobbing pointer at (160, 152)" },
    { "ending2.titleButton", 536, 600, 46, 20, Picture, "back-to-title button at (160, 396)" },

    // Room set.
    { "room.turnMark", 741, 781, 38, 38, Picture, "turning mark, opacity 127, rotated while the walls slide" },

    // Wall 1: door, code panel and its cover.
    { "wall1.background", 0, 0, 160, 120, Picture, "wall 1, 320 x 240 points" },
    { "wall1.coverColour", 30, 30, 1, 1, Colour, "panel cover, 52 x 52 and 50 x 50 blocks at (56, 131)" },
    { "wall1.panelClosed", 16, 53, 24, 25, Picture, "code panel, closed lid; cut at its own place" },
    { "wall1.panelUnlocked", 16, 232, 24, 25, Picture, "code panel, lid unlocked" },
    { "wall1.panelOpen", 16, 264, 24, 25, Picture, "code panel, lid open" },
    { "wall1.door", 58, 24, 44, 88, Picture, "exit door, cut at its own place" },
    { "wall1.doorAjar", 64, 208, 44, 88, Picture, "exit door ajar" },
    { "wall1.doorOpen", 112, 208, 44, 88, Picture, "exit door open, light beyond" },
    { "wall1.panelItemMark", 1003, 187, 10, 10, Picture, "item 11 in the open panel, scale 1, rotated 90 degrees" },
    { "digits", 7, 123, 44, 5, Picture, "digit strip: 0 to 9 and the comma, 4 x 5 each" },
    { "wall1.coverLoose1", 72, 136, 24, 25, Picture, "panel cover loosened once" },
    { "wall1.coverLoose2", 72, 168, 24, 25, Picture, "panel cover loosened twice" },
    { "wall1.fade", 20, 150, 1, 1, Colour, "full-screen fade after the door opens" },

    // Wall 2: trees, cat, gacha machine.
    { "wall2.background", 160, 0, 160, 120, Picture, "wall 2, 320 x 240 points" },
    { "wall2.catBody", 280, 144, 24, 40, Picture, "cat body at (264, 184), holding the colour box" },
    { "wall2.catHead", 280, 130, 24, 14, Picture, "cat head asleep at (264, 130)" },
    { "wall2.leftEyeOpen", 280, 193, 12, 15, Picture, "left half of the head, eye open" },
    { "wall2.leftEyeClosed", 280, 217, 12, 15, Picture, "left half of the head, eye shut" },
    { "wall2.rightEyeOpen", 292, 193, 12, 15, Picture, "right half of the head, eye open" },
    { "wall2.rightEyeClosed", 292, 217, 12, 15, Picture, "right half of the head, eye shut" },
    { "wall2.item9OnCat", 1000, 155, 16, 10, Picture, "item 9 on the cat, scale 1" },
    { "wall2.item12OnTree", 200, 130, 7, 6, Picture, "item 12 on top of a tree" },
    { "wall2.tree", 176, 128, 16, 48, Picture, "tree, cut 16 to 48 high from the top, bottom on the pot" },
    { "wall2.coinMark", 232, 184, 2, 2, Picture, "coin light, scale 1 on the wall, scale 4 in the machine" },

    // Wall 3: desk, chest, bank box, book, garbage can.
    { "wall3.background", 320, 0, 160, 120, Picture, "wall 3, 320 x 240 points" },
    { "wall3.drawer4Mark", 427, 94, 2, 2, Picture, "knob shown on drawer 4 once unlocked" },
    { "wall3.prizeMark", 1004, 92, 8, 8, Picture, "item 5 on the bank box, scale 0.5; in the box, scale 2" },
    { "wall3.item4", 537, 161, 2, 1, Picture, "item 4 on the floor" },
    { "wall3.slotMark", 504, 194, 10, 6, Picture, "card in the bank box slot, lid closed" },
    { "wall3.slotMarkOpen", 504, 202, 10, 6, Picture, "card in the bank box slot, lid open" },
    { "wall3.item14", 360, 301, 6, 11, Picture, "item 14 standing on the desk" },
    { "wall3.lockMark", 1004, 221, 8, 6, Picture, "item 15 part in drawer 6's lock; also item 15 dropping on wall 4" },
    { "wall3.buttonMark", 465, 186, 1, 1, Colour, "bank box button in miniature; a lit button's colour" },

    // Wall 4: posters, curtain, item 6.
    { "wall4.background", 480, 0, 160, 120, Picture, "wall 4, 320 x 240 points" },
    { "wall4.item6Mark", 559, 13, 2, 2, Picture, "bare wall put over item 6 once taken" },
    { "wall4.behindCurtain", 560, 240, 64, 40, Picture, "panel revealed behind the curtain" },
    { "wall4.curtainClosed", 560, 128, 64, 50, Picture, "curtain closed" },
    { "wall4.curtainOpen", 560, 184, 64, 50, Picture, "curtain open, see-through in the middle" },

    // Close-up base.
    { "closeup.veil", 680, 858, 1, 1, Colour, "dark veil over the wall area, opacity 127" },

    // Code-entry close-ups.
    { "panel.body", 8, 136, 48, 50, Picture, "code panel close-up, two digit windows, two buttons, the lid" },
    { "panel.lidUnlocked", 10, 192, 44, 14, Picture, "lid unlocked" },
    { "panel.lidOpen", 10, 208, 44, 14, Picture, "lid open" },
    { "lock.body", 416, 264, 40, 30, Picture, "three-dial lock of drawer 6" },
    { "lock.dialBlank", 411, 304, 4, 6, Picture, "dial without its part" },
    { "lock.dialDigits", 416, 304, 49, 6, Picture, "dial glyphs 0 to 9, 4 x 6 each at a pitch of 5" },
    { "bank.closed", 479, 200, 18, 22, Picture, "bank box, lid closed, scale 4" },
    { "bank.closedReady", 479, 224, 18, 22, Picture, "bank box closed, card in and powered" },
    { "bank.open", 477, 248, 22, 22, Picture, "bank box, lid open, battery cover screwed" },
    { "bank.openUnscrewed", 477, 272, 22, 22, Picture, "lid open, battery cover off" },
    { "bank.openBattery", 477, 296, 22, 22, Picture, "lid open, battery in" },
    { "bank.openReady", 477, 320, 22, 22, Picture, "lid open, battery and card in" },
    { "bank.buttonPanel", 466, 154, 36, 30, Picture, "button panel of the bank box" },
    { "bank.buttonPanelCard", 466, 152, 36, 32, Picture, "button panel with the card showing above it" },
    { "bank.button", 464, 184, 4, 4, Picture, "a lit button, scale 4" },

    // Container close-ups.
    { "closeup.garbageCan", 448, 124, 20, 20, Picture, "garbage can from above, scale 8" },
    { "closeup.item1InCan", 1000, 36, 16, 6, Picture, "item 1 in the can, scale 4" },
    { "closeup.book", 328, 232, 80, 52, Picture, "open book, scale 2 to 4" },
    { "closeup.colourBox", 312, 128, 36, 44, Picture, "colour box, scale 4" },
    { "closeup.drawer1", 360, 128, 48, 44, Picture, "drawer 1 from above, scale 4" },
    { "closeup.drawer", 360, 176, 48, 44, Picture, "drawers 2, 3 and 4 from above, scale 4" },
    { "closeup.drawer6", 416, 200, 44, 56, Picture, "drawer 6 from above, scale 4" },
    { "closeup.item10InDrawer", 1000, 9, 16, 13, Picture, "item 10 in drawer 2, scale 4" },
    { "closeup.item8InDrawer", 1000, 73, 16, 14, Picture, "item 8 in drawer 4, scale 4" },
    { "closeup.item12InDrawer", 1001, 50, 14, 12, Picture, "item 12 in drawer 6, scale 4" },
    { "closeup.posterUpper", 512, 152, 16, 16, Picture, "upper poster, scale 4; mirrored for the left one" },
    { "closeup.posterUnder", 512, 128, 16, 16, Picture, "lower poster, scale 4; mirrored for the left one" },
    { "closeup.item3OnPoster", 537, 154, 4, 4, Picture, "item 3 behind the upper right poster" },
    { "closeup.item2OnPoster", 537, 137, 5, 4, Picture, "item 2 behind the lower right poster" },

    // Gacha machine.
    { "gacha.machine", 235, 128, 34, 52, Picture, "capsule machine, scale 4" },
    { "gacha.handle", 240, 184, 8, 8, Picture, "handle, turns" },
    { "gacha.prize", 1000, 140, 16, 8, Picture, "item 13 in the outlet, scale 2" },

    // Game UI overlay and item panel.
    { "ui.keyBar", 672, 864, 160, 16, Picture, "key bar at (160, 328)" },
    { "ui.pageButton", 839, 888, 20, 20, Picture, "page button at (290, 373)" },
    { "ui.leftKey", 676, 832, 48, 16, Picture, "turn left key at (56, 328)" },
    { "ui.backKey", 728, 832, 48, 16, Picture, "back key at (160, 328)" },
    { "ui.rightKey", 780, 832, 48, 16, Picture, "turn right key at (264, 328)" },
    { "panel.selectFrame", 704, 796, 24, 24, Picture, "selection frame, see-through inside" },
    { "panel.cell", 675, 886, 24, 24, Picture, "empty item cell" },
    { "panel.shareButton", 675, 990, 50, 24, Picture, "share button cell" },
    { "panel.optionsButton", 727, 990, 24, 24, Picture, "options button cell" },
    { "panel.reviewButton", 753, 990, 24, 24, Picture, "review button cell" },
    { "panel.titleButton", 779, 990, 24, 24, Picture, "back-to-title button cell" },
    { "panel.frame", 840, 992, 160, 32, Picture, "panel frame, 320 x 64 points at (160, 448)" },
    { "icon.item1", 1000, 31, 16, 16, Picture, "item 1: paper note" },
    { "icon.item2", 1000, 121, 16, 15, Picture, "item 2: copper key" },
    { "icon.coin", 1000, 88, 16, 16, Picture, "items 3, 4 and 5: coin" },
    { "icon.item6", 1000, 104, 16, 16, Picture, "item 6: silver key" },
    { "icon.item7", 1000, 168, 16, 16, Picture, "item 7: spanner" },
    { "icon.item8", 1000, 72, 16, 16, Picture, "item 8: fish" },
    { "icon.item9", 1000, 152, 16, 16, Picture, "item 9: card" },
    { "icon.item10", 1000, 8, 16, 15, Picture, "item 10: photo" },
    { "icon.item11", 1000, 186, 16, 12, Picture, "item 11: battery" },
    { "icon.item12", 1000, 49, 16, 14, Picture, "item 12: star" },
    { "icon.item13", 1000, 138, 16, 12, Picture, "item 13: exit key" },
    { "icon.item14", 1000, 201, 17, 15, Picture, "item 14: screwdriver" },
    { "icon.item15", 1002, 219, 12, 10, Picture, "item 15: lock part" },

    // Item close-up.
    { "detail.frame", 839, 767, 154, 114, Picture, "close-up frame, see-through inside" },
    { "detail.item1Front", 720, 8, 64, 24, Picture, "item 1 front, scale 3" },
    { "detail.item1Back", 648, 8, 64, 24, Picture, "item 1 back, scale 3" },
    { "detail.item9Front", 648, 40, 32, 20, Picture, "item 9 front, scale 4" },
    { "detail.item9Back", 648, 88, 32, 20, Picture, "item 9 back, scale 4" },
    { "detail.item10Front", 720, 40, 64, 45, Picture, "item 10 front, scale 3" },
    { "detail.item10Back", 730, 50, 1, 1, Colour, "item 10 back: a 192 x 135 block of this colour" },
    { "detail.item15Front", 656, 112, 16, 12, Picture, "item 15 front, scale 6" },
    { "detail.item15Back", 656, 128, 16, 12, Picture, "item 15 back, scale 6" },

    // Title screen.
    { "title.backColour", 20, 800, 1, 1, Colour, "background behind the title pages" },
    { "title.leftArrow", 264, 672, 8, 12, Picture, "page arrow left" },
    { "title.rightArrow", 274, 672, 8, 12, Picture, "page arrow right" },
    { "title.picture", 0, 784, 160, 240, Picture, "title page with its buttons" },
    { "title.playHighlight", 190, 824, 1, 1, Colour, "124 x 44 highlight over new game and continue, opacity 128" },
    { "title.smallHighlight", 190, 928, 1, 1, Colour, "highlight over the small buttons, opacity 127" },

    // Dialogs and side screens.
    { "confirm.dim", 328, 738, 1, 1, Colour, "full-screen dim and button highlight of the new-game window" },
    { "confirm.window", 264, 709, 128, 72, Picture, "new-game window with its two button faces" },
    { "howto.picture", 336, 784, 160, 240, Picture, "how-to page, text blocks at y 88, 120, 184, 284" },
    { "side.backHighlight", 188, 818, 1, 1, Colour, "50 x 22 highlight over the back buttons" },
    { "options.picture", 168, 784, 160, 240, Picture, "options page with its labels" },
    { "options.soundMark", 672, 786, 24, 9, Picture, "sound on, at (200, 90)" },
    { "options.languageMark0", 672, 797, 24, 9, Picture, "Japanese chosen, at (200, 122)" },
    { "options.languageMark1", 672, 808, 24, 9, Picture, "English chosen, at (264, 122)" },

    // Publisher games page: Japanese column at x 8, English at x 136.
    { "games.heading", 264, 688, 160, 17, Picture, "heading at (160, 31)" },
    { "games.jp.button0", 8, 616, 122, 34, Picture, "role-playing games" },
    { "games.jp.button1", 8, 652, 122, 34, Picture, "casual games" },
    { "games.jp.button2", 8, 688, 122, 34, Picture, "idle games" },
    { "games.jp.button3", 8, 724, 122, 34, Picture, "all games" },
    { "games.en.button0", 136, 616, 122, 34, Picture, "role-playing games" },
    { "games.en.button1", 136, 652, 122, 34, Picture, "casual games" },
    { "games.en.button2", 136, 688, 122, 34, Picture, "idle games" },
    { "games.en.button3", 136, 724, 122, 34, Picture, "all games" },
    { "games.facebook", 13, 761, 112, 20, Picture, "the publisher's social page" },
});

// The region of that name. A name the table lacks does not compile.
consteval AtlasRegion const& region(std::string_view name)
{
    // Returns a reference into the table, not a copy; the table has static storage, so the
    // reference remains valid after the call. The walk costs only compile time, so entries can be
    // ordered by screen rather than by frequency of use.
    for (AtlasRegion const& r : kAtlasRegions) {
        // Compares the full text, letter case included: "icon.item1" does not match the longer
        // "icon.item10". The first hit ends the search.
        if (r.name == name)
            return r;
    }
    // Constant evaluation may not reach a throw, so the compiler rejects the call and nothing is
    // thrown at run time. A renamed or removed entry thus shows up as a build error wherever the
    // old name is still used.
    throw "no atlas region of that name";
}

// The texture rectangle of a region, as the game's sprites take it.
consteval engine::Rect rect(std::string_view name)
{
    AtlasRegion const& r = region(name);
    // The casts are needed because braces refuse the narrowing from int to float. Nothing is lost,
    // as whole numbers up to 1024 are exact in a float: "icon.coin" gives 1000, 88, 16, 16. The
    // result is not scaled; CCSpriteUnRetina expects atlas pixels at either content scale.
    return { static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h) };
}

// A part of a region: width x height from `dx` right of its top left corner (one glyph of a strip,
// a picture cut shorter).
consteval engine::Rect part(std::string_view name, int dx, int width, int height)
{
    // Offsets count from this entry's own corner, so a strip can move in the sheet without a
    // change in the callers.
    AtlasRegion const& r = region(name);
    // Keeps a cut from showing pixels of a neighbouring picture. For "digits", 44 wide, dx 40 with
    // width 4 ends at 44 and passes, while dx 41 ends at 45 and stops the build. A width or height
    // of zero passes. Glyph borders are unknown to the check: "lock.dialDigits" has a pitch of 5,
    // so digit 9 must be asked for at dx 45, where its 4 pixels end exactly at the strip's width
    // of 49.
    if (dx < 0 || width < 0 || height < 0 || dx + width > r.w || height > r.h)
        throw "the part reaches outside its region";
    // Only x moves; y stays, so a shorter cut keeps the top rows and drops the bottom ones. Digit
    // 3 of "digits" is at dx 12 and gives 7 + 12 = 19, 123, 4, 5. "wall2.tree" cut to a height of
    // 30 gives 176, 128, 16, 30, which is 32 x 60 points at scale 2.
    return { static_cast<float>(r.x + dx), static_cast<float>(r.y), static_cast<float>(width), static_cast<float>(height) };
}

}
