/*
 * Holds the geometry that needs more than a one-line formula: inverting a transform, bounding a
 * transformed rectangle, and sines without rounding noise at quarter turns.
 */
#include "engine/base/Geometry.h"

#include <numbers>

namespace engine {

AffineTransform AffineTransform::inverted() const
{
    float determinant = a * d - b * c;
    // A zero determinant means the plane is flattened to a line or a point and cannot be mapped
    // back; the caller gets the identity as a fallback.
    if (determinant == 0)
        return identity();
    float inverse = 1.0f / determinant;
    return {
        d * inverse,
        -b * inverse,
        -c * inverse,
        a * inverse,
        (c * ty - d * tx) * inverse,
        (b * tx - a * ty) * inverse,
    };
}

Rect AffineTransform::applyToRect(Rect const& rect) const
{
    // All four corners are needed, since a rotation or negative scale can make a different one the
    // extreme.
    Vec2 corners[4] = {
        apply({ rect.getMinX(), rect.getMinY() }),
        apply({ rect.getMaxX(), rect.getMinY() }),
        apply({ rect.getMinX(), rect.getMaxY() }),
        apply({ rect.getMaxX(), rect.getMaxY() }),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (Vec2 const& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

void exactSinCos(float degrees, float& sine, float& cosine)
{
    float quarterTurns = degrees / 90.0f;
    if (quarterTurns == std::floor(quarterTurns)) {
        static constexpr float sines[4] = { 0, 1, 0, -1 };
        static constexpr float cosines[4] = { 1, 0, -1, 0 };
        // fmod keeps the sign, so negative turns are shifted up: -90 degrees gives -1, then index
        // 3, sine -1 and cosine 0.
        int index = static_cast<int>(std::fmod(quarterTurns, 4.0f));
        if (index < 0)
            index += 4;
        sine = sines[index];
        cosine = cosines[index];
        return;
    }
    double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    sine = static_cast<float>(std::sin(radians));
    cosine = static_cast<float>(std::cos(radians));
}

}
