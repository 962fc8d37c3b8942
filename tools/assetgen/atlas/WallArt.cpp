#include "atlas/AtlasArt.h"
#include "atlas/Palette.h"

#include <utility>

// The four walls at 160 x 120 atlas pixels (shown 320 x 240 points) and the sprites the walls
// place over themselves. Objects sit where the walls' hotspots are, in wall pixels = hotspot
// points / 2; sprites cut "at their own place" are drawn once and copied, so they match exactly.
namespace atlas {

using namespace palette;

namespace {

constexpr int kFloorTop = 109;

// The wall's paper and the floor; returns a painter in the wall's own pixels.
Painter paintBareWall(Canvas& canvas, AtlasRegion const& wall, Rgba paper, Rgba stripe, int pitch)
{
    Painter p(canvas, wall);
    paintWallpaper(p, 160, kFloorTop, paper, stripe, pitch);
    paintFloor(p, 160, kFloorTop);
    return p;
}

// --- Wall 1 -------------------------------------------------------------------------------

void paintDoorClosed(Painter p)
{
    p.fill(0, 0, 44, 88, wood);
    p.frame(0, 0, 44, 88, woodDeep);
    for (auto [y, h] : { std::pair { 6, 30 }, std::pair { 44, 38 } }) {
        p.fill(11, y, 28, h, woodDark);
        p.fill(12, y + 1, 26, h - 2, wood);
        p.hline(12, y + 1, 26, woodLight);
        p.vline(12, y + 1, h - 2, woodLight);
    }
    // Handle and keyhole on the left, where the door's hotspot is.
    p.fill(3, 42, 5, 5, brassDark);
    p.fill(3, 42, 4, 4, brass);
    p.dot(4, 43, white);
    p.fill(5, 49, 1, 3, ink);
    p.dot(4, 49, ink);
    p.dot(6, 49, ink);
}

void paintDoorLight(Painter p)
{
    p.fill(0, 0, 44, 88, doorLight);
}

void paintDoorAjar(Painter p)
{
    paintDoorLight(p);
    // The door swings inwards on its right-hand hinge: a narrower panel, its far edge lower.
    for (int x = 14; x < 44; ++x) {
        int const top = (44 - x) / 8;
        p.vline(x, top, 88 - 2 * top, x < 18 ? woodDark : wood);
    }
    p.line(14, 5, 43, 0, woodDeep);
    p.line(14, 82, 43, 87, woodDeep);
    p.vline(14, 5, 78, woodDeep);
    p.fill(24, 10, 14, 26, woodDark);
    p.fill(24, 44, 14, 34, woodDark);
    p.fill(16, 42, 3, 4, brass);
}

void paintDoorOpen(Painter p)
{
    paintDoorLight(p);
    p.fill(37, 0, 7, 88, woodDark);
    p.vline(37, 0, 88, woodDeep);
    p.fill(39, 40, 2, 4, brass);
}

// The code panel on the wall: two digit windows, two buttons, the lid. The close-up panel
// is the same layout at twice the size.
void paintSmallPanel(Painter p, Rgba led, bool open)
{
    p.bevel(0, 0, 24, 25, steel, steelLight, steelDark);
    for (int x : { 3, 14 }) {
        // A light margin round the digit cell, so the digit's strokes stand off the frame.
        p.frame(x - 1, 2, 8, 9, steelDark);
        p.fill(x, 3, 6, 7, doorLight);
        p.fill(x + 1, 11, 4, 4, blue);
        p.hline(x + 1, 11, 4, blueLight);
        p.dot(x + 2, 12, white);
        p.dot(x + 3, 12, white);
    }
    if (open) {
        p.fill(2, 17, 20, 6, ink);
        p.fill(2, 23, 20, 2, steelDark);
        p.hline(2, 24, 20, steelLight);
    } else {
        p.bevel(2, 17, 20, 7, steel, steelLight, steelDark);
        p.dot(12, 20, ink);
        p.dot(12, 21, ink);
    }
    p.dot(20, 18, led);
}

void paintCoverLoose(Painter p, int step)
{
    p.fill(0, 0, 24, 25, coverPlate);
    p.frame(0, 0, 24, 25, coverPlateDark);
    p.hline(1, 1, 22, coverPlateLight);
    // Four screws; each step backs more of them out.
    int const corners[4][2] = { { 2, 2 }, { 20, 2 }, { 2, 21 }, { 20, 21 } };
    for (int i = 0; i < 4; ++i) {
        int const x = corners[i][0];
        int const y = corners[i][1];
        bool const out = i < step * 2;
        if (out) {
            p.fill(x, y, 2, 2, ink);
            p.fill(x + 1, y - 1, 2, 2, steelLight);
        } else {
            p.fill(x, y, 2, 2, steelDark);
            p.dot(x, y, steelLight);
        }
    }
    if (step >= 2) {
        p.line(4, 24, 23, 14, coverPlateDark);
        p.fill(0, 23, 24, 2, shadow);
    }
}

void paintWall1(Canvas& canvas)
{
    Painter p = paintBareWall(canvas, region("wall1.background"), wall1, wall1Dark, 12);

    // An air vent in the panel cover's metal (its colour pixel lies on an unslatted row).
    p.fill(17, 21, 28, 18, coverPlateDark);
    p.fill(18, 22, 26, 16, coverPlate);
    for (int y : { 24, 27, 33, 36 })
        p.hline(20, y, 22, coverPlateDark);
    p.dot(19, 23, coverPlateLight);
    p.dot(42, 23, coverPlateLight);

    // Door frame and door.
    p.fill(52, 18, 56, 94, woodDeep);
    p.fill(54, 20, 52, 92, woodDark);
    paintDoorClosed(p.at(58, 24));
    p.hline(54, 111, 52, woodDeep);

    // The code panel (its cover is a sprite over it).
    paintSmallPanel(p.at(16, 53), red, false);

    // A light switch beside the door and a framed picture.
    p.fill(112, 60, 5, 8, paperDark);
    p.fill(113, 61, 3, 6, paper);
    p.fill(114, 62, 1, 2, shadow);
    p.fill(122, 26, 28, 22, woodDark);
    p.fill(124, 28, 24, 18, sky);
    p.fill(124, 40, 24, 6, green);
    p.ellipse(128, 31, 6, 6, yellow);
    p.line(130, 40, 138, 33, greenDark);
    p.line(138, 33, 147, 40, greenDark);

    // The corner worth a closer look: turn marks scratched into the wall.
    Rgba const scratch = rgb(150, 120, 92);
    for (int i = 0; i < 3; ++i) {
        paintArrow(p, 136 + 6 * i, 97, scratch, i == 2 ? Flip::Yes : Flip::No);
        paintArrow(p, 136 + 6 * i, 103, scratch, Flip::No);
    }

    // Door pictures and panel states, cut from elsewhere in the atlas.
    paintDoorAjar(Painter(canvas, region("wall1.doorAjar")));
    paintDoorOpen(Painter(canvas, region("wall1.doorOpen")));
    paintSmallPanel(Painter(canvas, region("wall1.panelUnlocked")), green, false);
    paintSmallPanel(Painter(canvas, region("wall1.panelOpen")), green, true);
    paintCoverLoose(Painter(canvas, region("wall1.coverLoose1")), 1);
    paintCoverLoose(Painter(canvas, region("wall1.coverLoose2")), 2);
}

// --- Wall 2 -------------------------------------------------------------------------------

// The head 24 x 15 (row 0 holds the ear tips): eyes open, shut in sleep, or mid-blink.
enum class Eyes { Open, Asleep, Blink };

void paintCatHead(Painter p, Eyes eyes)
{
    ArtKey const key { { 'K', ink }, { 'O', catFur }, { 'D', catFurDark }, { 'C', catCream },
        { 'P', pink }, { 'W', white }, { 'E', ink }, { 'G', green } };
    p.art(0, 0, {
        ".KK..................KK.",
        ".KOK................KOK.",
        ".KPOK..............KOPK.",
        ".KPOOKKKKKKKKKKKKKKOOPK.",
        ".KOODDOOOODDDDOOOODDOOK.",
        "KOOOOOOOOOOOOOOOOOOOOOOK",
        "KOOOOOOOOOOOOOOOOOOOOOOK",
        "KOOOOOOOOOOOOOOOOOOOOOOK",
        "KOOOOOOOOOOOOOOOOOOOOOOK",
        "KOOOOOOOOOOOOOOOOOOOOOOK",
        "KDDOOOOOOOOPPOOOOOOOODDK",
        "KOCCCCOOOOKOOKOOOOCCCCOK",
        ".KCCCCCOOOOKKOOOOCCCCCK.",
        "..KKCCCCCCCCCCCCCCCCKK..",
        "....KKKKKKKKKKKKKKKK....",
    }, key);
    switch (eyes) {
    case Eyes::Open:
        p.art(3, 6, {
            "WWWW........WWWW.",
            "WGEW........WGEW.",
            "WGEW........WGEW.",
            "WWWW........WWWW.",
        }, key);
        p.dot(4, 6, white);
        break;
    case Eyes::Asleep:
        p.art(3, 8, {
            "KKKK........KKKK",
            ".KK..........KK.",
        }, key);
        break;
    case Eyes::Blink:
        p.art(3, 8, {
            "KKKK........KKKK",
        }, key);
        break;
    }
}

void paintCatBody(Painter p)
{
    // A sitting cat: narrow shoulders under the head, wide haunches on the floor.
    p.ellipse(2, -6, 20, 30, ink);
    p.ellipse(0, 10, 24, 30, ink);
    p.ellipse(3, -5, 18, 28, catFur);
    p.ellipse(1, 11, 22, 28, catFur);
    p.ellipse(7, -2, 10, 22, catCream);
    for (int y : { 8, 14, 20 }) {
        p.hline(3, y, 3, catFurDark);
        p.hline(18, y, 3, catFurDark);
    }
    // Tail curled round the right side.
    p.fill(19, 30, 5, 3, catFur);
    p.hline(19, 29, 5, ink);
    p.hline(19, 33, 5, ink);
    p.vline(23, 26, 4, catFur);
    p.vline(23, 25, 1, ink);
    // Front paws holding the colour box.
    p.ellipse(3, 31, 7, 6, catCream);
    p.ellipseFrame(3, 31, 7, 6, ink);
    p.ellipse(14, 31, 7, 6, catCream);
    p.ellipseFrame(14, 31, 7, 6, ink);
    p.fill(7, 30, 10, 10, ink);
    p.fill(8, 31, 4, 4, red);
    p.fill(12, 31, 4, 4, blue);
    p.fill(8, 35, 4, 4, yellow);
    p.fill(12, 35, 4, 4, green);
}

void paintTree(Painter p)
{
    p.fill(7, 11, 2, 37, woodDark);
    p.vline(8, 11, 37, woodDeep);
    p.ellipse(0, 0, 16, 13, greenDark);
    p.ellipse(1, 0, 14, 11, green);
    p.ellipse(3, 1, 6, 5, greenLight);
    p.dot(10, 6, greenLight);
    p.dot(5, 8, greenDark);
}

void paintSmallStar(Painter p)
{
    p.art(0, 0, {
        "...Y...",
        "..YYY..",
        "YYYWYYY",
        ".YYYYY.",
        ".YY.YY.",
        "YY...YY",
    }, { { 'Y', yellow }, { 'W', white } });
}

void paintCoinLight(Painter p)
{
    p.fill(0, 0, 2, 2, yellow);
    p.dot(0, 0, white);
}

void paintWall2(Canvas& canvas)
{
    Painter p = paintBareWall(canvas, region("wall2.background"), wall2, wall2Dark, 10);

    // Three pots under the trees (the trees themselves are sprites standing on them).
    for (int cx : { 24, 44, 64 }) {
        p.fill(cx - 7, 97, 14, 3, terracottaDark);
        p.fill(cx - 6, 98, 12, 1, terracotta);
        p.fill(cx - 5, 100, 10, 12, terracotta);
        p.vline(cx - 5, 100, 12, terracottaDark);
        p.vline(cx + 4, 100, 12, terracottaDark);
        p.hline(cx - 5, 111, 10, terracottaDark);
        p.hline(cx - 5, 97, 10, rgb(90, 60, 40));
    }

    // A night window; its dark sky gives the colour between the endings.
    p.fill(78, 38, 24, 34, paper);
    p.fill(80, 40, 20, 30, night);
    p.vline(89, 40, 30, paper);
    p.ellipse(93, 43, 5, 5, yellow);
    p.dot(95, 44, night);
    p.dot(83, 45, white);
    p.dot(86, 55, white);
    p.dot(96, 58, white);
    p.hline(76, 72, 28, paperDark);

    // The capsule machine behind the cat.
    p.fill(123, 86, 18, 26, red);
    p.frame(123, 86, 18, 26, redDark);
    p.fill(124, 65, 16, 22, steelDark);
    p.fill(125, 66, 14, 20, skyLight);
    struct Capsule {
        int x;
        int y;
        Rgba colour;
    };
    for (Capsule c : { Capsule { 126, 76, yellow }, Capsule { 131, 79, blue }, Capsule { 135, 75, green },
             Capsule { 128, 70, pink }, Capsule { 134, 69, orange }, Capsule { 135, 81, red } }) {
        p.ellipse(c.x, c.y, 4, 4, c.colour);
    }
    p.hline(125, 66, 14, white);
    p.fill(124, 101, 7, 3, ink);
    p.fill(129, 92, 6, 6, steel);
    p.frame(129, 92, 6, 6, steelDark);
    p.fill(132, 88, 4, 2, ink);
    p.fill(134, 103, 6, 6, ink);

    // Sprites placed over the wall.
    // The head is drawn from one pixel above the part the wall cuts.
    Painter head = Painter(canvas, region("wall2.catHead")).at(0, -1);
    paintCatHead(head, Eyes::Asleep);
    paintCatBody(Painter(canvas, region("wall2.catBody")));
    Canvas scratch(24, 15);
    Painter open(scratch, 0, 0);
    paintCatHead(open, Eyes::Open);
    Canvas blink(24, 15);
    Painter shut(blink, 0, 0);
    paintCatHead(shut, Eyes::Blink);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 24; ++x) {
            canvas.set(280 + x, 193 + y, scratch.at(x, y));
            canvas.set(280 + x, 217 + y, blink.at(x, y));
        }
    }
    paintTree(Painter(canvas, region("wall2.tree")));
    paintSmallStar(Painter(canvas, region("wall2.item12OnTree")));
    paintCoinLight(Painter(canvas, region("wall2.coinMark")));
}

