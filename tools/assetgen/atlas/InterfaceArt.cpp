#include "atlas/AtlasArt.h"
#include "atlas/Palette.h"

#include <cmath>
#include <utility>
#include <string_view>

// The game screen's controls: the key bar and its keys, the item panel's cells, buttons and
// frames, the item close-up frame, the turning mark, the digit strip and the options marks.
namespace atlas {

using namespace palette;

namespace {

void paintKey(Painter p, std::string_view label, int arrow)
{
    p.bevel(0, 0, 48, 16, uiFace, uiLight, uiDark);
    p.hline(1, 14, 46, uiBack);
    int const width = Painter::textWidth(label);
    int const arrowWidth = arrow == 0 ? 0 : 8;
    // Arrow and label are centred as one group, with 8 columns kept for the 4-wide arrow and its
    // gap. A label 20 wide gives (48 - 20 - 8) / 2 = 10, so a left arrow starts at column 10 and
    // its text at 18.
    int const left = (48 - width - arrowWidth) / 2;
    ArtKey const key { { 'X', gold } };
    if (arrow < 0) {
        p.art(left, 4, { "...X", "..XX", ".XXX", "XXXX", ".XXX", "..XX", "...X" }, key);
        p.text(left + arrowWidth, 4, label, uiText);
    } else if (arrow > 0) {
        p.text(left, 4, label, uiText);
        p.art(left + width + 3, 4, { "X...", "XX..", "XXX.", "XXXX", "XXX.", "XX..", "X..." }, key);
    } else {
        p.text(left, 4, label, uiText);
    }
}

void paintKeyBar(Painter p)
{
    p.fill(0, 0, 160, 16, uiBack);
    p.hline(0, 0, 160, uiLight);
    p.hline(0, 15, 160, uiDark);
    // The recesses are as wide as a key and 52 apart, the same step as the three keys in
    // paintInterface; change both together.
    for (int x : { 4, 56, 108 }) {
        p.fill(x, 1, 48, 14, uiDark);
        p.frame(x, 1, 48, 14, rgb(44, 50, 74));
    }
}

void paintPageButton(Painter p)
{
    p.bevel(0, 0, 20, 20, uiFace, uiLight, uiDark);
    p.art(4, 4, { "XXXXXXXXXXX", ".XXXXXXXXX.", "..XXXXXXX..", "...XXXXX...", "....XXX....", ".....X....." }, { { 'X', gold } });
    p.small(3, 12, "NEXT", uiText);
}

void paintCell(Painter p)
{
    p.fill(0, 0, 24, 24, uiLight);
    // Each smaller fill leaves a one-pixel ring of the one before it, so the order of the fills
    // makes the border.
    p.fill(1, 1, 22, 22, uiDark);
    p.fill(2, 2, 20, 20, uiBack);
    p.hline(2, 2, 20, uiDark);
}

void paintMenuCell(Painter p, int width)
{
    p.bevel(0, 0, width, 24, uiFace, uiLight, uiDark);
    p.frame(1, 1, width - 2, 22, uiBack);
}

}

void paintGearBadge(Painter p, int cx, int cy, Rgba colour, Rgba hole)
{
    // Eight 3 x 3 teeth stand 45 degrees apart, 6 pixels from the centre. At i = 1 both offsets
    // are 4.24 and round to 4.
    for (int i = 0; i < 8; ++i) {
        double const angle = i * 3.14159265358979 / 4;
        int const x = cx + static_cast<int>(std::lround(std::cos(angle) * 6));
        int const y = cy + static_cast<int>(std::lround(std::sin(angle) * 6));
        p.fill(x - 1, y - 1, 3, 3, colour);
    }
    p.ellipse(cx - 5, cy - 5, 11, 11, colour);
    // The hole is painted, not cut out, so callers pass the colour that lies behind the badge.
    p.ellipse(cx - 2, cy - 2, 5, 5, hole);
}

void paintStarBadge(Painter p, int x, int y, Rgba colour)
{
    p.art(x, y, {
        "......X......",
        ".....XXX.....",
        ".....XXX.....",
        "XXXXXXXXXXXXX",
        ".XXXXXXXXXXX.",
        "...XXXXXXX...",
        "...XXXXXXX...",
        "..XXXX.XXXX..",
        "..XXX...XXX..",
        ".XX.......XX.",
    }, { { 'X', colour } });
}

void paintHouseBadge(Painter p, int x, int y, Rgba colour, Rgba door)
{
    p.art(x, y, {
        "......X......",
        ".....XXX.....",
        "....XXXXX....",
        "...XXXXXXX...",
        "..XXXXXXXXX..",
        ".XXXXXXXXXXX.",
        "...XXXXXXX...",
        "...XXXDDXX...",
        "...XXXDDXX...",
        "...XXXDDXX...",
    }, { { 'X', colour }, { 'D', door } });
}

namespace {

void paintSelectFrame(Painter p)
{
    p.frame(0, 0, 24, 24, gold);
    p.frame(1, 1, 22, 22, gold);
    p.frame(2, 2, 20, 20, brassDark);
    // The corner blocks go on last, over all three rings.
    for (auto [x, y] : { std::pair { 0, 0 }, std::pair { 20, 0 }, std::pair { 0, 20 }, std::pair { 20, 20 } })
        p.fill(x, y, 4, 4, white);
}

void paintPanelFrame(Painter p)
{
    p.fill(0, 0, 160, 32, uiBack);
    p.hline(0, 0, 160, uiLight);
    p.hline(0, 1, 160, uiDark);
    p.checker(0, 2, 160, 30, uiBack, rgb(34, 38, 58));
}

void paintDetailFrame(Painter p)
{
    int const w = 154;
    int const h = 114;
    p.frame(0, 0, w, h, uiDark);
    p.frame(1, 1, w - 2, h - 2, uiLight);
    p.frame(2, 2, w - 4, h - 4, uiFace);
    p.frame(3, 3, w - 6, h - 6, uiDark);
    // The far blocks end flush with the outer edge: 148 + 6 = 154 and 108 + 6 = 114.
    for (auto [x, y] : { std::pair { 0, 0 }, std::pair { w - 6, 0 }, std::pair { 0, h - 6 }, std::pair { w - 6, h - 6 } }) {
        p.fill(x, y, 6, 6, uiFace);
        p.frame(x, y, 6, 6, uiDark);
        p.fill(x + 2, y + 2, 2, 2, gold);
    }
}

// A ring with an arrowhead: the mark shown while the walls turn.
void paintTurnMark(Painter p)
{
    for (int j = 0; j < 38; ++j) {
        for (int i = 0; i < 38; ++i) {
            // Distances are taken from pixel centres, which keeps the ring symmetrical. In row 19,
            // column 33 has r of about 14.5 and is white, column 34 at 15.5 is dark edge, and
            // column 35 at 16.5 is left out.
            double const dx = i + 0.5 - 19;
            double const dy = j + 0.5 - 19;
            double const r = std::sqrt(dx * dx + dy * dy);
            double const angle = std::atan2(dy, dx);
            // Rows count downwards, so straight up is -pi / 2, about -1.57, and the gap lies
            // across the top of the ring.
            bool const gap = angle > -1.9 && angle < -1.2;
            if (r >= 11 && r <= 16 && !gap)
                p.dot(i, j, r < 12 || r > 15 ? uiDark : white);
        }
    }
    // Painted after the ring because the tip lies over the ring's right-hand end.
    p.art(20, 0, {
        "X.......",
        "XX......",
        "XWX.....",
        "XWWX....",
        "XWWWX...",
        "XWWWWX..",
        "XWWWWWX.",
        "XWWWWX..",
        "XWWWX...",
        "XWWX....",
        "XWX.....",
        "XX......",
        "X.......",
    }, { { 'X', uiDark }, { 'W', white } });
}

void paintDigitStrip(Painter p)
{
    std::string_view const glyphs = "0123456789,";
    for (size_t k = 0; k < glyphs.size(); ++k) {
        // A character's index gives its place: '7' starts at 7 * 4 = 28 and the comma at 40. The
        // fourth column of a cell is the space between digits.
        Painter cell = p.at(static_cast<int>(k) * 4, 0);
        cell.fill(0, 0, 4, 5, doorLight);
        cell.small(0, 0, glyphs.substr(k, 1), ink);
    }
}

void paintOptionMark(Painter p, std::string_view label)
{
    p.fill(0, 0, 24, 9, gold);
    p.frame(0, 0, 24, 9, brassDark);
    p.textCentred(12, 1, label, ink);
}

}

void paintInterface(Canvas& canvas)
{
    paintKeyBar(Painter(canvas, region("ui.keyBar")));
    paintKey(Painter(canvas, region("ui.leftKey")), "LEFT", -1);
    paintKey(Painter(canvas, region("ui.backKey")), "BACK", 0);
    paintKey(Painter(canvas, region("ui.rightKey")), "RIGHT", 1);
    paintPageButton(Painter(canvas, region("ui.pageButton")));

    paintCell(Painter(canvas, region("panel.cell")));
    Painter share(canvas, region("panel.shareButton"));
    paintMenuCell(share, 50);
    share.textCentred(25, 8, "SHARE", uiText);
    Painter options(canvas, region("panel.optionsButton"));
    paintMenuCell(options, 24);
    paintGearBadge(options, 12, 12, steelLight, uiFace);
    Painter review(canvas, region("panel.reviewButton"));
    paintMenuCell(review, 24);
    paintStarBadge(review, 6, 7, gold);
    Painter title(canvas, region("panel.titleButton"));
    paintMenuCell(title, 24);
    paintHouseBadge(title, 6, 7, paper, woodDark);

    paintSelectFrame(Painter(canvas, region("panel.selectFrame")));
    paintPanelFrame(Painter(canvas, region("panel.frame")));
    paintDetailFrame(Painter(canvas, region("detail.frame")));
    paintTurnMark(Painter(canvas, region("room.turnMark")));
    paintDigitStrip(Painter(canvas, region("digits")));

    paintOptionMark(Painter(canvas, region("options.soundMark")), "ON");
    paintOptionMark(Painter(canvas, region("options.languageMark0")), "日本語");
    paintOptionMark(Painter(canvas, region("options.languageMark1")), "ENG");
}


}
