/*
 * Plain 8-bit colour values compared channel by channel; a default Color3B is white, while a
 * default Color4B has zero in every channel, alpha included.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r { 255 }, g { 255 }, b { 255 };
    constexpr bool operator==(Color3B const&) const = default;
};

struct Color4B {
    uint8_t r { 0 }, g { 0 }, b { 0 }, a { 0 };
    constexpr bool operator==(Color4B const&) const = default;
};

namespace colors {
inline constexpr Color3B white { 255, 255, 255 };
inline constexpr Color3B black { 0, 0, 0 };
inline constexpr Color3B gray { 166, 166, 166 };
}

}
