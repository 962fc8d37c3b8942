#include "DisplayListFile.h"

#include <sha2.h>

// Apart from the reading and writing of lists, which the browser build of the frame replay
// takes without the native digest library.
namespace framecapture {

std::string pixelHash(engine::Image const& image)
{
    char hash[SHA256_DIGEST_STRING_LENGTH];
    SHA256Data(image.pixels.data(), image.pixels.size(), hash);
    return hash;
}

}