// --- Wall 3 -------------------------------------------------------------------------------

void paintKnob(Painter& p, int x, int y) { p.fill(x, y, 2, 2, brass); p.dot(x + 1, y + 1, brassDark); }

void paintKeyhole(Painter& p, int x, int y) { p.fill(x, y, 2, 2, ink); p.dot(x, y + 1, brassDark); }

void paintDrawerFront(Painter& p, int x, int y, int w, int h)
{
    p.fill(x, y, w, h, woodLight);
    p.frame(x, y, w, h, woodDark);
}

void paintWall3(Canvas& canvas)
{
    Painter p = paintBareWall(canvas, region("wall3.background"), wall3, wall3Dark, 14);

    // A calendar and a clock above the furniture.
    p.fill(128, 22, 22, 26, paperDark);
    p.fill(129, 23, 20, 24, paper);
    p.fill(129, 23, 20, 6, red);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 4; ++i)
            p.fill(131 + 4 * i, 31 + 5 * j, 2, 2, shadow);
    }
    p.ellipse(56, 20, 18, 18, woodDark);
    p.ellipse(57, 21, 16, 16, paper);
    p.line(65, 29, 65, 23, ink);
    p.line(65, 29, 69, 29, ink);

    // The desk with drawers 1 and 2, the book and item 14 on top.
    p.fill(35, 78, 62, 3, woodDark);
    p.hline(35, 78, 62, woodLight);
    p.fill(37, 81, 58, 7, wood);
    paintDrawerFront(p, 40, 81, 26, 6);
    paintDrawerFront(p, 66, 81, 28, 6);
    paintKeyhole(p, 52, 83);
    paintKnob(p, 79, 83);
    p.fill(37, 88, 3, 24, woodDark);
    p.fill(92, 88, 3, 24, woodDark);
    p.hline(40, 88, 52, woodDeep);
    // The book lying on the desk.
    p.fill(81, 74, 14, 4, redDark);
    p.fill(82, 73, 12, 4, red);
    p.hline(82, 76, 12, paper);
    p.fill(86, 74, 4, 1, brass);

    // The chest: drawer 3, drawer 4 (locked), the front below it, drawer 6 with its dial lock.
    p.fill(95, 78, 26, 3, woodDark);
    p.hline(95, 78, 26, woodLight);
    p.fill(96, 81, 24, 31, wood);
    paintDrawerFront(p, 97, 81, 22, 6);
    paintDrawerFront(p, 97, 87, 22, 6);
    paintDrawerFront(p, 97, 93, 22, 6);
    paintDrawerFront(p, 97, 99, 22, 12);
    paintKnob(p, 107, 83);
    paintKeyhole(p, 107, 88);
    paintKnob(p, 107, 94);
    p.fill(103, 101, 10, 6, steelDark);
    p.fill(104, 102, 8, 4, steel);
    for (int i = 0; i < 3; ++i)
        p.dot(105 + 3 * i, 103, ink);
    p.fill(107, 105, 2, 1, ink);

    // The bank box on the chest: slot on top, six button sockets, the prize tray.
    p.fill(103, 66, 12, 13, blueDark);
    p.fill(104, 67, 10, 11, rgb(70, 96, 150));
    p.hline(104, 67, 10, blueLight);
    p.fill(106, 66, 6, 1, ink);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i)
            p.dot(106 + 2 * i, 69 + 2 * j, ink);
    }
    p.fill(106, 75, 6, 3, ink);

    // The garbage can on the floor.
    p.fill(128, 101, 10, 11, steel);
    p.fill(127, 100, 12, 2, steelDark);
    for (int x : { 130, 133, 136 })
        p.vline(x, 103, 8, steelDark);
    p.hline(128, 111, 10, steelDark);

    // Sprites placed over the wall.
    Painter item14(canvas, region("wall3.item14"));
    item14.art(0, 0, {
        "..RR..",
        ".RRRR.",
        ".RWRR.",
        ".RRRR.",
        "..KK..",
        "..SS..",
        "..SS..",
        "..SS..",
        "..SS..",
        "..SS..",
        "...S..",
    }, { { 'R', red }, { 'W', white }, { 'K', ink }, { 'S', steelLight } });
}

