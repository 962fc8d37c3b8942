// The native methods of the engine's Java class escaperoom.engine.HostLoop: thin wrappers over the
// game's host (the engine's host loop over the game's application object), which a web page
// reaches through its own exports. Statuses cross as the ints of engine::HostStatus.
#include "platform/GameHost.h"

#include "engine/app/HostLoop.h"
#include "engine/host/HostCalls.h"
#include "engine/host/JniHostTransport.h"

#include <jni.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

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

}

extern "C" {

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeInit(
    JNIEnv* env, jclass, jstring resourceRoot, jstring writablePath, jlong seed)
{
    engine::HostStatus status = game_host::init(stringFromJava(env, resourceRoot).value_or(""),
        stringFromJava(env, writablePath).value_or(""), double(seed));
    // The game's host calls go to this VM, from the runtime the game was made on.
    if (status == engine::HostStatus::Done)
        engine::HostCalls::shared().setTransport(std::make_shared<engine::JniHostTransport>());
    return game_host::statusCode(status);
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeSurfaceCreated(JNIEnv*, jclass, jint width, jint height)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.surfaceCreated(width, height); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeSurfaceChanged(JNIEnv*, jclass, jint width, jint height)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.surfaceChanged(width, height); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeDrawFrame(JNIEnv*, jclass)
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.drawFrame(); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeTouches(
    JNIEnv* env, jclass, jint phase, jintArray ids, jfloatArray xs, jfloatArray ys)
{
    if (!ids || !xs || !ys)
        return game_host::statusCode(engine::HostStatus::Invalid);
    jsize count = env->GetArrayLength(ids);
    if (count != env->GetArrayLength(xs) || count != env->GetArrayLength(ys) || count <= 0
        || size_t(count) > engine::HostLoop::kMaxTouchPoints)
        return game_host::statusCode(engine::HostStatus::Invalid);
    std::array<jint, engine::HostLoop::kMaxTouchPoints> idValues {};
    std::array<jfloat, engine::HostLoop::kMaxTouchPoints> xValues {};
    std::array<jfloat, engine::HostLoop::kMaxTouchPoints> yValues {};
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    size_t const length = size_t(count);
    return game_host::statusCode(game_host::touches(phase, std::span<int32_t const>(idValues.data(), length),
        std::span<float const>(xValues.data(), length), std::span<float const>(yValues.data(), length)));
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeBackKey(JNIEnv*, jclass)
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.key(engine::HostKey::Back); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeMenuKey(JNIEnv*, jclass)
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.key(engine::HostKey::Menu); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativePause(JNIEnv*, jclass)
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.pause(); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeResume(JNIEnv*, jclass)
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.resume(); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeQuit(JNIEnv*, jclass)
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.quit(); });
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
        return game_host::statusCode(engine::HostStatus::Invalid);
    std::array<int32_t, 4> corners {};
    engine::HostStatus result = game_host::viewPort(corners);
    if (result == engine::HostStatus::Done)
        env->SetIntArrayRegion(out, 0, 4, corners.data());
    return game_host::statusCode(result);
}

JNIEXPORT jobjectArray JNICALL Java_escaperoom_engine_HostLoop_nativeTakeSoundRequests(JNIEnv* env, jclass)
{
    std::vector<std::string> requests = game_host::takeSoundRequests();
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass)
        return nullptr;
    jobjectArray array = env->NewObjectArray(jsize(requests.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!array)
        return nullptr;
    for (size_t index = 0; index < requests.size(); ++index) {
        jstring text = env->NewStringUTF(requests[index].c_str());
        if (!text)
            return nullptr;
        env->SetObjectArrayElement(array, jsize(index), text);
        env->DeleteLocalRef(text);
    }
    return array;
}

}
