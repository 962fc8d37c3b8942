#include "atlas/AtlasArt.h"
#include "atlas/Palette.h"
#include "atlas/AtlasFont.h"

#include <utility>

// Close-up pictures. Each is laid out for where the close-up places its sprites and spots:
// the code panel's digits fall in its windows, the dials in the lock's windows, the bank box
// buttons on their sockets, the drawer handles on the areas that close the drawers.
namespace atlas {

using namespace palette;

namespace {

enum class Lid { Closed, Unlocked, Open };

// The code panel's lid, 44 x 14, as it sits in the lower part of the panel.
void paintPanelLid(Painter p, Lid lid)
{
    if (lid == Lid::Open) {
        p.fill(0, 0, 44, 14, steelDark);
        p.fill(2, 1, 40, 10, ink);
        p.fill(0, 11, 44, 3, steelLight);
        p.hline(0, 13, 44, steelDark);
        return;
    }
    p.bevel(0, 0, 44, 14, steel, steelLight, steelDark);
    p.fill(5, 4, 3, 5, ink);
    p.dot(6, 9, ink);
    bool const locked = lid == Lid::Closed;
    p.small(11, 5, locked ? "LOCKED" : "OPEN", locked ? redDark : greenDark);
    p.fill(38, 5, 3, 3, locked ? red : greenLight);
    p.dot(38, 5, white);
}

void paintPanelBody(Painter p)
{
    p.bevel(0, 0, 48, 50, steel, steelLight, steelDark);
    for (int x : { 7, 29 }) {
        // One digit pixel of light margin round the cell, as on the wall.
        p.frame(x - 2, 5, 14, 16, steelDark);
        p.fill(x - 1, 6, 12, 14, doorLight);
        p.bevel(x - 1, 22, 12, 8, blue, blueLight, blueDark);
        p.art(x + 2, 24, { "..W..", ".WWW.", "WWWWW" }, { { 'W', white } });
    }
    for (auto [x, y] : { std::pair { 2, 2 }, std::pair { 44, 2 }, std::pair { 2, 46 }, std::pair { 44, 46 } })
        p.fill(x, y, 2, 2, steelDark);
    paintPanelLid(p.at(2, 34), Lid::Closed);
}

// The three-dial lock of drawer 6: dial windows, the socket for its part, the handle.
void paintLockBody(Painter p)
{
    p.bevel(0, 0, 40, 30, steel, steelLight, steelDark);
    for (int x : { 5, 17, 29 }) {
        p.frame(x, 4, 6, 8, steelDark);
        p.fill(x + 1, 5, 4, 6, paperDark);
    }
    p.fill(15, 15, 10, 8, steelDark);
    p.fill(16, 16, 8, 6, ink);
    p.fill(12, 24, 16, 4, woodDark);
    p.fill(13, 24, 14, 3, wood);
    p.hline(13, 24, 14, woodLight);
    for (auto [x, y] : { std::pair { 2, 2 }, std::pair { 36, 2 }, std::pair { 2, 26 }, std::pair { 36, 26 } })
        p.fill(x, y, 2, 2, steelDark);
}

void paintDialGlyph(Painter p, char digit)
{
    p.fill(0, 0, 4, 6, paper);
    p.hline(0, 5, 4, paperDark);
    if (digit != ' ')
        p.small(0, 0, std::string_view(&digit, 1), ink);
}

// The bank box, 18 (closed) or 22 (open) wide and 22 high. Scale 4; the card slot is on top,
// the prize tray below the middle.
enum class BankInside { Screwed, Unscrewed, Battery, Ready };

void paintBankClosed(Painter p, bool ready)
{
    p.fill(0, 0, 18, 22, blueDark);
    p.fill(1, 1, 16, 20, rgb(70, 96, 150));
    p.hline(1, 1, 16, blueLight);
    p.vline(1, 1, 20, blueLight);
    // The card slot on top; the tray where the prize appears at the bottom.
    p.fill(4, 0, 10, 2, ink);
    p.fill(5, 15, 8, 6, ink);
    p.fill(6, 16, 6, 4, rgb(30, 40, 70));
    p.fill(14, 8, 2, 4, steelLight);
    p.dot(3, 9, ready ? greenLight : redDark);
    p.dot(3, 10, ready ? greenLight : redDark);
}

void paintBankOpen(Painter p, BankInside inside)
{
    p.fill(2, 0, 18, 22, blueDark);
    p.fill(3, 1, 16, 20, rgb(30, 40, 70));
    p.fill(8, 0, 10, 2, ink);
    // The front lid swung open on the right.
    p.fill(19, 2, 3, 19, rgb(70, 96, 150));
    p.vline(21, 2, 19, blueLight);
    p.fill(0, 6, 2, 10, steelDark);
    // The battery compartment.
    Rgba const cavity = rgb(16, 20, 36);
    switch (inside) {
    case BankInside::Screwed:
        p.bevel(5, 6, 12, 8, steel, steelLight, steelDark);
        p.dot(6, 7, ink);
        p.dot(15, 12, ink);
        break;
    case BankInside::Unscrewed:
    case BankInside::Battery:
    case BankInside::Ready:
        p.fill(5, 6, 12, 8, cavity);
        p.frame(5, 6, 12, 8, steelDark);
        if (inside != BankInside::Unscrewed) {
            p.fill(6, 8, 9, 4, greenDark);
            p.fill(6, 8, 9, 2, green);
            p.fill(15, 9, 1, 2, steelLight);
        }
        break;
    }
    p.fill(5, 16, 12, 5, ink);
    p.dot(4, 4, inside == BankInside::Ready ? greenLight : redDark);
}

void paintButtonPanel(Painter p)
{
    // Rows 0 and 1 show only when the card is in: its top above the panel's slot.
    p.fill(12, 0, 12, 3, white);
    p.fill(12, 1, 12, 1, blue);
    p.bevel(0, 2, 36, 30, rgb(70, 96, 150), blueLight, blueDark);
    p.fill(10, 3, 16, 1, ink);
    for (int row : { 10, 18 }) {
        for (int x : { 8, 16, 24 }) {
            p.frame(x - 1, row - 1, 6, 6, ink);
            p.fill(x, row, 4, 4, rgb(90, 30, 34));
        }
    }
    p.smallCentred(18, 25, "PUSH", blueLight);
}

// Item 9 standing in the bank box's card slot.
void paintCardInSlot(Painter p)
{
    p.fill(1, 0, 8, 5, white);
    p.frame(1, 0, 8, 5, ink);
    p.fill(2, 1, 6, 1, blue);
    p.fill(0, 5, 10, 1, ink);
}

void paintBankButton(Painter p)
{
    p.fill(0, 0, 4, 4, buttonLit);
    p.dot(1, 1, white);
    p.dot(3, 3, redDark);
}

void paintGarbageCan(Painter p)
{
    // Seen from above: the rim, the dark inside and some rubbish around the note.
    p.ellipse(0, 0, 20, 20, steelDark);
    p.ellipse(1, 1, 18, 18, steelLight);
    p.ellipse(3, 3, 14, 14, rgb(40, 42, 48));
    p.ellipseFrame(3, 3, 14, 14, steelDark);
    p.fill(5, 12, 3, 2, paperDark);
    p.dot(6, 12, paper);
    p.fill(12, 5, 3, 2, yellow);
    p.dot(12, 6, brassDark);
    p.fill(13, 13, 2, 2, green);
    p.dot(6, 6, red);
}

// The open book: its two pages show the panel's code.
void paintBook(Painter p)
{
    p.fill(0, 2, 80, 50, redDark);
    p.fill(2, 0, 37, 48, paper);
    p.fill(41, 0, 37, 48, paper);
    p.vline(39, 0, 49, paperDark);
    p.vline(40, 0, 49, paperDark);
    p.fill(2, 48, 76, 2, paperDark);
    auto bigDigit = [&p](int x, int y, char digit) {
        auto const& rows = smallGlyph(digit);
        for (int j = 0; j < 5; ++j) {
            for (int i = 0; i < 3; ++i) {
                if ((rows[static_cast<size_t>(j)] >> (2 - i)) & 1)
                    p.fill(x + 5 * i, y + 5 * j, 5, 5, ink);
            }
        }
    };
    bigDigit(13, 8, '9');
    bigDigit(52, 8, '3');
    p.small(8, 38, "LEFT", shadow);
    p.small(50, 38, "RIGHT", shadow);
    for (int y : { 4, 44 }) {
        p.hline(6, y, 28, paperDark);
        p.hline(45, y, 28, paperDark);
    }
}

// The colour box: its inner lid shows which of the bank box's buttons to light.
void paintColourBox(Painter p)
{
    p.fill(0, 0, 36, 44, woodDark);
    p.fill(0, 0, 18, 10, red);
    p.fill(18, 0, 18, 10, blue);
    p.fill(1, 34, 17, 9, yellow);
    p.fill(18, 34, 17, 9, green);
    p.frame(0, 0, 36, 44, ink);
    p.fill(3, 12, 30, 21, paper);
    p.frame(3, 12, 30, 21, ink);
    bool const lit[2][3] = { { false, false, true }, { true, true, false } };
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            int const x = 6 + 9 * col;
            int const y = 14 + 9 * row;
            p.frame(x, y, 7, 7, ink);
            p.fill(x + 1, y + 1, 5, 5, lit[row][col] ? buttonLit : paperDark);
        }
    }
}

