#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class HttpRequest;
class HttpResponse;
class Object;
}

// What the two download managers share: one GET at a time to the promotion server, and the host's
// caches directory where the downloads are kept.
namespace PromoDownload {

// Sends a GET of `url` tagged `tag`; `owner` is retained until `completion` has run on the main
// thread. Returns the request, so its owner can tell it from older ones.
engine::HttpRequest* Get(std::string const& url, std::string const& tag, engine::Object* owner,
    std::function<void(engine::HttpResponse*)> completion);

// The body of a successful response, or null for a failed one.
std::vector<uint8_t> const* SucceededBody(engine::HttpResponse const* response);

// True when the bytes read as a property list whose top level is a dictionary. A body that does
// not, such as a login page of a public network, must never replace a good cached file.
bool IsPropertyListDictionary(std::vector<uint8_t> const& body);

// The host's caches directory. False when the host gives none: nothing is then read or written,
// rather than working from the root of the file system.
bool GetCachesDirectory(std::string& out);

}