// --- Wall 4 -------------------------------------------------------------------------------

void paintPoster(Painter p, bool upper)
{
    p.fill(0, 0, 16, 16, paperDark);
    p.fill(1, 1, 14, 14, upper ? skyLight : rgb(250, 224, 170));
    if (upper) {
        // A cat looking out of a window, head to the left.
        p.art(2, 4, {
            ".K...K......",
            ".KK.KK......",
            "KOOOOOK.....",
            "KOEOOOK.....",
            "KOOOOOKKKKK.",
            ".KOOOOOOOOOK",
            "..KOOOOOOOOK",
            "..KOK..KOK.K",
            "..KK....KK..",
        }, { { 'K', ink }, { 'O', catFur }, { 'E', green } });
        // The sun stays clear of the upper right corner, where item 3 shows on the right-hand poster.
        p.ellipse(2, 1, 3, 3, yellow);
    } else {
        // A sailing boat heading left on the sea.
        p.fill(1, 10, 14, 5, blue);
        p.art(2, 2, {
            ".....K......",
            "....WK......",
            "...WWK......",
            "..WWWKR.....",
            ".WWWWKRR....",
            "WWWWWKRRR...",
            ".....K......",
            "KKKKKKKKKKK.",
            ".KWWWWWWWK..",
        }, { { 'K', ink }, { 'W', white }, { 'R', red } });
    }
    p.frame(0, 0, 16, 16, shadow);
}