// Drawers seen from above; the front with its handle is where a tap closes them.
void paintDrawer(Painter p, int w, int h, Rgba floor, int frontTop)
{
    p.fill(0, 0, w, h, woodDeep);
    p.fill(2, 1, w - 4, frontTop - 1, woodDark);
    p.fill(4, 3, w - 8, frontTop - 5, floor);
    p.fill(0, frontTop, w, h - frontTop, woodLight);
    p.frame(0, frontTop, w, h - frontTop, woodDark);
    int const handleX = w / 2 - 5;
    p.fill(handleX, frontTop + 2, 10, 3, brassDark);
    p.fill(handleX + 1, frontTop + 2, 8, 2, brass);
}

void paintGachaMachine(Painter p)
{
    p.fill(3, 23, 28, 3, redDark);
    p.ellipse(2, 0, 30, 28, steelDark);
    p.ellipse(3, 1, 28, 26, skyLight);
    struct Capsule {
        int x;
        int y;
        Rgba colour;
    };
    for (Capsule c : { Capsule { 7, 14, yellow }, Capsule { 13, 17, blue }, Capsule { 20, 15, green },
             Capsule { 10, 8, pink }, Capsule { 18, 7, orange }, Capsule { 24, 11, red }, Capsule { 15, 11, purpleLight } }) {
        p.ellipse(c.x, c.y, 5, 5, c.colour);
        p.dot(c.x + 1, c.y + 1, white);
    }
    p.hline(9, 3, 10, white);
    p.fill(1, 24, 32, 28, red);
    p.frame(1, 24, 32, 28, redDark);
    p.hline(2, 25, 30, rgb(240, 120, 110));
    // Three coin lights on the left, the slot, the handle's socket, the outlet.
    for (int x : { 3, 6, 9 })
        p.fill(x, 32, 2, 2, rgb(80, 20, 24));
    p.small(3, 27, "COIN", white);
    p.fill(22, 28, 6, 8, redDark);
    p.fill(24, 29, 2, 6, ink);
    p.ellipse(12, 36, 10, 10, redDark);
    p.fill(22, 43, 10, 6, ink);
    p.hline(22, 49, 10, redDark);
}

