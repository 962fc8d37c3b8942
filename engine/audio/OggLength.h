#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// The largest sound file whose length is read: the game's longest tune is far below it.
inline constexpr size_t kMaxOggLengthBytes = size_t { 64 } << 20;

// How long an Ogg Vorbis stream plays, in seconds: the granule position of its last page (the
// samples per channel played by then) over the sample rate of its identification header. None
// when the bytes are not a whole Ogg stream that begins with Vorbis. The same on every host, with
// no decoder: a host that plays the sound elsewhere still knows when a tune has played out.
std::optional<double> oggVorbisSeconds(std::span<uint8_t const> bytes);
// The same for a file; none when it cannot be read or is over the limit above.
std::optional<double> oggVorbisFileSeconds(std::string const& path);

}
