/*
 * Paints pictures in code from flat fills, checkerboards, small character maps and text, in the
 * fixed palette below. Each builder makes its own Canvas, works from back to front so that later
 * shapes cover earlier ones, and hands the image over with release. The builders do not depend on
 * one another and can run in any order. The review window takes its button places from the
 * dialog's view coordinates through toWindowPixels, so a button is moved by changing its view
 * area.
 */
#include "Pictures.h"

namespace assetgen {

namespace {

constexpr Rgba kWhite { 255, 255, 255, 255 };
constexpr Rgba kInk { 43, 33, 54, 255 };        // near-black plum, every outline
constexpr Rgba kCream { 250, 242, 224, 255 };
constexpr Rgba kShade { 226, 210, 186, 255 };
constexpr Rgba kNight { 36, 44, 78, 255 };
constexpr Rgba kNightLight { 52, 64, 108, 255 };
constexpr Rgba kGold { 250, 206, 84, 255 };
constexpr Rgba kGoldDark { 196, 140, 44, 255 };
constexpr Rgba kWood { 150, 96, 58, 255 };
constexpr Rgba kWoodDark { 104, 62, 38, 255 };
constexpr Rgba kWoodLight { 186, 128, 80, 255 };
constexpr Rgba kOrange { 236, 130, 60, 255 };
constexpr Rgba kRed { 214, 72, 64, 255 };
constexpr Rgba kRedDark { 150, 42, 44, 255 };
constexpr Rgba kGreen { 84, 176, 96, 255 };
constexpr Rgba kGreenDark { 48, 118, 64, 255 };
constexpr Rgba kGreenLight { 140, 214, 132, 255 };

// A filled shape outlined in ink: every clear pixel that touches a filled one becomes ink.
void outline(Canvas& canvas, PixelRect area, Rgba colour)
{
    // The tests read this copy, not the canvas: ink set for one pixel would otherwise count as a
    // filled neighbour of the next and spread across the area.
    Canvas copy(canvas.image());
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (copy.at(x, y).a != 0)
                continue;
            bool touches = copy.at(x - 1, y).a || copy.at(x + 1, y).a || copy.at(x, y - 1).a || copy.at(x, y + 1).a;
            if (touches)
                canvas.set(x, y, colour);
        }
    }
}

// A five-pointed star, 7 x 7.
void star(Canvas& canvas, int x, int y, Rgba fill, Rgba edge)
{
    // '#' takes the edge colour, 'o' the fill, and '.' leaves the canvas as it is.
    static constexpr char const* kRows[] = {
        "...#...",
        "..#o#..",
        "##ooo##",
        "#ooooo#",
        ".#ooo#.",
        "#oo#oo#",
        "##...##",
    };
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            char c = kRows[row][col];
            if (c != '.')
                canvas.set(x + col, y + row, c == '#' ? edge : fill);
        }
    }
}

// The scroll arrow pointing left inside a 20 x 28 cell; `mirror` points it right.
void arrow(Canvas& canvas, int cellX, int cellY, bool mirror)
{
    // The arrow is drawn in a cell of its own, so outline sees nothing but the arrow, and
    // mirroring only changes the column written to.
    Canvas cell(20, 28);
    for (int col = 0; col < 12; ++col) {
        int half = col;
        // Column 0 is the tip, a single pixel at (4, 14). Each later column gains one pixel above
        // and below, up to 23 pixels in rows 3 to 25 at column 11, which leaves room for the
        // outline.
        cell.fill({ 4 + col, 14 - half, 1, 2 * half + 1 }, col < 2 ? kGoldDark : kGold);
    }
    for (int col = 4; col < 10; ++col)
        cell.set(4 + col, 14 - col + 1, kWhite); // a glint along the upper edge
    outline(cell, { 0, 0, 20, 28 }, kInk);
    // Clear pixels are written too, so the whole 20 x 28 cell is replaced. Mirrored, column 3
    // lands in column 16.
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 20; ++x)
            canvas.set(cellX + (mirror ? 19 - x : x), cellY + y, cell.at(x, y));
    }
}

}

