#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <string>

namespace engine {

enum class Sampling {
    Nearest,
    Linear,
};

// A picture the renderer can draw from. New textures sample linearly, like any smoothed picture;
// pixel art switches itself to nearest sampling.
class Texture : public Object {
public:
    static Texture* createWithImage(Image image, std::string key = {});

    int pixelsWide() const { return m_image.width; }
    int pixelsHigh() const { return m_image.height; }
    // Size in points: pixels divided by the content scale factor (pixels per point) of the screen.
    Size getContentSize(float contentScaleFactor) const;
    Image const& image() const { return m_image; }
    // Every texel has alpha 255, so the picture hides whatever it is drawn over.
    bool isOpaque() const { return m_opaque; }
    std::string const& key() const { return m_key; }
    // Replaces the picture in place, as a reload does; every sprite drawing this texture shows the
    // new one from the next frame. An empty image is refused (false).
    bool updateImage(Image image);

    Sampling sampling() const { return m_sampling; }
    void setAliasTexParameters() { setSampling(Sampling::Nearest); }
    void setAntiAliasTexParameters() { setSampling(Sampling::Linear); }

    // Changes whenever what this texture draws changes (picture or sampling), and is never shared
    // with another texture, not even one made later at the same address: equal generations mean the
    // same pixels are drawn, which is how an unchanged frame is recognised.
    uint64_t generation() const { return m_generation; }

private:
    void setSampling(Sampling sampling);

    Image m_image;
    std::string m_key;
    Sampling m_sampling { Sampling::Linear };
    bool m_opaque { false };
    uint64_t m_generation { 0 };
};

}
