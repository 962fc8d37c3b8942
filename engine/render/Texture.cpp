#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
// Starts above 0, so no texture ever has the generation a solid quad records. Process-wide on
// purpose: a generation is never given twice, not even by a later runtime.
std::atomic<uint64_t> s_nextGeneration { 1 };

uint64_t nextGeneration() { return s_nextGeneration.fetch_add(1, std::memory_order_relaxed); }

bool everyTexelOpaque(Image const& image)
{
    // Alpha is the fourth byte of each texel, so this reads bytes 3, 7, 11 and so on, up to the
    // first that isn't 255.
    for (size_t index = 3; index < image.pixels.size(); index += 4)
        if (image.pixels[index] != 255)
            return false;
    return true;
}
}

Texture* Texture::createWithImage(Image image, std::string key)
{
    if (image.empty())
        return nullptr;
    auto* texture = new Texture();
    texture->m_image = std::move(image);
    texture->m_opaque = everyTexelOpaque(texture->m_image);
    texture->m_key = std::move(key);
    texture->m_generation = nextGeneration();
    texture->autorelease();
    return texture;
}

Size Texture::getContentSize(float contentScaleFactor) const
{
    return { m_image.width / contentScaleFactor, m_image.height / contentScaleFactor };
}

bool Texture::updateImage(Image image)
{
    if (image.empty())
        return false;
    m_image = std::move(image);
    m_opaque = everyTexelOpaque(m_image);
    m_generation = nextGeneration();
    return true;
}

void Texture::setSampling(Sampling sampling)
{
    // Setting the mode already in force keeps the generation, so a repeated call doesn't make an
    // unchanged frame look new.
    if (sampling == m_sampling)
        return;
    m_sampling = sampling;
    m_generation = nextGeneration();
}

}
