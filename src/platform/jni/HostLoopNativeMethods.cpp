// The native methods of the engine's Java class escaperoom.engine.HostLoop: thin wrappers over the
// game's host (the engine's host loop over the game's application object), which a web page
// reaches through its own exports. Statuses cross as the ints of engine::HostStatus.
#include "FrameHandOver.h"
#include "platform/GameHost.h"
#include "platform/LocalizedStrings.h"
#include "platform/MyAPI.h"

#include "engine/app/HostLoop.h"
#include "engine/host/JniHostTransport.h"

#include <jni.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The flags of nativeInitWith: keep every host call and sound for nativeStateReport.
constexpr jint kRecordForReport = 1;
// The mask nativeInitWith checks against; a new flag must be added here as well, or every call
// that sets it is refused.
constexpr jint kKnownInitFlags = kRecordForReport;

// Keeps a null Java string apart from an empty one: null gives nullopt, "" gives an empty
// std::string.
std::optional<std::string> stringFromJava(JNIEnv* env, jstring text)
{
    if (!text)
        return std::nullopt;
    return engine::JniHostTransport::utf8(env, text);
}

// The fingers of a Java call, copied out of its arrays and handed to `deliver` (the game host's
// touches in window pixels or in view points). Arrays that are missing or of other lengths, no
// finger or more than the loop takes are `Invalid` before any is read.
using FingerDelivery = engine::HostStatus (*)(int phase, std::span<int32_t const>, std::span<float const>, std::span<float const>);

// Index i of the three arrays describes one finger: its id, x and y.
jint fingersFromJava(JNIEnv* env, jint phase, jintArray ids, jfloatArray xs, jfloatArray ys, FingerDelivery deliver)
{
    // JNI does not allow GetArrayLength on a null array, so this test comes before the lengths are
    // asked for.
    if (!ids || !xs || !ys)
        return game_host::statusCode(engine::HostStatus::Invalid);
    jsize count = env->GetArrayLength(ids);
    if (count != env->GetArrayLength(xs) || count != env->GetArrayLength(ys) || count <= 0
        || size_t(count) > engine::HostLoop::kMaxTouchPoints)
        return game_host::statusCode(engine::HostStatus::Invalid);
    // Fixed arrays on the stack, so a touch needs no allocation here. They hold kMaxTouchPoints
    // entries, and the check above is what keeps the copies below inside them.
    std::array<jint, engine::HostLoop::kMaxTouchPoints> idValues {};
    std::array<jfloat, engine::HostLoop::kMaxTouchPoints> xValues {};
    std::array<jfloat, engine::HostLoop::kMaxTouchPoints> yValues {};
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    size_t const length = size_t(count);
    // The spans cover the copied fingers, not the unused rest of the arrays, and point at locals
    // of this call, so `deliver` must not keep them after it returns.
    return game_host::statusCode(deliver(phase, std::span<int32_t const>(idValues.data(), length),
        std::span<float const>(xValues.data(), length), std::span<float const>(yValues.data(), length)));
}

// An absent text becomes a Java null, so callers can tell it from an empty one.
jstring stringToJava(JNIEnv* env, std::optional<std::string> const& text)
{
    return text ? engine::JniHostTransport::newString(env, *text) : nullptr;
}

// Writes the last frame into `out` at `width` x `height` (the frame's own size, or any other through
// the nearest step), pinned rather than copied in and out, looking only where the engine says it
// changed when `out` holds the picture `holds` drawn before it (0: no picture), and where it
// changed into `changed` (x, y, width, height; may be null). The frame's number (`number` of
// `Numbered`) or its picture's, 0 when nothing was written.
enum class Numbered { Frame, Picture };

