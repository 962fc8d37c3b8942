// Feeds arbitrary bytes to the PNG decoder, as a downloaded icon reaches it: a picture within the
// limits with exactly its pixels, or an empty image.

#include "FuzzCheck.h"

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    engine::Runtime runtime;
    engine::setLogSink([](std::string const&) { });
    engine::Image const image = engine::decodePng(std::vector<uint8_t>(data, data + size));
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
