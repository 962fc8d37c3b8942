// The platform functions that do their work on the native side: sound, files, the language test,
// the hit test and the ad rotation forwarders.
#include "platform/MyAPI.h"

#include "app/AppDelegateBase.h"
#include "app/GameContext.h"
#include "engine/audio/AudioEngine.h"
#include "promo/AdMediationManager.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"
#include "storage/CGetMD5.h"
#include "storage/CSettingsBase.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MyAPI {

namespace {

// None before the game is made or after it went, when a host's call may still come.
CSettingsBase* settings()
{
    if (!GameContext::exists())
        return nullptr;
    AppDelegateBase* application = AppDelegateBase::sharedApplication();
    return application ? application->GetSetting() : nullptr;
}

// Without an application object there are no switches to consult, so nothing plays.
bool isEffectEnabled()
{
    CSettingsBase* current = settings();
    return current && current->settingSound && IsSoundPlayEnable();
}

bool isMusicEnabled()
{
    CSettingsBase* current = settings();
    return current && current->settingMusic && IsSoundPlayEnable();
}

std::string soundFile(char const* name)
{
    return std::string(name) + ".ogg";
}

// Writes all of `data` to a new file at `path`, synced to the disk; false on any shortfall.
bool writeWholeFile(std::string const& path, void const* data, size_t length)
{
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    auto const* bytes = static_cast<unsigned char const*>(data);
    size_t written = 0;
    while (written < length) {
        ssize_t result = ::write(descriptor, bytes + written, length - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        written += static_cast<size_t>(result);
    }
    bool complete = written == length && ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && complete;
}

}

void PlayEffectAsync(char const* name, bool loop)
{
    if (!name || !isEffectEnabled())
        return;
    PlayEffectAsyncCore(soundFile(name).c_str(), loop);
}

unsigned int PlayEffect(char const* name, bool loop)
{
    if (!name || !isEffectEnabled())
        return 0;
    return engine::AudioEngine::shared().playEffect(soundFile(name), loop, 1.0f, 0.0f, 1.0f);
}

void PreloadEffect(char const* name)
{
    if (name)
        engine::AudioEngine::shared().preloadEffect(soundFile(name));
}

void PlayBackgroundMusic(char const* name, bool loop)
{
    if (!name || !*name || !isMusicEnabled())
        return;
    engine::AudioEngine::shared().playBackgroundMusic(soundFile(name), loop);
}

void StopBackgroundMusic()
{
    engine::AudioEngine::shared().stopBackgroundMusic(false);
}

bool IsFileExist(char const* path)
{
    if (!path)
        return false;
    // Non-blocking, so that a FIFO in a file's place cannot stop the caller.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool WriteFile(char const* directory, char const* fileName, void const* data, size_t length)
{
    if (!directory || !fileName || (!data && length > 0))
        return false;
    // One level only, as the callers cache their downloads directly inside the caches directory.
    ::mkdir(directory, 0777);
    std::string path = std::string(directory) + "/" + fileName;
    // The new content goes to a side file first, so a failed write never replaces a good cached file.
    std::string temporary = path + ".part";
    if (!writeWholeFile(temporary, data, length) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void GetMD5String(char const* path, std::string& out)
{
    if (!IsFileExist(path))
        return;
    std::vector<uint8_t> data = engine::FileUtils::shared().getFileData(path);
    out = CGetMD5::HexDigest(data.data(), data.size());
}

bool IsLangJapanese()
{
    std::string code;
    GetString("langCode", code, -1);
    // strtol rather than atoi: an overlong number from the host must not be undefined behaviour.
    return !code.empty() && std::strtol(code.c_str(), nullptr, 10) == 0;
}

bool IsHit(engine::Node const* sprite, engine::Vec2 const& point)
{
    return IsHit(sprite, point, engine::Rect());
}

bool IsHit(engine::Node const* sprite, engine::Vec2 const& point, engine::Rect const& margin)
{
    if (!sprite)
        return false;
    engine::Size size = sprite->boundingBox().size;
    engine::Vec2 position = sprite->getPosition();
    engine::Vec2 anchor = sprite->getAnchorPoint();
    // An anchor of exactly 0 takes the position itself, untouched by rounding.
    float left = anchor.x == 0 ? position.x : position.x - size.width * anchor.x;
    float bottom = anchor.y == 0 ? position.y : position.y - size.height * anchor.y;
    engine::Rect target(left + margin.origin.x, bottom + margin.origin.y, size.width + margin.size.width,
        size.height + margin.size.height);
    return target.containsPoint(point);
}

void RotateAd()
{
    // The host's rotation timer may fire before the game is made or after it went.
    if (GameContext::exists() && IsInternetConnection())
        AdMediationManager::sharedAdMediationManager()->RotateAd();
}

void RotateAdRandom()
{
    if (IsInternetConnection())
        AdMediationManager::sharedAdMediationManager()->RotateAdRandom(true);
}

int GetRandomPopupAdType()
{
    if (!IsInternetConnection())
        return -1;
    return AdMediationManager::sharedAdMediationManager()->GetRandomPopupAdType();
}

}
