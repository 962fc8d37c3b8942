// The native methods of the engine's Java class escaperoom.engine.HostLoop: thin wrappers over the
// engine's host loop, plus the one thing the engine cannot do itself, making the game's
// application object. Statuses cross as the ints of engine::HostStatus.
#include "platform/jni/GameHost.h"

#include "app/AppDelegate.h"
#include "engine/app/HostLoop.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HostAudioBackend.h"
#include "engine/base/Log.h"

#include <jni.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace game_host {

namespace {

struct GameHost {
    explicit GameHost(engine::HostSettings settings)
        : loop(application, std::move(settings))
    {
        engine::AudioEngine::shared().setBackend(audio);
    }

    AppDelegate application;
    engine::HostLoop loop;
    std::shared_ptr<engine::HostAudioBackend> audio { std::make_shared<engine::HostAudioBackend>() };
};

// Made by the first `nativeInit` and kept until the process ends, as the phone keeps its
// application object; the loop itself refuses every call after a quit. Atomic, so that a call
// from another thread reads it whole and is then refused by the loop.
std::atomic<GameHost*> s_host { nullptr };
std::mutex s_initLock;

jint status(engine::HostStatus value)
{
    return static_cast<jint>(value);
}

std::optional<std::string> stringFromJava(JNIEnv* env, jstring text)
{
    if (!text)
        return std::nullopt;
    char const* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars)
        return std::nullopt;
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// The loop, when the game was started and the caller is its drawing thread.
engine::HostLoop* drawingLoop()
{
    GameHost* host = s_host;
    return host && host->loop.onDrawingThread() ? &host->loop : nullptr;
}

template<typename Call>
jint withLoop(Call call)
{
    GameHost* host = s_host;
    if (!host)
        return status(engine::HostStatus::NotStarted);
    return status(call(host->loop));
}

// The Java side's touch phases, by their number.
constexpr engine::TouchPhase kTouchPhases[] {
    engine::TouchPhase::Began,
    engine::TouchPhase::Moved,
    engine::TouchPhase::Ended,
    engine::TouchPhase::Cancelled,
};

char const* requestName(engine::RecordingAudioBackend::Kind kind)
{
    using Kind = engine::RecordingAudioBackend::Kind;
    switch (kind) {
    case Kind::PreloadEffect:
        return "preload";
    case Kind::PlayEffect:
        return "effect";
    case Kind::StopAllEffects:
        return "stopEffects";
    case Kind::PlayBackgroundMusic:
        return "music";
    case Kind::StopBackgroundMusic:
        return "stopMusic";
    case Kind::PauseBackgroundMusic:
        return "pauseMusic";
    case Kind::ResumeBackgroundMusic:
        return "resumeMusic";
    }
    return "";
}

}

engine::HostLoop* hostLoop()
{
    GameHost* host = s_host;
    return host ? &host->loop : nullptr;
}

}

using game_host::s_host;
using game_host::status;
using game_host::withLoop;