jlong presentFrame(JNIEnv* env, jintArray out, jint width, jint height, jintArray changed, jlong holds, Numbered number)
{
    // A `changed` array shorter than four would make the SetIntArrayRegion at the end raise a Java
    // exception after the picture was written, so it is refused before any work.
    if (!out || width <= 0 || height <= 0 || width > engine::HostLoop::kMaxSurfaceSide
        || height > engine::HostLoop::kMaxSurfaceSide || (changed && env->GetArrayLength(changed) < 4))
        return 0;
    // Stays 0 on each path that writes nothing, including when onDrawingThread does not run the
    // function.
    jlong written = 0;
    frame_hand_over::Changed rectangle;
    game_host::onDrawingThread([&](engine::HostLoop& loop) {
        engine::Image const& frame = loop.frame();
        // `out` may be longer than the picture but not shorter: 640 x 480 needs at least 307200
        // ints. The product is taken in size_t so that it is not computed in jint.
        if (frame.empty() || size_t(env->GetArrayLength(out)) < size_t(width) * size_t(height))
            return;
        engine::HostLoop::FrameChange const& change = loop.lastFrameChange();
        frame_hand_over::Changed const none;
        // Turns edges into an origin and a size, in frame pixels: left 10 and right 30 give x 10
        // and width 20, the columns 10 to 29.
        frame_hand_over::Changed const since { change.left, change.top, change.right - change.left, change.bottom - change.top };
        frame_hand_over::Changed const* look = nullptr;
        // Chooses how much writeArgb looks at. With picture 8 drawn after picture 7, `holds` 8
        // passes an empty rectangle and nothing is compared, 7 passes the engine's changed
        // rectangle, and 5 or 0 leaves `look` null so that the whole picture is compared. Skipped
        // pixels are taken on the caller's word, so a wrong `holds` leaves old pixels standing.
        if (holds != 0 && uint64_t(holds) == change.picture)
            look = &none;
        else if (holds != 0 && uint64_t(holds) == change.previous)
            look = &since;
        // Until the release below, JNI forbids other JNI calls and blocking on this thread. That
        // is why the array length is read before this point and `changed` is filled after the
        // lambda.
        void* pixels = env->GetPrimitiveArrayCritical(out, nullptr);
        if (!pixels)
            return;
        bool const done = frame_hand_over::writeArgb(frame, static_cast<uint32_t*>(pixels), width, height, rectangle, look);
        // Mode 0 copies the pixels back if the VM handed out a copy, and ends the critical
        // section; JNI_ABORT would drop the picture in that case.
        env->ReleasePrimitiveArrayCritical(out, pixels, 0);
        // Also set when no pixel differed, since `out` then holds this picture already.
        if (done)
            written = jlong(number == Numbered::Frame ? loop.frameNumber() : change.picture);
    });
    // When 0 is returned the caller's array keeps its old numbers, so Java must test the result
    // before reading it. A picture equal to what `out` held gives 0, 0, 0, 0.
    if (written && changed) {
        std::array<jint, 4> const values { rectangle.x, rectangle.y, rectangle.width, rectangle.height };
        env->SetIntArrayRegion(changed, 0, 4, values.data());
    }
    return written;
}

}

extern "C" {

// Null paths reach game_host::init as nullopt. The seed crosses as a double, which holds whole
// numbers exactly up to 2^53; larger ones may be rounded.
JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeInit(
    JNIEnv* env, jclass, jstring resourceRoot, jstring writablePath, jlong seed)
{
    return game_host::statusCode(game_host::init(stringFromJava(env, resourceRoot), stringFromJava(env, writablePath),
        double(seed), std::make_shared<engine::JniHostTransport>()));
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeInitWith(JNIEnv* env, jclass, jstring resourceRoot,
    jstring writablePath, jlong seed, jstring promoServer, jstring caFile, jint flags)
{
    // Refuses unknown bits before anything is started: flags 0 and 1 pass, while 2 and 3 both
    // leave bit 2 over and give Invalid.
    if ((flags & ~kKnownInitFlags) != 0)
        return game_host::statusCode(engine::HostStatus::Invalid);
    // Null is treated in two ways here: a null path stays absent, while a null promoServer or
    // caFile becomes an empty string.
    return game_host::statusCode(game_host::init(stringFromJava(env, resourceRoot), stringFromJava(env, writablePath),
        double(seed), std::make_shared<engine::JniHostTransport>(), {}, (flags & kRecordForReport) != 0,
        stringFromJava(env, promoServer).value_or(std::string()), stringFromJava(env, caFile).value_or(std::string())));
}

// Like the other thin wrappers below, this returns the status of the loop's own call, turned into
// an int by withLoopCode.
JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeSurfaceCreated(JNIEnv*, jclass, jint width, jint height)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.surfaceCreated(width, height); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeSurfaceChanged(JNIEnv*, jclass, jint width, jint height)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.surfaceChanged(width, height); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeSurfaceDestroyed(JNIEnv*, jclass)
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.surfaceDestroyed(); });
}