void paintCurtainClosed(Painter p)
{
    p.fill(0, 0, 64, 3, woodDark);
    p.hline(0, 0, 64, woodLight);
    for (int x = 0; x < 64; ++x) {
        int const fold = x % 8;
        Rgba const c = fold < 2 ? purpleDark : fold < 5 ? purple : purpleLight;
        p.vline(x, 3, 46, c);
    }
    p.vline(31, 3, 46, purpleDark);
    p.vline(32, 3, 46, purpleDark);
    for (int x = 0; x < 64; x += 4)
        p.fill(x, 48, 2, 2, brass);
}

void paintCurtainOpen(Painter p)
{
    p.fill(0, 0, 64, 3, woodDark);
    p.hline(0, 0, 64, woodLight);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 12; ++i) {
            int const x = side == 0 ? i : 63 - i;
            int const fold = i % 4;
            Rgba const c = fold == 0 ? purpleDark : fold < 3 ? purple : purpleLight;
            int const length = 46 - (11 - i) / 2;
            p.vline(x, 3, length, c);
        }
        p.fill(side == 0 ? 0 : 52, 24, 12, 2, brass);
    }
}

void paintBehindCurtain(Painter p)
{
    // The wall behind the curtain opens: a steel panel whose small hatch has swung open.
    p.fill(0, 0, 64, 40, steelDark);
    p.fill(2, 2, 60, 36, steel);
    for (int x = 6; x < 58; x += 8)
        p.vline(x, 4, 32, steelDark);
    p.fill(48, 26, 12, 10, ink);
    p.fill(42, 26, 6, 10, steelLight);
    p.frame(42, 26, 6, 10, steelDark);
    p.dot(4, 4, steelLight);
    p.dot(59, 4, steelLight);
    p.dot(4, 35, steelLight);
    p.dot(59, 35, steelLight);
}