extern "C" {

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeInit(
    JNIEnv* env, jclass, jstring resourceRoot, jstring writablePath, jlong seed)
{
    std::lock_guard<std::mutex> lock(game_host::s_initLock);
    if (s_host)
        return status(engine::HostStatus::Invalid);
    engine::HostSettings settings;
    settings.resourceRoot = game_host::stringFromJava(env, resourceRoot).value_or("");
    settings.writablePath = game_host::stringFromJava(env, writablePath).value_or("");
    if (seed >= 0 && seed <= jlong(UINT32_MAX))
        settings.randomSeed = static_cast<unsigned>(seed);
    s_host = new game_host::GameHost(std::move(settings));
    return status(engine::HostStatus::Done);
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeSurfaceCreated(JNIEnv*, jclass, jint width, jint height)
{
    return withLoop([&](engine::HostLoop& loop) { return loop.surfaceCreated(width, height); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeSurfaceChanged(JNIEnv*, jclass, jint width, jint height)
{
    return withLoop([&](engine::HostLoop& loop) { return loop.surfaceChanged(width, height); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeDrawFrame(JNIEnv*, jclass)
{
    return withLoop([](engine::HostLoop& loop) { return loop.drawFrame(); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeTouches(
    JNIEnv* env, jclass, jint phase, jintArray ids, jfloatArray xs, jfloatArray ys)
{
    if (!ids || !xs || !ys || phase < 0 || size_t(phase) >= std::size(game_host::kTouchPhases))
        return status(engine::HostStatus::Invalid);
    jsize count = env->GetArrayLength(ids);
    if (count != env->GetArrayLength(xs) || count != env->GetArrayLength(ys) || count <= 0
        || size_t(count) > engine::HostLoop::kMaxTouchPoints)
        return status(engine::HostStatus::Invalid);
    std::array<jint, engine::HostLoop::kMaxTouchPoints> idValues {};
    std::array<jfloat, engine::HostLoop::kMaxTouchPoints> xValues {};
    std::array<jfloat, engine::HostLoop::kMaxTouchPoints> yValues {};
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    std::vector<engine::TouchPoint> points;
    for (jsize index = 0; index < count; ++index)
        points.push_back({ idValues[size_t(index)], { xValues[size_t(index)], yValues[size_t(index)] } });
    return withLoop([&](engine::HostLoop& loop) { return loop.touches(game_host::kTouchPhases[phase], points); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeBackKey(JNIEnv*, jclass)
{
    return withLoop([](engine::HostLoop& loop) { return loop.key(engine::HostKey::Back); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeMenuKey(JNIEnv*, jclass)
{
    return withLoop([](engine::HostLoop& loop) { return loop.key(engine::HostKey::Menu); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativePause(JNIEnv*, jclass)
{
    return withLoop([](engine::HostLoop& loop) { return loop.pause(); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeResume(JNIEnv*, jclass)
{
    return withLoop([](engine::HostLoop& loop) { return loop.resume(); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeQuit(JNIEnv*, jclass)
{
    return withLoop([](engine::HostLoop& loop) { return loop.quit(); });
}

JNIEXPORT jlong JNICALL Java_escaperoom_engine_HostLoop_nativeFrameNumber(JNIEnv*, jclass)
{
    engine::HostLoop* loop = game_host::drawingLoop();
    return loop ? jlong(loop->frameNumber()) : 0;
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeFrameWidth(JNIEnv*, jclass)
{
    engine::HostLoop* loop = game_host::drawingLoop();
    return loop ? loop->frame().width : 0;
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeFrameHeight(JNIEnv*, jclass)
{
    engine::HostLoop* loop = game_host::drawingLoop();
    return loop ? loop->frame().height : 0;
}

JNIEXPORT jobject JNICALL Java_escaperoom_engine_HostLoop_nativeFrameBuffer(JNIEnv* env, jclass)
{
    engine::HostLoop* loop = game_host::drawingLoop();
    if (!loop || loop->frame().empty())
        return nullptr;
    engine::Image const& frame = loop->frame();
    // Java only reads it; the buffer is the framebuffer itself, so it is stale after the next frame.
    return env->NewDirectByteBuffer(const_cast<uint8_t*>(frame.pixels.data()), jlong(frame.pixels.size()));
}

JNIEXPORT jlong JNICALL Java_escaperoom_engine_HostLoop_nativeCopyFrame(JNIEnv* env, jclass, jintArray out)
{
    engine::HostLoop* loop = game_host::drawingLoop();
    if (!loop || !out || loop->frame().empty())
        return 0;
    engine::Image const& frame = loop->frame();
    size_t const count = size_t(frame.width) * size_t(frame.height);
    if (size_t(env->GetArrayLength(out)) < count)
        return 0;
    jint* pixels = static_cast<jint*>(env->GetPrimitiveArrayCritical(out, nullptr));
    if (!pixels)
        return 0;
    uint8_t const* source = frame.pixels.data();
    for (size_t index = 0; index < count; ++index, source += 4) {
        uint32_t argb = uint32_t(source[3]) << 24 | uint32_t(source[0]) << 16 | uint32_t(source[1]) << 8 | source[2];
        pixels[index] = static_cast<jint>(argb);
    }
    env->ReleasePrimitiveArrayCritical(out, pixels, 0);
    return jlong(loop->frameNumber());
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeViewPort(JNIEnv* env, jclass, jintArray out)
{
    if (!out || env->GetArrayLength(out) < 4)
        return status(engine::HostStatus::Invalid);
    engine::HostLoop* loop = game_host::drawingLoop();
    if (!loop)
        return status(s_host ? engine::HostStatus::WrongThread : engine::HostStatus::NotStarted);
    engine::Rect rect = loop->viewPort();
    jint const corners[4] = { jint(rect.origin.x), jint(rect.origin.y), jint(rect.getMaxX()), jint(rect.getMaxY()) };
    env->SetIntArrayRegion(out, 0, 4, corners);
    return status(engine::HostStatus::Done);
}

JNIEXPORT jobjectArray JNICALL Java_escaperoom_engine_HostLoop_nativeTakeSoundRequests(JNIEnv* env, jclass)
{
    engine::HostLoop* loop = game_host::drawingLoop();
    std::vector<engine::RecordingAudioBackend::Call> requests;
    if (loop)
        requests = s_host.load()->audio->takeRequests();
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass)
        return nullptr;
    jobjectArray array = env->NewObjectArray(jsize(requests.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!array)
        return nullptr;
    for (size_t index = 0; index < requests.size(); ++index) {
        auto const& request = requests[index];
        std::string line = std::string(game_host::requestName(request.kind)) + '\t' + std::to_string(request.id) + '\t'
            + (request.loop ? "1" : "0") + '\t' + request.path;
        jstring text = env->NewStringUTF(line.c_str());
        if (!text)
            return nullptr;
        env->SetObjectArrayElement(array, jsize(index), text);
        env->DeleteLocalRef(text);
    }
    return array;
}

}