void paintGachaHandle(Painter p)
{
    p.ellipse(0, 0, 8, 8, steelDark);
    p.ellipse(1, 1, 6, 6, steelLight);
    p.fill(0, 3, 8, 2, ink);
    p.fill(1, 3, 2, 2, white);
}

}

void paintCloseups(Canvas& canvas)
{
    paintPanelBody(Painter(canvas, region("panel.body")));
    paintPanelLid(Painter(canvas, region("panel.lidUnlocked")), Lid::Unlocked);
    paintPanelLid(Painter(canvas, region("panel.lidOpen")), Lid::Open);

    paintLockBody(Painter(canvas, region("lock.body")));
    paintDialGlyph(Painter(canvas, region("lock.dialBlank")), ' ');
    for (int n = 0; n < 10; ++n)
        paintDialGlyph(Painter(canvas, region("lock.dialDigits")).at(5 * n, 0), static_cast<char>('0' + n));

    paintBankClosed(Painter(canvas, region("bank.closed")), false);
    paintBankClosed(Painter(canvas, region("bank.closedReady")), true);
    paintBankOpen(Painter(canvas, region("bank.open")), BankInside::Screwed);
    paintBankOpen(Painter(canvas, region("bank.openUnscrewed")), BankInside::Unscrewed);
    paintBankOpen(Painter(canvas, region("bank.openBattery")), BankInside::Battery);
    paintBankOpen(Painter(canvas, region("bank.openReady")), BankInside::Ready);
    paintCardInSlot(Painter(canvas, region("wall3.slotMark")));
    paintCardInSlot(Painter(canvas, region("wall3.slotMarkOpen")));
    paintButtonPanel(Painter(canvas, region("bank.buttonPanelCard")));
    paintBankButton(Painter(canvas, region("bank.button")));

    paintGarbageCan(Painter(canvas, region("closeup.garbageCan")));
    paintBook(Painter(canvas, region("closeup.book")));
    paintColourBox(Painter(canvas, region("closeup.colourBox")));
    paintDrawer(Painter(canvas, region("closeup.drawer1")), 48, 44, rgb(70, 90, 150), 34);
    paintDrawer(Painter(canvas, region("closeup.drawer")), 48, 44, woodLight, 34);
    // Drawer 6 is deeper; its front stands higher so that its handle, too, lies where a tap closes it.
    paintDrawer(Painter(canvas, region("closeup.drawer6")), 44, 56, rgb(120, 60, 60), 40);

    paintGachaMachine(Painter(canvas, region("gacha.machine")));
    paintGachaHandle(Painter(canvas, region("gacha.handle")));
}

}
