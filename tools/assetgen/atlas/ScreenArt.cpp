#include "atlas/AtlasArt.h"
#include "atlas/Palette.h"

#include <string_view>

// The full-screen pictures (160 x 240, shown 320 x 480 points) and the dialogs: title, options,
// how-to, the two endings, the new-game window and the publisher page. Buttons that the game
// finds by rectangle are painted where those rectangles are; text the game draws itself over a
// picture gets a plain dark area.
namespace atlas {

using namespace palette;

namespace {

// The row to draw words of `scale` at so that their ink sits in the middle of the rows [top, bottom)
// of a button face, whatever the font leaves blank above and below its letters.
int inkCentredRow(std::string_view label, int scale, int top, int bottom)
{
    auto const [first, last] = Painter::textInkRows(label);
    return top + ((bottom - top) - (last - first) * scale) / 2 - first * scale;
}

void paintButtonFace(Painter p, int w, int h, std::string_view label, Rgba face, Rgba light, Rgba dark, Rgba text)
{
    p.fill(0, 0, w, h, ink);
    p.bevel(1, 1, w - 2, h - 2, face, light, dark);
    // Between the bevel's light top row and its dark bottom row.
    p.textCentred(w / 2, inkCentredRow(label, 1, 2, h - 2), label, text);
}

// A dithered sky with a fixed scatter of stars, none in the rows [clearTop, clearBottom).
void paintNightSky(Painter p, int w, int h, Rgba top, Rgba bottom, int clearTop = 0, int clearBottom = 0)
{
    p.gradient(0, 0, w, h, top, bottom);
    unsigned seed = 12345;
    for (int i = 0; i < 28; ++i) {
        seed = seed * 1103515245u + 12345u;
        int const x = static_cast<int>((seed >> 8) % static_cast<unsigned>(w));
        seed = seed * 1103515245u + 12345u;
        int const y = static_cast<int>((seed >> 8) % static_cast<unsigned>(h));
        if (y < clearTop || y >= clearBottom)
            p.dot(x, y, i % 5 == 0 ? yellow : paperDark);
    }
}

void paintBackButton(Painter p)
{
    // Where the pages' back highlight lies: (7, 6) to (32, 17).
    paintButtonFace(p.at(7, 6), 25, 11, "BACK", uiFace, uiLight, uiDark, uiText);
}

// --- Title ----------------------------------------------------------------------------------

void paintTitle(Painter p)
{
    p.fill(0, 0, 160, 240, titleBack);
    paintNightSky(p.at(0, 24), 160, 70, titleBack, rgb(48, 44, 96));
    p.fill(0, 0, 160, 24, titleBack);

    // The name of the game over a locked door.
    p.textLargeCentred(81, 31, "ESCAPE", ink);
    p.textLargeCentred(80, 30, "ESCAPE", gold);
    p.textCentred(80, 48, "FROM THE LOCKED ROOM", paper);
    p.fill(0, 94, 160, 50, rgb(58, 50, 84));
    p.fill(56, 64, 48, 80, woodDeep);
    p.fill(60, 68, 40, 76, wood);
    p.fill(64, 72, 32, 28, woodDark);
    p.fill(64, 104, 32, 34, woodDark);
    p.fill(63, 102, 5, 5, brass);
    p.fill(65, 109, 1, 3, ink);
    // The key that opens it.
    p.art(104, 118, {
        ".KKKK.........",
        "KYYYYKKKKKKKK.",
        "KYRRYYYYYYYYYK",
        "KYYYYKKKKYKYKK",
        ".KKKK....KYKY.",
    }, { { 'K', ink }, { 'Y', gold }, { 'R', red } });
    p.hline(0, 144, 160, ink);

    // The large buttons where their highlights are.
    paintButtonFace(p.at(13, 153), 62, 22, "NEW GAME", rgb(196, 70, 60), rgb(240, 130, 110), redDark, white);
    paintButtonFace(p.at(85, 153), 62, 22, "CONTINUE", rgb(60, 120, 200), blueLight, blueDark, white);

    // The small buttons: share, how to play, options, review.
    paintButtonFace(p.at(21, 182), 44, 16, "SHARE", uiFace, uiLight, uiDark, uiText);
    for (int x : { 75, 99, 123 }) {
        p.fill(x, 182, 16, 16, ink);
        p.bevel(x + 1, 183, 14, 14, uiFace, uiLight, uiDark);
    }
    p.textCentred(83, 186, "?", gold);
    paintGearBadge(p, 107, 190, steelLight, uiFace);
    paintStarBadge(p, 125, 185, gold);
    // Above the bottom 50 points, where a phone shows its ad banner.
    p.small(10, 206, "TAP A BUTTON TO PLAY", rgb(90, 96, 140));
}

// --- Options --------------------------------------------------------------------------------

void paintOptions(Painter p)
{
    p.fill(0, 0, 160, 240, black);
    paintBackButton(p);
    // The top right stays dark for the privacy policy link; underline its tap area.
    p.hline(100, 17, 51, uiFace);
    p.textCentred(80, 25, "OPTIONS", gold);
    p.hline(40, 34, 80, uiFace);

    Rgba const label = uiText;
    Rgba const choice = rgb(120, 120, 140);
    p.text(34, 41, "SOUND", label);
    // The choices in grey; the marks put the chosen one on gold over them.
    p.textCentred(100, 41, "OFF", choice);
    p.text(26, 57, "LANGUAGE", label);
    p.textCentred(100, 57, "日本語", choice);
    p.textCentred(132, 57, "ENG", choice);

    p.small(34, 80, "TAP A CHOICE TO CHANGE IT", uiFace);
    paintGearBadge(p, 80, 190, uiFace, black);
}

// --- How to play ----------------------------------------------------------------------------

void paintHowto(Painter p)
{
    p.fill(0, 0, 160, 240, uiBack);
    paintBackButton(p);
    p.textCentred(88, 8, "HOW TO PLAY", gold);
    p.hline(40, 18, 96, uiFace);

    // Text blocks come from the game centred at y 44, 60, 92 and 142, the last two four and five
    // lines high (76 to 108 and 122 to 162). The small pictures keep clear of them: the key bar
    // between the third and the fourth, the item panel and a room below the fourth.
    Painter bar = p.at(20, 110);
    bar.fill(0, 0, 120, 10, uiDark);
    bar.frame(0, 0, 120, 10, uiFace);
    bar.art(6, 2, { "..X", ".XX", "XXX", ".XX", "..X" }, { { 'X', gold } });
    bar.art(111, 2, { "X..", "XX.", "XXX", "XX.", "X.." }, { { 'X', gold } });
    bar.small(46, 3, "BACK", uiText);

    Painter panel = p.at(20, 165);
    for (int i = 0; i < 5; ++i) {
        panel.fill(26 + 16 * i, 1, 12, 12, uiLight);
        panel.fill(27 + 16 * i, 2, 10, 10, uiDark);
    }
    panel.frame(25, 0, 14, 14, gold);
    panel.fill(29, 4, 6, 6, yellow);

    // A finger tapping a drawer, and the door it all leads to.
    Painter scene = p.at(20, 182);
    scene.fill(0, 0, 120, 52, wall1);
    scene.fill(0, 42, 120, 10, floorLight);
    scene.fill(10, 24, 40, 18, wood);
    scene.frame(10, 24, 40, 18, woodDark);
    scene.fill(26, 31, 8, 2, brass);
    scene.art(30, 12, {
        "..KK....",
        ".KWWK...",
        ".KWWK...",
        ".KWWKKK.",
        "KKWWWWWK",
        "KWWWWWWK",
        "KWWWWWWK",
        ".KWWWWK.",
    }, { { 'K', ink }, { 'W', paper } });
    scene.fill(80, 4, 28, 38, woodDeep);
    scene.fill(82, 6, 24, 36, doorLight);
    scene.fill(98, 6, 8, 36, wood);
    scene.frame(0, 0, 120, 52, uiFace);
}

// --- Endings --------------------------------------------------------------------------------

void paintEnding1(Painter p)
{
    // Outside at last: a sunny sky over a meadow, the open door behind.
    p.gradient(0, 0, 160, 110, sky, skyLight);
    p.ellipse(118, 16, 24, 24, yellow);
    p.ellipse(122, 20, 16, 16, rgb(255, 240, 150));
    p.ellipse(14, 30, 30, 10, white);
    p.ellipse(30, 26, 22, 12, white);
    p.fill(0, 110, 160, 46, green);
    p.checker(0, 110, 160, 2, green, greenLight);
    p.textLargeCentred(81, 11, "ESCAPED!", ink);
    p.textLargeCentred(80, 10, "ESCAPED!", white);

    // The tap area in the middle of the screen: the open door.
    p.fill(56, 62, 48, 76, woodDeep);
    p.fill(59, 65, 42, 73, doorLight);
    p.fill(93, 65, 8, 73, wood);
    p.art(68, 104, {
        "...KK...",
        "..KCCK..",
        "..KCCK..",
        ".KKRRKK.",
        "K.KRRK.K",
        "..KRRK..",
        "..KBBK..",
        "..K..K..",
        ".KK..KK.",
    }, { { 'K', ink }, { 'C', catCream }, { 'R', red }, { 'B', blue } });
    p.smallCentred(80, 143, "TAP TO GO ON", white);

    // The button band, in the colour of the cover that hides the buttons at first.
    p.fill(0, 156, 160, 84, endingBand);
    paintButtonFace(p.at(44, 167), 46, 18, "SHARE", rgb(70, 120, 210), blueLight, blueDark, white);
    p.fill(98, 167, 18, 18, ink);
    p.bevel(99, 168, 16, 16, rgb(220, 160, 40), yellow, brassDark);
    paintStarBadge(p, 101, 171, white);
    // Above the bottom 50 points, where a phone shows its ad banner.
    p.smallCentred(80, 193, "THANK YOU", uiLight);
    p.smallCentred(80, 201, "FOR PLAYING", uiLight);
}

void paintEnding2(Painter p)
{
    // Lines of text are drawn by the game at y 42 and 58: no stars behind them.
    paintNightSky(p, 160, 240, rgb(10, 12, 30), rgb(30, 26, 70), 32, 68);
    p.textCentred(80, 8, "CONGRATULATIONS", gold);
    p.ellipse(128, 72, 14, 14, rgb(250, 240, 190));
    p.ellipse(132, 70, 12, 12, rgb(16, 18, 40));

    // Home at the foot of the night: hills, a lit house and the cat walking towards it.
    p.ellipse(-40, 212, 140, 60, rgb(20, 34, 40));
    p.ellipse(70, 218, 140, 50, rgb(26, 44, 48));
    p.fill(110, 196, 26, 20, rgb(60, 44, 40));
    p.art(106, 184, {
        ".........KK.........",
        ".......KKKKKK.......",
        ".....KKKKKKKKKK.....",
        "...KKKKKKKKKKKKKK...",
        ".KKKKKKKKKKKKKKKKKK.",
        "KKKKKKKKKKKKKKKKKKKK",
    }, { { 'K', redDark } });
    p.fill(114, 200, 6, 6, yellow);
    p.fill(126, 204, 6, 12, woodDark);
    p.art(40, 214, {
        "K...K.........",
        "KKKKK.........",
        "KYKYK.......K.",
        "KKKKKKKKKKKK..",
        ".KKKKKKKKKKK..",
        ".K.K.....K.K..",
    }, { { 'K', catFur }, { 'Y', green } });

    // The link to the publisher's apps, under the pointer.
    Painter link = p.at(59, 82);
    link.fill(0, 0, 42, 54, ink);
    link.bevel(1, 1, 40, 52, uiFace, uiLight, uiDark);
    link.textCentred(21, 3, "MORE", gold);
    link.textCentred(21, 11, "GAMES", gold);
    Rgba const tiles[4] = { red, green, blue, orange };
    for (int i = 0; i < 4; ++i) {
        int const x = 6 + 16 * (i % 2);
        int const y = 22 + 15 * (i / 2);
        link.fill(x, y, 14, 13, tiles[i]);
        link.frame(x, y, 14, 13, ink);
        link.dot(x + 2, y + 2, white);
    }
}

void paintPointer(Painter p)
{
    p.art(0, 0, {
        "...KKKKKK...",
        "...KYYYYK...",
        "...KYYYYK...",
        "KKKKYYYYKKKK",
        ".KYYYYYYYYK.",
        "..KYYYYYYK..",
        "...KYYYYK...",
        "....KYYK....",
        ".....KK.....",
        "............",
    }, { { 'K', ink }, { 'Y', yellow } });
}

// --- Dialogs --------------------------------------------------------------------------------

void paintConfirmWindow(Painter p)
{
    p.fill(0, 0, 128, 72, uiLight);
    p.fill(2, 2, 124, 68, white);
    p.fill(4, 4, 120, 64, dim);
    paintButtonFace(p.at(16, 41), 40, 17, "YES", rgb(196, 70, 60), rgb(240, 130, 110), redDark, white);
    paintButtonFace(p.at(72, 41), 40, 17, "NO", uiFace, uiLight, uiDark, white);
}

void paintPublisherButton(Painter p, std::string_view label, Rgba face, Rgba light, Rgba dark, int genre)
{
    p.fill(0, 0, 122, 34, ink);
    p.bevel(1, 1, 120, 32, face, light, dark);
    p.frame(3, 3, 116, 28, dark);
    // A small picture of the genre at the left.
    Painter icon = p.at(8, 9);
    switch (genre) {
    case 0:
        icon.art(0, 0, { "....KK", "...KSK", "..KSK.", "KKSK..", ".KK...", "KK.K..", "K...K." }, { { 'K', ink }, { 'S', steelLight } });
        break;
    case 1:
        icon.ellipse(0, 0, 14, 14, yellow);
        icon.dot(4, 4, ink);
        icon.dot(9, 4, ink);
        icon.hline(4, 9, 6, ink);
        break;
    case 2:
        icon.ellipse(0, 0, 14, 14, white);
        icon.ellipseFrame(0, 0, 14, 14, ink);
        icon.vline(7, 3, 5, ink);
        icon.hline(7, 7, 4, ink);
        break;
    default:
        for (int i = 0; i < 4; ++i)
            icon.fill(7 * (i % 2), 7 * (i / 2), 6, 6, i % 2 == 0 ? red : blue);
        break;
    }
    p.textLargeCentred(68, 9, label, white);
}

void paintPublisherPage(Canvas& canvas)
{
    Painter heading(canvas, region("games.heading"));
    heading.fill(0, 0, 160, 17, gold);
    heading.frame(0, 0, 160, 17, brassDark);
    heading.textCentred(44, 5, "ほかのゲーム", ink);
    heading.textCentred(116, 5, "MORE GAMES", ink);
    heading.vline(80, 3, 11, brassDark);

    struct Row {
        AtlasRegion const* japaneseArt;
        AtlasRegion const* englishArt;
        std::string_view japanese;
        std::string_view english;
        Rgba face;
        Rgba light;
        Rgba dark;
    };
    Row const rows[4] = {
        { &region("games.jp.button0"), &region("games.en.button0"), "RPG", "RPG", rgb(150, 60, 170), purpleLight, purpleDark },
        { &region("games.jp.button1"), &region("games.en.button1"), "カジュアル", "CASUAL", rgb(220, 120, 40), rgb(250, 180, 90), rgb(150, 70, 20) },
        { &region("games.jp.button2"), &region("games.en.button2"), "放置ゲーム", "IDLE", rgb(40, 140, 110), rgb(100, 200, 160), rgb(20, 80, 60) },
        { &region("games.jp.button3"), &region("games.en.button3"), "全てのゲーム", "ALL GAMES", rgb(60, 100, 196), blueLight, blueDark },
    };
    for (int i = 0; i < 4; ++i) {
        Row const& row = rows[i];
        paintPublisherButton(Painter(canvas, *row.japaneseArt), row.japanese, row.face, row.light, row.dark, i);
        paintPublisherButton(Painter(canvas, *row.englishArt), row.english, row.face, row.light, row.dark, i);
    }
    Painter facebook(canvas, region("games.facebook"));
    facebook.fill(0, 0, 112, 20, ink);
    facebook.bevel(1, 1, 110, 18, rgb(59, 89, 152), rgb(110, 140, 200), rgb(30, 50, 100));
    facebook.fill(5, 4, 12, 12, white);
    facebook.art(9, 5, { "..XX", ".X..", "XXXX", ".X..", ".X..", ".X..", ".X..", ".X.." }, { { 'X', rgb(59, 89, 152) } });
    facebook.textLarge(24, inkCentredRow("FACEBOOK", 2, 2, 18), "FACEBOOK", white);
}

void paintPageArrow(Painter p, Flip flip)
{
    p.art(0, 0, {
        ".....KKK",
        "....KWWK",
        "...KWWK.",
        "..KWWK..",
        ".KWWK...",
        "KWWK....",
        "KWWK....",
        ".KWWK...",
        "..KWWK..",
        "...KWWK.",
        "....KWWK",
        ".....KKK",
    }, { { 'K', ink }, { 'W', white } }, flip);
}

}

void paintScreens(Canvas& canvas)
{
    paintTitle(Painter(canvas, region("title.picture")));
    paintOptions(Painter(canvas, region("options.picture")));
    paintHowto(Painter(canvas, region("howto.picture")));
    paintEnding1(Painter(canvas, region("ending1.picture")));
    // Its hills hang over the picture's edges.
    paintEnding2(Painter(canvas, region("ending2.picture")).within(160, 240));
    paintPointer(Painter(canvas, region("ending2.pointer")));
    Painter titleButton(canvas, region("ending2.titleButton"));
    titleButton.fill(0, 0, 46, 20, ink);
    titleButton.bevel(1, 1, 44, 18, uiFace, uiLight, uiDark);
    titleButton.textCentred(23, 6, "TITLE", white);
    paintConfirmWindow(Painter(canvas, region("confirm.window")));
    paintPublisherPage(canvas);
    paintPageArrow(Painter(canvas, region("title.leftArrow")), Flip::No);
    paintPageArrow(Painter(canvas, region("title.rightArrow")), Flip::Yes);
}

}
