#pragma once

#include "atlas/Painter.h"

// The atlas's colours. The plain-colour pixels that the game stretches into fades, dims and
// highlights take theirs from here, so pictures and their covers stay equal.
namespace atlas::palette {

inline constexpr Rgba white = rgb(255, 255, 255);
inline constexpr Rgba black = rgb(0, 0, 0);
inline constexpr Rgba ink = rgb(36, 28, 30);
inline constexpr Rgba shadow = rgb(70, 58, 56);

// The plain colours that must match something else on screen.
inline constexpr Rgba doorLight = white;       // the light beyond the exit door, the fade and the first ending's cover
inline constexpr Rgba night = black;           // between the two endings
inline constexpr Rgba veil = black;            // close-up veil and item close-up backdrop
inline constexpr Rgba highlight = black;       // pressed buttons on the title, options and how-to pages
inline constexpr Rgba dim = black;             // new-game window dim and button highlight
inline constexpr Rgba coverPlate = rgb(150, 156, 166);
inline constexpr Rgba coverPlateDark = rgb(104, 110, 122);
inline constexpr Rgba coverPlateLight = rgb(196, 202, 210);
inline constexpr Rgba endingBand = rgb(34, 44, 86);
inline constexpr Rgba titleBack = rgb(24, 28, 56);
inline constexpr Rgba buttonLit = rgb(236, 52, 44);
inline constexpr Rgba photoBack = rgb(238, 230, 210);

// Room.
inline constexpr Rgba floorLight = rgb(150, 104, 66);
inline constexpr Rgba floorDark = rgb(118, 80, 50);
inline constexpr Rgba skirting = rgb(92, 64, 44);
inline constexpr Rgba woodLight = rgb(196, 138, 82);
inline constexpr Rgba wood = rgb(160, 106, 60);
inline constexpr Rgba woodDark = rgb(112, 72, 40);
inline constexpr Rgba woodDeep = rgb(74, 46, 26);
inline constexpr Rgba brass = rgb(232, 190, 72);
inline constexpr Rgba brassDark = rgb(168, 124, 40);
inline constexpr Rgba steel = rgb(140, 148, 160);
inline constexpr Rgba steelLight = rgb(198, 204, 214);
inline constexpr Rgba steelDark = rgb(86, 92, 104);
inline constexpr Rgba red = rgb(200, 48, 48);
inline constexpr Rgba redDark = rgb(128, 28, 36);
inline constexpr Rgba green = rgb(72, 156, 72);
inline constexpr Rgba greenDark = rgb(40, 100, 48);
inline constexpr Rgba greenLight = rgb(128, 200, 96);
inline constexpr Rgba blue = rgb(60, 100, 196);
inline constexpr Rgba blueDark = rgb(36, 56, 120);
inline constexpr Rgba blueLight = rgb(128, 170, 236);
inline constexpr Rgba yellow = rgb(248, 216, 64);
inline constexpr Rgba orange = rgb(232, 136, 48);
inline constexpr Rgba paper = rgb(244, 240, 226);
inline constexpr Rgba paperDark = rgb(204, 196, 176);
inline constexpr Rgba sky = rgb(120, 184, 236);
inline constexpr Rgba skyLight = rgb(180, 220, 248);
inline constexpr Rgba terracotta = rgb(186, 92, 56);
inline constexpr Rgba terracottaDark = rgb(130, 60, 38);
inline constexpr Rgba catFur = rgb(232, 156, 80);
inline constexpr Rgba catFurDark = rgb(180, 104, 48);
inline constexpr Rgba catCream = rgb(250, 226, 190);
inline constexpr Rgba pink = rgb(236, 140, 160);
inline constexpr Rgba purple = rgb(120, 64, 140);
inline constexpr Rgba purpleDark = rgb(80, 40, 96);
inline constexpr Rgba purpleLight = rgb(168, 106, 186);

// The four walls, told apart by colour.
inline constexpr Rgba wall1 = rgb(218, 200, 164);
inline constexpr Rgba wall1Dark = rgb(196, 176, 140);
inline constexpr Rgba wall2 = rgb(178, 204, 170);
inline constexpr Rgba wall2Dark = rgb(156, 184, 150);
inline constexpr Rgba wall3 = rgb(172, 188, 212);
inline constexpr Rgba wall3Dark = rgb(150, 166, 192);
inline constexpr Rgba wall4 = rgb(214, 186, 200);
inline constexpr Rgba wall4Dark = rgb(192, 164, 180);

// Interface.
inline constexpr Rgba uiBack = rgb(30, 34, 52);
inline constexpr Rgba uiFace = rgb(62, 70, 104);
inline constexpr Rgba uiLight = rgb(118, 130, 178);
inline constexpr Rgba uiDark = rgb(16, 18, 30);
inline constexpr Rgba uiText = rgb(250, 246, 230);
inline constexpr Rgba gold = rgb(250, 204, 60);

}
