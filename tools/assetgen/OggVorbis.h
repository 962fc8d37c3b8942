#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Encodes mono samples (-1..1) as an Ogg Vorbis file in memory. The stream serial number is the
// caller's, so the same samples always give the same bytes. Empty on an encoder failure.
std::vector<uint8_t> encodeOggVorbis(std::vector<float> const& samples, int sampleRate, int serial,
    float quality, std::string const& title);

}