engine::Image buildCommonUi()
{
    Canvas canvas(256, 256);
    // Background (0, 0, 160, 240): a night-blue wallpaper with small gold diamonds, lighter
    // towards the floor.
    canvas.fill({ 0, 0, 160, 240 }, kNight);
    canvas.dither({ 0, 150, 160, 30 }, kNight, kNightLight);
    canvas.fill({ 0, 180, 160, 60 }, kNightLight);
    for (int y = 0; y < 240; y += 16) {
        // Odd rows start 8 pixels further right, which staggers the diamonds.
        for (int x = (y / 16) % 2 * 8; x < 160; x += 16) {
            // The rows from y 160 on reach into the kNightLight ground, where an edge of that same
            // colour would not show.
            Rgba const edge = y >= 160 ? Rgba { 78, 94, 146, 255 } : kNightLight;
            canvas.set(x + 4, y + 3, edge);
            canvas.fill({ x + 3, y + 4, 3, 1 }, edge);
            canvas.set(x + 4, y + 5, edge);
            canvas.set(x + 4, y + 4, kGoldDark);
        }
    }
    canvas.fill({ 0, 0, 160, 2 }, kNightLight);
    canvas.fill({ 0, 238, 160, 2 }, kNightLight);
    // Arrows (160, 0, 20, 28) and (180, 0, 20, 28).
    arrow(canvas, 160, 0, false);
    arrow(canvas, 180, 0, true);
    // Page mark (160, 28, 8, 8): a white dot; the game dims it for the other pages.
    static constexpr char const* kMark[] = {
        "..####..", ".#wwww#.", "#wwwwww#", "#wwwwgw#", "#wwwwww#", "#wwwwww#", ".#wwww#.", "..####..",
    };
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            char c = kMark[y][x];
            if (c != '.')
                canvas.set(160 + x, 28 + y, c == '#' ? kInk : c == 'g' ? kShade : kWhite);
        }
    }
    return canvas.release();
}

engine::Image buildSplash(PixelFont const& font)
{
    Canvas canvas(160, 240, kCream);
    canvas.dither({ 0, 200, 160, 2 }, kCream, kShade);
    canvas.fill({ 0, 202, 160, 38 }, kShade);

    // A wooden door standing ajar with light falling out: the publisher's mark.
    PixelRect door { 60, 56, 40, 64 };
    // Each layer is smaller than the one before, leaving one pixel of ink and two of dark wood at
    // the left, right and top. All of them end at the floor, y 120.
    canvas.fill({ door.x - 3, door.y - 3, door.width + 6, door.height + 3 }, kInk);
    canvas.fill({ door.x - 2, door.y - 2, door.width + 4, door.height + 2 }, kWoodDark);
    canvas.fill(door, kGold);
    canvas.dither({ door.x, door.y, door.width, 6 }, kGold, kWhite);
    // The door leaf, opened towards the viewer, covers the left two thirds.
    canvas.fill({ door.x, door.y, 26, door.height }, kWood);
    canvas.fill({ door.x, door.y, 2, door.height }, kWoodLight);
    canvas.frame({ door.x + 4, door.y + 5, 18, 22 }, kWoodDark);
    canvas.frame({ door.x + 4, door.y + 34, 18, 24 }, kWoodDark);
    // The leaf's edge stands at x 86, so the gold painted earlier still shows in the 13 columns
    // from 87 to 99. The light on the floor starts from those columns and widens by a pixel on
    // each side per row.
    canvas.fill({ door.x + 26, door.y, 1, door.height }, kInk);
    canvas.disc(door.x + 21, door.y + 32, 1, kGold);
    // Light on the floor in front of the opening.
    for (int row = 0; row < 10; ++row)
        canvas.dither({ door.x + 27 - row, door.y + door.height + row, 13 + 2 * row, 1 }, kGold, kCream);

    Rgba const purple { 92, 60, 120, 255 };
    std::u32string name = utf32("QUANDREL");
    // measure counts font pixels, and the name is drawn at scale 3, hence the factor.
    int nameWidth = font.measure(name) * 3;
    font.drawOutlined(canvas, name, 80 - nameWidth / 2, 142, purple, kInk, 3);
    std::u32string games = utf32("G A M E S");
    font.draw(canvas, games, 80 - font.measure(games) / 2, 172, kInk);
    return canvas.release();
}

engine::Image buildLoadingMark(PixelFont const& font)
{
    Canvas canvas(41, 10);
    font.draw(canvas, utf32("Loading..."), 1, 1, kInk);
    return canvas.release();
}

engine::Image buildIcon()
{
    Canvas canvas(32, 32);
    canvas.roundedFill({ 0, 0, 32, 32 }, kInk);
    canvas.roundedFill({ 1, 1, 30, 30 }, kNight);
    canvas.dither({ 1, 1, 30, 10 }, kNight, kNightLight);
    // The door in its frame, standing on the floor line.
    PixelRect door { 9, 6, 14, 22 };
    canvas.fill({ door.x - 2, door.y - 2, door.width + 4, door.height + 2 }, kWoodDark);
    canvas.fill(door, kWood);
    canvas.fill({ door.x, door.y, 1, door.height }, kWoodLight);
    canvas.frame({ door.x + 2, door.y + 2, door.width - 4, 8 }, kWoodDark);
    canvas.frame({ door.x + 2, door.y + 12, door.width - 4, 8 }, kWoodDark);
    canvas.set(door.x + door.width - 3, door.y + 11, kGold);
    canvas.fill({ 1, 28, 30, 3 }, kInk);
    // The key that opens it, lying at the door's foot.
    canvas.disc(25, 25, 2, kGold);
    canvas.set(25, 25, kNight);
    // The shaft covers x 17 to 22 and lies across the door's right side, so the key has to be
    // painted after the door.
    canvas.line(22, 25, 17, 25, kGold);
    canvas.set(18, 26, kGoldDark);
    canvas.set(20, 26, kGoldDark);
    return canvas.release();
}

