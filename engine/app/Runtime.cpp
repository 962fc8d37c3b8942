#include "engine/app/Runtime.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/host/HostCalls.h"
#include "engine/label/BMFontCache.h"
#include "engine/net/HttpClient.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// The one piece of process-wide state left: which runtime is alive. Atomic, so that a host's call
// from another thread reads it whole (and is then refused by the host loop).
std::atomic<Runtime*> s_current { nullptr };

[[noreturn]] void fatal(char const* message)
{
    std::fprintf(stderr, "engine::Runtime: %s\n", message);
    std::fflush(stderr);
    std::abort();
}

}

Runtime::Runtime()
{
    Runtime* none = nullptr;
    if (!s_current.compare_exchange_strong(none, this))
        fatal("a second runtime was made while one lives; destroy the first before making the next");
    m_hostCalls.reset(new HostCalls());
    m_fileUtils.reset(new FileUtils());
    m_userDefault.reset(new UserDefault(*m_fileUtils));
    m_audioEngine.reset(new AudioEngine(*m_fileUtils));
    m_fontCache.reset(new BMFontCache(*m_fileUtils));
    m_textureCache.reset(new TextureCache(*m_fileUtils));
    m_autoreleasePool.reset(new AutoreleasePool());
    m_httpClient.reset(new HttpClient());
    m_director.reset(new Director());
    // The client's completions are delivered in the director's frame, and nothing is delivered
    // once it has ended: an ended director never steps again.
    HttpClient& http = *m_httpClient;
    m_director->setNetworkPump([&http] { http.dispatchCompletions(); });
    m_director->addEndHandler([&http] { http.end(); });
}

Runtime::~Runtime()
{
    m_director->end();
    destroy(m_director);
    destroy(m_httpClient);
    // The requests the client let go may have handed objects to the pool.
    m_autoreleasePool->drain();
    destroy(m_autoreleasePool);
    destroy(m_textureCache);
    destroy(m_fontCache);
    destroy(m_audioEngine);
    destroy(m_userDefault);
    destroy(m_fileUtils);
    destroy(m_hostCalls);
    m_logSink = nullptr;
    s_current = nullptr;
}

template<typename Service>
void Runtime::destroy(std::unique_ptr<Service>& owner)
{
    delete owner.get();
    (void)owner.release();
}

Runtime& Runtime::current()
{
    Runtime* runtime = s_current.load();
    if (!runtime)
        fatal("an engine service was asked for with no runtime alive; make an engine::Runtime first");
    return *runtime;
}

bool Runtime::exists()
{
    return s_current.load() != nullptr;
}

void Runtime::missing(char const* name)
{
    fatal((std::string(name) + " was asked for after the runtime let it go").c_str());
}

// Each service's `shared()` is the current runtime's, defined here so that no part below the
// runtime has to include it.

HostCalls& HostCalls::shared()
{
    return Runtime::current().hostCalls();
}

FileUtils& FileUtils::shared()
{
    return Runtime::current().fileUtils();
}

UserDefault& UserDefault::shared()
{
    return Runtime::current().userDefault();
}

AudioEngine& AudioEngine::shared()
{
    return Runtime::current().audioEngine();
}

BMFontCache& BMFontCache::shared()
{
    return Runtime::current().fontCache();
}

TextureCache& TextureCache::shared()
{
    return Runtime::current().textureCache();
}

AutoreleasePool& AutoreleasePool::shared()
{
    return Runtime::current().autoreleasePool();
}

HttpClient& HttpClient::shared()
{
    return Runtime::current().httpClient();
}

Director& Director::shared()
{
    return Runtime::current().director();
}

void log(char const* format, ...)
{
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // A line logged with no runtime alive (before the first, after the last) still reaches stderr.
    Runtime* runtime = s_current.load();
    if (runtime && runtime->logSink())
        runtime->logSink()(buffer);
    else
        std::fprintf(stderr, "%s\n", buffer);
}

void setLogSink(std::function<void(std::string const&)> sink)
{
    Runtime::current().setLogSink(std::move(sink));
}

}
