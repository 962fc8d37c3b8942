/*
 * Works out how long a Vorbis tune plays by walking its Ogg page headers, without decoding any
 * sound. The file reader checks the size, loads the whole file and hands the bytes to the walker,
 * which steps from page to page by the lengths in each segment table. The first page gives the
 * serial and the sample rate; later pages with that serial give the end position.
 */
#include "engine/audio/OggLength.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// An Ogg page header: "OggS", version, type, granule (8), serial (4), sequence (4), CRC (4),
// segment count, then the segment table.
constexpr size_t kPageHeaderBytes = 27;
// The identification packet: type 1, "vorbis", version (4), channels (1), sample rate (4).
constexpr size_t kIdentificationBytes = 16;
// A granule of all ones marks a page on which no packet ends.
constexpr uint64_t kNoGranule = ~uint64_t { 0 };

// Starts from the last byte, the most significant, and shifts it up as the lower ones join: 0x44
// 0xAC becomes 0xAC, then 0xAC44, which is 44100.
uint64_t littleEndian(uint8_t const* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t index = count; index-- > 0;)
        value = value << 8 | bytes[index];
    return value;
}

}

std::optional<double> oggVorbisSeconds(std::span<uint8_t const> bytes)
{
    size_t offset = 0;
    uint32_t serial = 0;
    uint32_t sampleRate = 0;
    uint64_t lastGranule = kNoGranule;
    while (offset < bytes.size()) {
        if (bytes.size() - offset < kPageHeaderBytes || std::memcmp(bytes.data() + offset, "OggS", 4) != 0
            || bytes[offset + 4] != 0)
            return std::nullopt;
        uint8_t const* page = bytes.data() + offset;
        size_t const segments = page[26];
        // Each size check subtracts only what an earlier check has shown to be there, so the
        // unsigned differences cannot wrap below zero.
        if (bytes.size() - offset - kPageHeaderBytes < segments)
            return std::nullopt;
        size_t body = 0;
        for (size_t index = 0; index < segments; ++index)
            body += page[kPageHeaderBytes + index];
        size_t const header = kPageHeaderBytes + segments;
        if (bytes.size() - offset - header < body)
            return std::nullopt;
        uint32_t const pageSerial = uint32_t(littleEndian(page + 14, 4));
        if (offset == 0) {
            // The first page holds the identification packet alone.
            uint8_t const* packet = page + header;
            if (body < kIdentificationBytes || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0)
                return std::nullopt;
            serial = pageSerial;
            sampleRate = uint32_t(littleEndian(packet + 12, 4));
        } else if (pageSerial == serial) {
            uint64_t const granule = littleEndian(page + 6, 8);
            if (granule != kNoGranule)
                lastGranule = granule;
        }
        offset += header + body;
    }
    // Empty input skips the loop and ends here with a rate of 0, which also must not reach the
    // division. With both values known, a granule of 441000 at 44100 gives 10 seconds.
    if (sampleRate == 0 || lastGranule == kNoGranule)
        return std::nullopt;
    return double(lastGranule) / sampleRate;
}

std::optional<double> oggVorbisFileSeconds(std::string const& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    std::streamoff const size = file.tellg();
    if (size <= 0 || uint64_t(size) > kMaxOggLengthBytes)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return oggVorbisSeconds(bytes);
}

}