// Index 0 gives the Japanese texts and every other value the English ones, so no index reads
// outside the table. The reference leads to static data and stays valid for the whole run.
ReviewWindowTexts const& reviewWindowTexts(int languageIndex)
{
    static constexpr ReviewWindowTexts kTexts[] = {
        { "おねがい", "遊んでくれてありがとう！\n気に入ってもらえたら\nレビューで応援して\nもらえるとうれしいです。", "レビューを書く" },
        { "A small favour", "Thank you for playing!\nIf you enjoyed the room,\nwould you leave a review?\nIt helps us a lot.", "Write a review" },
    };
    return kTexts[languageIndex == 0 ? 0 : 1];
}

namespace {

// Where the dialog shows the window and its tap areas, in view points (origin top left).
struct ViewArea {
    int centreX, centreY, width, height;
};
constexpr int kWindowWidth = 118, kWindowHeight = 110, kWindowScale = 2;
constexpr int kWindowCentreX = 160, kWindowCentreY = 216;
// Each area is given by its centre and size. Preview.cpp repeats these numbers when it outlines
// the tap areas, so change both together.
constexpr ViewArea kCloseArea { 254, 130, 24, 24 };
constexpr ViewArea kReviewArea { 160, 280, 188, 44 };

// The picture pixels under a view area while the window rests in place.
constexpr PixelRect toWindowPixels(ViewArea area)
{
    // The window's corner in the view is (160 - 118, 216 - 110) = (42, 106). The close area then
    // starts at (254 - 12 - 42) / 2 = 100 and (130 - 12 - 106) / 2 = 6 and measures 12 x 12; the
    // review area becomes (12, 76) with 94 x 22. These divisions come out even; an odd offset or
    // size would lose half a picture pixel.
    int left = kWindowCentreX - kWindowWidth * kWindowScale / 2;
    int top = kWindowCentreY - kWindowHeight * kWindowScale / 2;
    return { (area.centreX - area.width / 2 - left) / kWindowScale, (area.centreY - area.height / 2 - top) / kWindowScale,
        area.width / kWindowScale, area.height / kWindowScale };
}

}

engine::Image buildReviewWindow(PixelFont const& font, ReviewWindowTexts const& texts)
{
    Canvas canvas(128, 128);
    PixelRect window { 0, 0, kWindowWidth, kWindowHeight };
    canvas.roundedFill(window, kInk);
    canvas.fill({ 1, 1, window.width - 2, window.height - 2 }, kCream);
    // The top row of this frame, y 3, holds the white pixel (4, 3) that the dialog stretches. The
    // title band starts at y 4 and so leaves it alone.
    canvas.frame({ 3, 3, window.width - 6, window.height - 6 }, kWhite);
    // Title band.
    canvas.fill({ 4, 4, window.width - 8, 16 }, kOrange);
    canvas.fill({ 4, 19, window.width - 8, 1 }, kGoldDark);
    std::u32string title = utf32(texts.title);
    font.drawShadowed(canvas, title, 9, 8, kWhite, kInk);

    PixelRect close = toWindowPixels(kCloseArea);
    // Painted after the title, so the button covers any text that runs beneath it.
    canvas.roundedFill(close, kInk);
    canvas.fill({ close.x + 1, close.y + 1, close.width - 2, close.height - 2 }, kRed);
    canvas.fill({ close.x + 1, close.y + close.height - 2, close.width - 2, 1 }, kRedDark);
    for (int i = 0; i < 6; ++i) {
        canvas.fill({ close.x + 3 + i, close.y + 2 + i, 1, 1 }, kWhite);
        canvas.fill({ close.x + 8 - i, close.y + 2 + i, 1, 1 }, kWhite);
    }

    std::u32string body = utf32(texts.body);
    int lines = font.lineCount(body);
    // The block is centred on row 44: four lines of, say, 10 pixels would start at 44 - 20 = 24.
    font.drawCentred(canvas, body, kWindowWidth / 2, 44 - lines * font.lineHeight() / 2, kInk);
    // Five stars, 7 wide and 9 apart, take columns 37 to 79 and rows 64 to 70, above the button
    // that starts at row 76.
    for (int i = 0; i < 5; ++i)
        star(canvas, kWindowWidth / 2 - 22 + 9 * i, 64, kGold, kGoldDark);

    PixelRect button = toWindowPixels(kReviewArea);
    canvas.roundedFill(button, kInk);
    canvas.fill({ button.x + 1, button.y + 1, button.width - 2, button.height - 2 }, kGreen);
    canvas.fill({ button.x + 1, button.y + 1, button.width - 2, 2 }, kGreenLight);
    canvas.fill({ button.x + 1, button.y + button.height - 4, button.width - 2, 3 }, kGreenDark);
    std::u32string label = utf32(texts.button);
    font.drawShadowed(canvas, label, kWindowWidth / 2 - font.measure(label) / 2, button.y + 6, kWhite, kGreenDark);
    return canvas.release();
}

}
