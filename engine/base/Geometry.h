/*
 * Small float value types for 2D points, sizes, rectangles and affine transforms. Rect is built
 * from Vec2 and Size, and AffineTransform maps a Vec2 directly or a Rect through its corners;
 * after() folds two transforms into one. Operators return new values and leave their operands
 * unchanged. Equality compares floats exactly, so two results that agree on paper may differ after
 * rounding.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    float x { 0 };
    float y { 0 };

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_)
        : x(x_)
        , y(y_)
    {
    }
    constexpr Vec2 operator+(Vec2 other) const { return { x + other.x, y + other.y }; }
    constexpr Vec2 operator-(Vec2 other) const { return { x - other.x, y - other.y }; }
    constexpr Vec2 operator*(float factor) const { return { x * factor, y * factor }; }
    constexpr bool operator==(Vec2 const&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float width { 0 };
    float height { 0 };

    constexpr Size() = default;
    constexpr Size(float w, float h)
        : width(w)
        , height(h)
    {
    }
    constexpr Size operator*(float factor) const { return { width * factor, height * factor }; }
    constexpr bool operator==(Size const&) const = default;
};

// An axis-aligned rectangle; the origin is the corner with the smallest coordinates.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    // The size is stored as given: with a negative width getMaxX() falls below getMinX() and
    // containsPoint() rejects every point, so sizes are expected to be zero or more.
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y)
        , size(width, height)
    {
    }
    constexpr Rect(Vec2 o, Size s)
        : origin(o)
        , size(s)
    {
    }

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(Rect const& other) const
    {
        // Negates the four ways of lying wholly apart. The tests are strict, so touching edges
        // intersect: spans 0..10 and 10..15 meet because 10 < 10 is false.
        return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY()
            || other.getMaxY() < getMinY());
    }
    constexpr bool operator==(Rect const&) const = default;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    // (a, b) is where the unit x vector lands and (c, d) the unit y vector, before (tx, ty) is
    // added; the defaults form the identity.
    float a { 1 }, b { 0 }, c { 0 }, d { 1 };
    float tx { 0 }, ty { 0 };

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return { 1, 0, 0, 1, x, y }; }
    static constexpr AffineTransform scaling(float sx, float sy) { return { sx, 0, 0, sy, 0, 0 }; }

    constexpr Vec2 apply(Vec2 p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // The transform that applies `first`, then this one.
    constexpr AffineTransform after(AffineTransform const& first) const
    {
        // Order matters: translation(10, 0).after(scaling(2, 2)) sends (1, 1) to (2, 2), then to
        // (12, 2), while the opposite nesting gives (22, 2). The offset of `first` passes through
        // this linear part before this offset is added.
        return {
            a * first.a + c * first.b,
            b * first.a + d * first.b,
            a * first.c + c * first.d,
            b * first.c + d * first.d,
            a * first.tx + c * first.ty + tx,
            b * first.tx + d * first.ty + ty,
        };
    }
    AffineTransform inverted() const;
    // Bounding box of a rectangle after the transform.
    Rect applyToRect(Rect const& rect) const;
    constexpr bool operator==(AffineTransform const&) const = default;
};

// Sine and cosine of an angle in degrees, exact for multiples of 90 degrees.
void exactSinCos(float degrees, float& sine, float& cosine);

}
