#pragma once

// The screen every view of the game is laid out on, in points (the art at one pixel a point): the
// application sets it as the design resolution, and every host fits its picture of it.
namespace design_screen {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 480;

}
