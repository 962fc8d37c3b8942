#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioEngine;
class AutoreleasePool;
class BMFontCache;
class Director;
class FileUtils;
class HostCalls;
class HttpClient;
class TextureCache;
class UserDefault;

// The engine's process-wide state in one object: every service that `X::shared()` names. A host
// or a test makes one, runs a game on it and throws it away; the next one starts from nothing,
// as a phone's process that keeps running after its activity finished starts a fresh game.
//
// The services are made in this order, each on those before it:
//   1. the log sink (empty: lines go to standard error);
//   2. the host calls (no transport: every method is "not found");
//   3. the file utilities;
//   4. the user-default store, 5. the audio engine, 6. the bitmap-font cache and 7. the texture
//      cache, which find their files through the file utilities;
//   8. the autorelease pool;
//   9. the HTTP client, whose transfers start with the first request;
//  10. the director, which steps the HTTP client's completions in its frame and stops it when it
//      ends.
// Teardown runs the other way: the director ends first (every scene leaves and is cleaned up,
// the HTTP client drops its requests, the pool is drained), then each service goes in reverse
// order, the pool drained once more before the textures and the files go. A service asked for
// after it went, or with no runtime alive, stops the process with a message: both are mistakes
// in the code, never something a player can cause.
//
// One runtime lives at a time; it is the current one from its construction to its destruction,
// on the thread that drives the game.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(Runtime const&) = delete;
    Runtime& operator=(Runtime const&) = delete;

    // The living runtime; stops the process when there is none.
    static Runtime& current();
    // Whether a runtime lives, for code that may run after the last one went (a late log line).
    static bool exists();

    HostCalls& hostCalls() { return service(m_hostCalls, "HostCalls"); }
    FileUtils& fileUtils() { return service(m_fileUtils, "FileUtils"); }
    UserDefault& userDefault() { return service(m_userDefault, "UserDefault"); }
    AudioEngine& audioEngine() { return service(m_audioEngine, "AudioEngine"); }
    BMFontCache& fontCache() { return service(m_fontCache, "BMFontCache"); }
    TextureCache& textureCache() { return service(m_textureCache, "TextureCache"); }
    AutoreleasePool& autoreleasePool() { return service(m_autoreleasePool, "AutoreleasePool"); }
    HttpClient& httpClient() { return service(m_httpClient, "HttpClient"); }
    Director& director() { return service(m_director, "Director"); }

    // Where the engine's log lines go while this runtime lives; empty for standard error.
    using LogSink = std::function<void(std::string const&)>;
    void setLogSink(LogSink sink) { m_logSink = std::move(sink); }
    LogSink const& logSink() const { return m_logSink; }

private:
    template<typename Service>
    static Service& service(std::unique_ptr<Service> const& owner, char const* name)
    {
        if (!owner)
            missing(name);
        return *owner;
    }
    [[noreturn]] static void missing(char const* name);
    // Destroys one service; it stays reachable while its destructor runs, as the objects it
    // releases may still ask for it, and is missing afterwards.
    template<typename Service>
    static void destroy(std::unique_ptr<Service>& owner);

    LogSink m_logSink;
    std::unique_ptr<HostCalls> m_hostCalls;
    std::unique_ptr<FileUtils> m_fileUtils;
    std::unique_ptr<UserDefault> m_userDefault;
    std::unique_ptr<AudioEngine> m_audioEngine;
    std::unique_ptr<BMFontCache> m_fontCache;
    std::unique_ptr<TextureCache> m_textureCache;
    std::unique_ptr<AutoreleasePool> m_autoreleasePool;
    std::unique_ptr<HttpClient> m_httpClient;
    std::unique_ptr<Director> m_director;
};

}
