#pragma once

namespace engine {

enum class TextAlignment {
    Left,
    Center,
    Right,
};

enum class VerticalTextAlignment {
    Top,
    Center,
    Bottom,
};

// How far a line moves right inside a block that leaves `room` free beside it.
// Whole pixels only, so pixel text stays on the pixel grid when centred.
template<typename Pixels>
Pixels alignedOffset(TextAlignment alignment, Pixels room)
{
    switch (alignment) {
    case TextAlignment::Left:
        return 0;
    case TextAlignment::Center:
        return room / 2;
    case TextAlignment::Right:
        return room;
    }
    return 0;
}

// How far a block moves down inside a box that leaves `room` free below it.
template<typename Pixels>
Pixels alignedOffset(VerticalTextAlignment alignment, Pixels room)
{
    switch (alignment) {
    case VerticalTextAlignment::Top:
        return 0;
    case VerticalTextAlignment::Center:
        return room / 2;
    case VerticalTextAlignment::Bottom:
        return room;
    }
    return 0;
}

}