// The time is in seconds, not milliseconds: a step of 16 ms is 0.016.
JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeAdvance(JNIEnv*, jclass, jdouble elapsedSeconds)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.advance(elapsedSeconds); });
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeDrawFrame(JNIEnv*, jclass)
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.drawFrame(); });
}

// Positions are in window pixels; nativeTouchesInView takes view points. The two differ only in
// the function handed to fingersFromJava, so the array checks are the same.
JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeTouches(
    JNIEnv* env, jclass, jint phase, jintArray ids, jfloatArray xs, jfloatArray ys)
{
    return fingersFromJava(env, phase, ids, xs, ys, game_host::touches);
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeTouchesInView(
    JNIEnv* env, jclass, jint phase, jintArray ids, jfloatArray xs, jfloatArray ys)
{
    return fingersFromJava(env, phase, ids, xs, ys, game_host::touchesInView);
}

// Back and Menu both go through HostLoop::key and differ only in the HostKey passed.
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

// Gives 0 when there is no loop to ask, the same number nativeCopyFrame returns when it wrote
// nothing.
JNIEXPORT jlong JNICALL Java_escaperoom_engine_HostLoop_nativeFrameNumber(JNIEnv*, jclass)
{
    jlong number = 0;
    game_host::onDrawingThread([&](engine::HostLoop& loop) { number = jlong(loop.frameNumber()); });
    return number;
}

JNIEXPORT jdouble JNICALL Java_escaperoom_engine_HostLoop_nativeSecondsUntilNextFrame(JNIEnv*, jclass)
{
    // Negative when there is nothing to wait for: no game, or not the drawing thread's to ask.
    jdouble seconds = -1;
    game_host::onDrawingThread([&](engine::HostLoop& loop) {
        // A loop that has ended leaves the -1 in place, so Java must test for a negative value
        // before using it as a delay.
        if (!loop.hasEnded())
            seconds = loop.secondsUntilNextFrame();
    });
    return seconds;
}

JNIEXPORT jstring JNICALL Java_escaperoom_engine_HostLoop_nativeStartFailure(JNIEnv* env, jclass)
{
    return stringToJava(env, game_host::startFailure());
}

// Null when the host has no report to give. Sounds and host calls are kept for it only if the game
// was started with kRecordForReport.
JNIEXPORT jstring JNICALL Java_escaperoom_engine_HostLoop_nativeStateReport(JNIEnv* env, jclass)
{
    return stringToJava(env, game_host::stateReport());
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativePlayEffect(JNIEnv* env, jclass, jstring file, jboolean looped)
{
    // utf8 is called directly here, without the null handling of stringFromJava, so null has to be
    // turned away first.
    if (!file)
        return game_host::statusCode(engine::HostStatus::Invalid);
    return game_host::statusCode(game_host::playEffectFile(engine::JniHostTransport::utf8(env, file), looped != JNI_FALSE));
}

// A text of the strings files in `resourceRoot` in language `language` (0 Japanese, 1 English),
// read by the game's one reader; null when there is none. Needs no game.
JNIEXPORT jstring JNICALL Java_escaperoom_engine_HostLoop_nativeLocalizedString(
    JNIEnv* env, jclass, jstring resourceRoot, jstring key, jint language)
{
    std::optional<std::string> root = stringFromJava(env, resourceRoot);
    std::optional<std::string> name = stringFromJava(env, key);
    if (!root || !name)
        return nullptr;
    return stringToJava(env, LocalizedStrings::Find(*root, *name, language));
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeGameLanguage(JNIEnv*, jclass)
{
    // -1 stands for no language and lies outside the 0 and 1 that nativeLocalizedString takes.
    return game_host::gameLanguage().value_or(-1);
}

// 0 without a loop. Width and height are separate calls, so a caller that needs a matching pair
// must not let the frame change size between them.
JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeFrameWidth(JNIEnv*, jclass)
{
    jint width = 0;
    game_host::onDrawingThread([&](engine::HostLoop& loop) { width = loop.frame().width; });
    return width;
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeFrameHeight(JNIEnv*, jclass)
{
    jint height = 0;
    game_host::onDrawingThread([&](engine::HostLoop& loop) { height = loop.frame().height; });
    return height;
}

// Null without a loop or with an empty frame. The buffer neither copies nor owns the pixels, so
// holding it in Java does not keep their memory alive; it must not be read once the frame's
// storage may have been replaced or released.
JNIEXPORT jobject JNICALL Java_escaperoom_engine_HostLoop_nativeFrameBuffer(JNIEnv* env, jclass)
{
    jobject buffer = nullptr;
    game_host::onDrawingThread([&](engine::HostLoop& loop) {
        engine::Image const& frame = loop.frame();
        // Java only reads it; the buffer is the framebuffer itself, so it is stale after the next frame.
        if (!frame.empty())
            buffer = env->NewDirectByteBuffer(const_cast<uint8_t*>(frame.pixels.data()), jlong(frame.pixels.size()));
    });
    return buffer;
}

JNIEXPORT jlong JNICALL Java_escaperoom_engine_HostLoop_nativeCopyFrame(JNIEnv* env, jclass, jintArray out)
{
    jint width = 0;
    jint height = 0;
    // The size is read first because presentFrame needs it. Without a loop both stay 0, and
    // presentFrame then returns 0 at its first check.
    game_host::onDrawingThread([&](engine::HostLoop& loop) {
        width = loop.frame().width;
        height = loop.frame().height;
    });
    // With `holds` 0 every pixel is compared. The result is a frame number, not a picture number,
    // so it must not be handed to nativePresentFrame as `holds`.
    return presentFrame(env, out, width, height, nullptr, 0, Numbered::Frame);
}

// `holds` is the number an earlier call returned for this same array at the same width and height.
// After a resize, or once anything else has drawn into the array, pass 0 so that the whole picture
// is compared again.
JNIEXPORT jlong JNICALL Java_escaperoom_engine_HostLoop_nativePresentFrame(
    JNIEnv* env, jclass, jintArray out, jint width, jint height, jintArray changed, jlong holds)
{
    return presentFrame(env, out, width, height, changed, holds, Numbered::Picture);
}

JNIEXPORT jintArray JNICALL Java_escaperoom_engine_HostLoop_nativeFitPicture(
    JNIEnv* env, jclass, jint spaceWidth, jint spaceHeight, jboolean wholePixels)
{
    std::array<int32_t, 6> const values = game_host::fitNumbers(game_host::fitPicture(spaceWidth, spaceHeight,
        wholePixels ? engine::PictureScaling::WholePixels : engine::PictureScaling::Sharp));
    jintArray array = env->NewIntArray(jsize(values.size()));
    // A failed NewIntArray leaves a Java exception pending, so the fill is skipped and null goes
    // back for Java to raise it.
    if (array)
        env->SetIntArrayRegion(array, 0, jsize(values.size()), values.data());
    return array;
}

JNIEXPORT jint JNICALL Java_escaperoom_engine_HostLoop_nativeViewPort(JNIEnv* env, jclass, jintArray out)
{
    // The copy below writes four ints, so a shorter array is refused here; in a longer one only
    // the first four are touched.
    if (!out || env->GetArrayLength(out) < 4)
        return game_host::statusCode(engine::HostStatus::Invalid);
    std::array<int32_t, 4> corners {};
    engine::HostStatus result = game_host::viewPort(corners);
    // On any other status `out` keeps what it held, so Java must check the result before reading
    // the corners.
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
    // The array knows its own element class, so this local reference is no longer needed.
    env->DeleteLocalRef(stringClass);
    if (!array)
        return nullptr;
    for (size_t index = 0; index < requests.size(); ++index) {
        jstring text = engine::JniHostTransport::newString(env, requests[index]);
        // Returns at once, since further JNI calls such as SetObjectArrayElement must not be made
        // with an exception pending.
        if (!text)
            return nullptr;
        env->SetObjectArrayElement(array, jsize(index), text);
        // The array now holds the string. Without this, 100 requests would pile up 100 local
        // references until the method returns, and JNI promises room for only 16.
        env->DeleteLocalRef(text);
    }
    return array;
}

}
