// Feeds arbitrary bytes to both PNG decoders, libpng (the native builds') and stb_image (the browser
// build's), as a downloaded icon reaches them: the same picture within the limits with exactly its
// pixels from both, or an empty image from both.

#include "FuzzCheck.h"

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/render/PngDecoding.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    engine::Runtime runtime;
    engine::setLogSink([](std::string const&) { });
    std::vector<uint8_t> const bytes(data, data + size);
    engine::Image const image = engine::png::libpngBackend::decode(bytes);
    engine::Image const web = engine::png::stbBackend::decode(bytes);
    FUZZ_CHECK(image.width == web.width && image.height == web.height && image.pixels == web.pixels);
    if (image.empty()) {
        FUZZ_CHECK(image.pixels.empty());
        return 0;
    }
    FUZZ_CHECK(static_cast<unsigned>(image.width) <= engine::kMaxPngSide);
    FUZZ_CHECK(static_cast<unsigned>(image.height) <= engine::kMaxPngSide);
    FUZZ_CHECK(image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4);
    FUZZ_CHECK(image.pixels.size() <= engine::kMaxPngBytes);
    // The last pixel is readable; the sanitizers see any short buffer.
    volatile uint8_t alpha = image.pixel(image.width - 1, image.height - 1)[3];
    (void)alpha;
    return 0;
}