void paintWall4(Canvas& canvas)
{
    // The close-up pictures of the posters come first; the wall shows the same pictures.
    paintPoster(Painter(canvas, region("closeup.posterUpper")), true);
    paintPoster(Painter(canvas, region("closeup.posterUnder")), false);

    Painter p = paintBareWall(canvas, region("wall4.background"), wall4, wall4Dark, 12);

    // Posters in two columns: the right ones as drawn, the left ones mirrored.
    Painter atlas(canvas, 0, 0);
    int const wallX = region("wall4.background").x;
    for (auto [poster, y] : { std::pair { &region("closeup.posterUpper"), 32 }, std::pair { &region("closeup.posterUnder"), 60 } }) {
        atlas.copy(poster->x, poster->y, poster->w, poster->h, wallX + 32, y);
        atlas.copy(poster->x, poster->y, poster->w, poster->h, wallX + 16, y, Flip::Yes);
    }

    // Item 6, a small key high on the wall; the bare wall above it covers it once taken.
    p.fill(79, 15, 2, 2, steelLight);
    p.dot(80, 16, steelDark);

    // A window, usually hidden behind the curtain.
    p.fill(82, 35, 60, 38, paper);
    p.fill(84, 37, 56, 34, sky);
    p.fill(84, 58, 56, 13, skyLight);
    p.vline(111, 37, 34, paper);
    p.hline(84, 54, 56, paper);
    p.ellipse(90, 42, 10, 5, white);

    // Sprites placed over the wall.
    paintCurtainClosed(Painter(canvas, region("wall4.curtainClosed")));
    paintCurtainOpen(Painter(canvas, region("wall4.curtainOpen")));
    paintBehindCurtain(Painter(canvas, region("wall4.behindCurtain")));
}

}

