#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <optional>
#include <vector>

// The two PNG decoders behind `decodePng` (libpng natively, stb_image in the browser) read the same
// pixels from the same file because both read it through `canonicalStream` first.
namespace engine::png {

// The file as both decoders are to read it: its signature, then IHDR, PLTE, tRNS, the IDAT chunks
// and IEND in the file's order, the other chunks left out (so colour chunks such as gAMA, cHRM, iCCP
// and sRGB are ignored alike: the game's art is sRGB, and an animated PNG shows its default
// picture), and a palette filled up to its bit depth's size with opaque black, which is what an
// index past the written palette shows. Nullopt when a chunk runs past the end of the data or
// fails its CRC, when IEND is missing, when an unknown critical chunk is met, or when a tRNS chunk
// does not fit the colour type.
std::optional<std::vector<uint8_t>> canonicalStream(std::vector<uint8_t> const& data);

// Both decoders, reachable in a native build so that tests can compare them. Each gives RGBA with
// 16-bit samples cut to their high byte, or an empty image.
namespace libpngBackend {
Image decode(std::vector<uint8_t> const& data);
}
namespace stbBackend {
Image decode(std::vector<uint8_t> const& data);
}

}
