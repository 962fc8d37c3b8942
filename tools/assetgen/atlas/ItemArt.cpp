#include "atlas/AtlasArt.h"
#include "atlas/Palette.h"

// The fifteen items: panel icons (16 wide, items 3 to 5 share the coin), the smaller pictures
// the rooms cut out of those icons, and the front and back pictures of the item close-up.
// Each item has its own shape and colour so the icons are told apart at a glance.
namespace atlas {

using namespace palette;

namespace {

// These tones are local because the shared palette has none like them. The tiny copper key in
// paintItems uses copper as well, so it changes colour together with the icon.
constexpr Rgba copper = rgb(214, 120, 64);
constexpr Rgba copperDark = rgb(140, 70, 36);
constexpr Rgba fish = rgb(90, 150, 220);
constexpr Rgba fishDark = rgb(40, 80, 150);

// The blank rows at the top count towards the position: with the grid anchored at row 31, the
// sheet itself starts at row 35.
void paintNoteIcon(Painter p)
{
    p.art(0, 0, {
        "................",
        "................",
        "................",
        "................",
        ".KKKKKKKKKKKKKK.",
        ".KPPPPPPPPPPPDK.",
        ".KPLLPLLLPLLPDK.",
        ".KPPPPPPPPPPPDK.",
        ".KPLLLPLLPLLLDK.",
        ".KPPPPPPPPPPPDK.",
        ".KPPPPPPPPPPPDK.",
        ".KKKKKKKKKKKKKK.",
    }, { { 'K', ink }, { 'P', paper }, { 'D', paperDark }, { 'L', blue } });
}

void paintCopperKey(Painter p)
{
    p.art(0, 0, {
        "................",
        "................",
        "................",
        "..KKKK..........",
        ".KCCCCK.........",
        "KCCKKCCKKKKKKKK.",
        "KCK..KCCCCCCCCCK",
        "KCK..KCCDDDDDDCK",
        "KCCKKCCKKKCKKCK.",
        ".KCCCCK..KCK.K..",
        "..KKKK....K.....",
    }, { { 'K', ink }, { 'C', copper }, { 'D', copperDark } });
}

// The coin fills its 16 x 16 square with no blank row. Anchored at row 88 it ends at 103, and the
// silver key starts at 104, so one more row would run into that icon.
void paintCoin(Painter p)
{
    p.art(0, 0, {
        ".....KKKKKK.....",
        "...KKYYYYYYKK...",
        "..KYYWWYYYYYYK..",
        ".KYWYYYYYYYYYYK.",
        ".KYYYYDDDDYYYYK.",
        "KYYYYDYYYYDYYYYK",
        "KYYYDYWYYYYDYYYK",
        "KYYYDYYYYYYDYYYK",
        "KYYYDYYYYYYDYYYK",
        "KYYYDYYYYYYDYYYK",
        "KYYYYDYYYYDYYYYK",
        ".KYYYYDDDDYYYYK.",
        ".KYYYYYYYYYYYYDK",
        "..KYYYYYYYYYYDK.",
        "...KKDDDDDDKK...",
        ".....KKKKKK.....",
    }, { { 'K', ink }, { 'Y', gold }, { 'D', brassDark }, { 'W', white } });
}

void paintSilverKey(Painter p)
{
    p.art(0, 0, {
        "....KKKK........",
        "...KSSSSK.......",
        "..KSSKKSSK......",
        "..KSK..KSK......",
        "..KSSKKSSK......",
        "...KSSSSK.......",
        "....KSSK........",
        "....KSSK........",
        "....KSSK........",
        "....KSSKK.......",
        "....KSSSSK......",
        "....KSSKK.......",
        "....KSSSSK......",
        "....KSSKK.......",
        ".....KK.........",
        "................",
    }, { { 'K', ink }, { 'S', steelLight } });
}

// The steel here is darker than the silver key's steelLight, which helps to tell the two grey
// icons apart.
void paintSpanner(Painter p)
{
    p.art(0, 0, {
        "...........KK...",
        "..........KSSK..",
        "...........KSSK.",
        "..........K.KSSK",
        ".........KSKKSSK",
        "........KSSSSSK.",
        ".......KSSSSKK..",
        "......KSSSK.....",
        ".....KSSSK......",
        "....KSSSK.......",
        "...KSSSK........",
        "..KSSSK.........",
        ".KSSSK..........",
        "KSSSK...........",
        "KSSK............",
        ".KK.............",
    }, { { 'K', ink }, { 'S', steel } });
}

void paintFish(Painter p)
{
    p.art(0, 0, {
        "................",
        "................",
        "......KKKKK.....",
        "....KKBBBBBKK...",
        "...KBBBBBBBBBK.K",
        "..KBWKBBBBBBBBKK",
        ".KBBKKBBBBBBBBBK",
        "KBBBBBBBBBBBBBBK",
        ".KLLLLLLLLLLLLBK",
        "..KLLLLLLLLLLLKK",
        "...KLLLLLLLLLK.K",
        "....KKLLLLLKK...",
        "......KKKKK.....",
        "................",
    }, { { 'K', ink }, { 'B', fish }, { 'L', blueLight }, { 'W', white } });
    // This has to follow the grid, because it recolours one of its ink pixels: column 4 of row 6
    // is a K, just below the white of the eye.
    p.dot(4, 6, fishDark);
}

// With its blank rows the grid is 16 high, so from row 152 it reaches right up to the spanner at
// 168.
void paintCard(Painter p)
{
    p.art(0, 0, {
        "................",
        "................",
        "................",
        "KKKKKKKKKKKKKKKK",
        "KWWWWWWWWWWWWWWK",
        "KBBBBBBBBBBBBBBK",
        "KBBBBBBBBBBBBBBK",
        "KWWWWWWWWWWWWWWK",
        "KWYYWWWWWWWWWWWK",
        "KWYYWWKKKKKKKWWK",
        "KWWWWWWWWWWWWWWK",
        "KWWWWWKKKKKWWWWK",
        "KWWWWWWWWWWWWWWK",
        "KKKKKKKKKKKKKKKK",
        "................",
        "................",
    }, { { 'K', ink }, { 'W', white }, { 'B', blue }, { 'Y', gold } });
}

// The border uses photoBack, the same colour as the close-up's card, so icon and close-up stay
// matched when the palette changes.
void paintPhotoIcon(Painter p)
{
    p.art(0, 0, {
        "................",
        "KKKKKKKKKKKKKKKK",
        "KPPPPPPPPPPPPPPK",
        "KPSSSSSSSSSSSSPK",
        "KPSSK.SSSSK.SSPK",
        "KPSSKOKKKKOKSSPK",
        "KPSSKOOOOOOKSSPK",
        "KPSSKOEOOEOKSSPK",
        "KPSSKOOOOOOKSSPK",
        "KPSSSKOOOOKSSSPK",
        "KPSSSSKKKKSSSSPK",
        "KPSSSSSSSSSSSSPK",
        "KPPPPPPPPPPPPPPK",
        "KKKKKKKKKKKKKKKK",
        "................",
    }, { { 'K', ink }, { 'P', photoBack }, { 'S', skyLight }, { 'O', catFur }, { 'E', green } });
}

// The terminal takes columns 14 and 15, beyond the body's edge at column 13, so the body cannot
// grow wider within 16 columns.
void paintBattery(Painter p)
{
    p.art(0, 0, {
        "................",
        ".KKKKKKKKKKKKK..",
        ".KGGGGGGGGGGGK..",
        ".KGLLLLLLLLLGKKK",
        ".KGGGGWGGGGGGKSK",
        ".KGGGWWWGGGGGKSK",
        ".KGGGGWGGGKKGKSK",
        ".KGGGGGGGGGGGKSK",
        ".KGLLLLLLLLLGKKK",
        ".KGGGGGGGGGGGK..",
        ".KKKKKKKKKKKKK..",
        "................",
    }, { { 'K', ink }, { 'G', green }, { 'L', greenLight }, { 'W', white }, { 'S', steelLight } });
}

void paintStar(Painter p)
{
    p.art(0, 0, {
        ".......KK.......",
        "......KYYK......",
        "......KYYK......",
        ".....KYYYYK.....",
        "KKKKKKYWYYKKKKKK",
        "KYYYYYYWYYYYYYYK",
        ".KYYYYYYYYYYYYK.",
        "..KYYYYYYYYYYK..",
        "...KYYYYYYYYK...",
        "...KYYYKKYYYK...",
        "..KYYYK..KYYYK..",
        "..KYYK....KYYK..",
        ".KYK........KYK.",
        ".KK..........KK.",
    }, { { 'K', ink }, { 'Y', yellow }, { 'W', white } });
}

// The outline is close to the copper key's; the gold body and the red disc in the bow are what set
// it apart.
void paintExitKey(Painter p)
{
    p.art(0, 0, {
        "................",
        "..KKKK..........",
        ".KYYYYK.........",
        "KYYRRYYKKKKKKKK.",
        "KYRWRRYKYYYYYYYK",
        "KYRRRRYYYYYYYYYK",
        "KYYRRYYKKKKYKYKK",
        ".KYYYYK...KYKYK.",
        "..KKKK....KYKYK.",
        "...........K.K..",
        "................",
        "................",
    }, { { 'K', ink }, { 'Y', gold }, { 'R', red }, { 'W', white } });
}

// The rows are 17 characters long, but the last column is blank throughout, so the drawing itself
// stays within 16 columns like the other icons.
void paintScrewdriver(Painter p)
{
    p.art(0, 0, {
        "..............KK.",
        ".............KSK.",
        "............KSK..",
        "...........KSK...",
        "..........KSK....",
        ".........KSK.....",
        "........KKK......",
        ".......KRRK......",
        "......KRRRRK.....",
        ".....KRWRRK......",
        "....KRWRRK.......",
        "...KRRRRK........",
        "..KRRRRK.........",
        "..KRRRK..........",
        "...KKK...........",
    }, { { 'K', ink }, { 'S', steelLight }, { 'R', red }, { 'W', rgb(250, 160, 150) } });
}

// Only 12 wide, so paintItems anchors it at column 1002 instead of 1000, which leaves two spare
// columns on each side of a 16-wide slot.
void paintLockPart(Painter p)
{
    p.art(0, 0, {
        "...KK..KK...",
        "..KBBKKBBK..",
        ".KBBBBBBBBK.",
        "KBBBKKKKBBBK",
        "KBBKDDDDKBBK",
        "KBBKDDDDKBBK",
        "KBBBKKKKBBBK",
        ".KBBBBBBBBK.",
        "..KBBKKBBK..",
        "...KK..KK...",
    }, { { 'K', ink }, { 'B', brass }, { 'D', brassDark } });
}

// The unfolded note: the tree heights on the front, the curtain walk on the back.
void paintNoteFront(Painter p)
{
    p.fill(0, 0, 64, 24, paper);
    p.frame(0, 0, 64, 24, paperDark);
    // Each tree's height sets its trunk length, 2 + 3 * height, giving 8, 14 and 11. All trunks
    // end at row 19, so the taller ones start higher: rows 12, 6 and 9. The crown's last row
    // overlaps the first row of the trunk, which leaves no gap between them.
    int const heights[3] = { 2, 4, 3 };
    for (int i = 0; i < 3; ++i) {
        int const x = 6 + 12 * i;
        int const trunk = 2 + 3 * heights[i];
        p.fill(x + 3, 20 - trunk, 2, trunk, woodDark);
        p.ellipse(x, 14 - trunk, 8, 7, green);
        // The figures repeat the values in heights, so change both together. Each one-character
        // view points into the string literal, which lives as long as the program.
        p.small(x + 2, 1, std::string_view(&"243"[i], 1), ink);
    }
    p.art(16, 4, { ".Y.", "YYY", "Y.Y" }, { { 'Y', brassDark } });
    p.hline(3, 21, 38, terracotta);
    p.small(44, 6, "TREE", shadow);
    p.small(44, 13, "STAR", shadow);
}

void paintNoteBack(Painter p)
{
    p.fill(0, 0, 64, 24, paper);
    p.frame(0, 0, 64, 24, paperDark);
    p.smallCentred(32, 2, "OPEN CURTAIN", ink);
    // A 1 flips the arrow. The photo pairs its unflipped arrow with R, so this row reads right,
    // right, left, right, right, right. The flag works the other way round from taps in
    // paintPhotoFront, where 1 means unflipped.
    int const pattern[6] = { 0, 0, 1, 0, 0, 0 };
    for (int i = 0; i < 6; ++i)
        paintArrow(p, 14 + 6 * i, 9, red, pattern[i] ? Flip::Yes : Flip::No);
    p.smallCentred(32, 16, "THEN BACK", ink);
}

void paintCardFront(Painter p)
{
    p.fill(0, 0, 32, 20, white);
    p.frame(0, 0, 32, 20, ink);
    // Starts at column 1 and is 30 wide, so the ink frame stays visible at both sides.
    p.fill(1, 3, 30, 4, blue);
    p.small(3, 9, "KEY", ink);
    p.small(3, 14, "CARD", ink);
    p.fill(22, 10, 6, 6, gold);
    p.frame(22, 10, 6, 6, brassDark);
}

void paintCardBack(Painter p)
{
    p.fill(0, 0, 32, 20, white);
    p.frame(0, 0, 32, 20, ink);
    p.fill(1, 3, 30, 5, ink);
    p.small(3, 11, "INSERT", shadow);
    p.art(26, 11, { ".X.", "XXX", ".X." }, { { 'X', shadow } });
}

// The photo: the cat on a pale backdrop, winking in the order its eyes want.
void paintPhotoFront(Painter p)
{
    p.fill(0, 0, 64, 45, ink);
    // The area around the head has to stay plain photoBack: paintColourPixels later sets canvas
    // pixel (730, 50), which is column 10, row 10 of this picture, to the same colour.
    p.fill(1, 1, 62, 43, photoBack);
    p.frame(3, 3, 58, 39, paperDark);
    // The 24-wide head is centred, 20 + 24 + 20 = 64. The face is drawn in the head's own
    // coordinates, so it moves as a whole.
    Painter head = p.at(20, 6);
    // The fur ellipse painted next is one pixel smaller all round, which leaves this one showing
    // as the outline. The ears come after both and cover the top of the head.
    head.ellipse(0, 4, 24, 18, ink);
    head.ellipse(1, 5, 22, 16, catFur);
    head.art(0, 0, {
        ".KK..................KK.",
        ".KOK................KOK.",
        ".KPOK..............KOPK.",
        ".KPOOK............KOOPK.",
        ".KOOOOK..........KOOOOK.",
    }, { { 'K', ink }, { 'O', catFur }, { 'P', pink } });
    head.fill(4, 10, 4, 4, white);
    head.fill(5, 11, 2, 3, green);
    head.fill(16, 10, 4, 4, white);
    head.fill(17, 11, 2, 3, green);
    head.fill(11, 15, 2, 1, pink);
    head.fill(9, 17, 6, 1, ink);
    // The winking order, 0 for left and 1 for right: L, R, R, L, R, L. Letter and arrow are both
    // taken from the same entry, so they cannot disagree. The columns step by 8, from 10 to 50.
    int const taps[6] = { 0, 1, 1, 0, 1, 0 };
    for (int i = 0; i < 6; ++i) {
        int const x = 10 + 8 * i;
        p.small(x + 1, 30, taps[i] ? "R" : "L", redDark);
        paintArrow(p, x, 36, shadow, taps[i] ? Flip::No : Flip::Yes);
    }
}

void paintLockPartFront(Painter p)
{
    p.art(0, 0, {
        ".....KK..KK.....",
        "....KBBKKBBK....",
        "..KKBBBBBBBBKK..",
        ".KBBBBKKKKBBBBK.",
        "KBBBBKDDDDKBBBBK",
        "KBBBKDDDDDDKBBBK",
        "KBBBKDDDDDDKBBBK",
        "KBBBBKDDDDKBBBBK",
        ".KBBBBKKKKBBBBK.",
        "..KKBBBBBBBBKK..",
        "....KBBKKBBK....",
        ".....KK..KK.....",
    }, { { 'K', ink }, { 'B', brass }, { 'D', brassDark } });
}

void paintLockPartBack(Painter p)
{
    // The back of the part has the dial code engraved on it.
    paintLockPartFront(p);
    // The plate covers the dark hub drawn by the front picture and has to come before the digits,
    // which would otherwise be hidden.
    p.fill(2, 3, 12, 7, brass);
    p.small(2, 4, "143", ink);
}

}

void paintItems(Canvas& canvas)
{
    paintNoteIcon(Painter(canvas, region("icon.item1")));
    paintCopperKey(Painter(canvas, region("icon.item2")));
    paintCoin(Painter(canvas, region("icon.coin")));
    paintSilverKey(Painter(canvas, region("icon.item6")));
    paintSpanner(Painter(canvas, region("icon.item7")));
    paintFish(Painter(canvas, region("icon.item8")));
    paintCard(Painter(canvas, region("icon.item9")));
    paintPhotoIcon(Painter(canvas, region("icon.item10")));
    paintBattery(Painter(canvas, region("icon.item11")));
    paintStar(Painter(canvas, region("icon.item12")));
    paintExitKey(Painter(canvas, region("icon.item13")));
    paintScrewdriver(Painter(canvas, region("icon.item14")));
    paintLockPart(Painter(canvas, region("icon.item15")));

    // Items lying in the rooms, smaller than their icons.
    Painter(canvas, region("wall3.item4")).art(0, 0, { "YD" }, { { 'Y', gold }, { 'D', brassDark } });
    Painter poster(canvas, region("closeup.item3OnPoster"));
    poster.art(0, 0, { ".YY.", "YWYY", "YYYD", ".YD." }, { { 'Y', gold }, { 'W', white }, { 'D', brassDark } });
    Painter(canvas, region("closeup.item2OnPoster")).art(0, 0, { "CC...", "CKCCC", "CC.C." , "....." }, { { 'C', copper }, { 'K', ink } });

    paintNoteFront(Painter(canvas, region("detail.item1Front")));
    paintNoteBack(Painter(canvas, region("detail.item1Back")));
    paintCardFront(Painter(canvas, region("detail.item9Front")));
    paintCardBack(Painter(canvas, region("detail.item9Back")));
    paintPhotoFront(Painter(canvas, region("detail.item10Front")));
    paintLockPartFront(Painter(canvas, region("detail.item15Front")));
    paintLockPartBack(Painter(canvas, region("detail.item15Back")));
}

}
