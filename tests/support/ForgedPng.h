#pragma once

#include "engine/render/Image.h"
#include "support/FilledImage.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace testing_support {

// A real 1 x 1 PNG whose header claims `width` x `height`, with the header's checksum made right
// again, as a hostile server would send it: decoded as it claims, it would take width x height x 4 bytes.
inline std::vector<uint8_t> forgedPng(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = engine::encodePng(filledImage(1, 1, 0x80));
    auto putBigEndian = [&bytes](size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    // Signature (8), then the IHDR chunk: length (4), type (4), width, height, 5 more bytes, CRC.
    size_t const type = 12;
    putBigEndian(type + 4, width);
    putBigEndian(type + 8, height);
    putBigEndian(type + 4 + 13, static_cast<uint32_t>(crc32(0, bytes.data() + type, 4 + 13)));
    return bytes;
}

}