void paintFloor(Painter& p, int width, int floorTop)
{
    p.fill(0, floorTop, width, 3, skirting);
    p.hline(0, floorTop, width, woodDark);
    int const planks = floorTop + 3;
    p.fill(0, planks, width, 120 - planks, floorLight);
    p.hline(0, planks, width, floorDark);
    for (int y = planks + 1; y < 120; ++y) {
        int const offset = ((y - planks) / 4) % 2 == 0 ? 0 : 12;
        for (int x = offset; x < width; x += 24)
            p.dot(x, y, floorDark);
        if ((y - planks) % 4 == 0)
            p.hline(0, y, width, floorDark);
    }
}

void paintWallpaper(Painter& p, int width, int height, Rgba base, Rgba stripe, int pitch)
{
    p.fill(0, 0, width, height, base);
    for (int x = pitch / 2; x < width; x += pitch)
        p.vline(x, 0, height, stripe);
    p.fill(0, 0, width, 3, stripe);
    p.hline(0, 3, width, base);
}

void paintArrow(Painter& p, int x, int y, Rgba colour, Flip flip)
{
    p.art(x, y, { "..X..", "...X.", "XXXXX", "...X.", "..X.." }, { { 'X', colour } }, flip);
}

void paintWalls(Canvas& canvas)
{
    paintWall1(canvas);
    paintWall2(canvas);
    paintWall3(canvas);
    paintWall4(canvas);
}

}
