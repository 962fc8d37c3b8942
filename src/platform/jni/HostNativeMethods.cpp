// The native methods the host activity calls, and the library's load hook that hands the Java VM
// to the host-call service. Built only into the game's shared library.
#include "engine/host/JniHostTransport.h"
#include "platform/GameHost.h"

#include <jni.h>

#include <cstdint>
#include <string>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    // Each game the host starts gets its own transport over this VM (see nativeInit).
    engine::JniHostTransport::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT jboolean JNICALL Java_jp_co_kestrowe_commonlib_ActivityBase_NativeCallIsBuildAmazonAppStore(JNIEnv*, jclass)
{
    return game_host::kIsBuildAmazonAppStore ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_jp_co_kestrowe_commonlib_ActivityBase_NativeCallSendTweetEnd(
    JNIEnv*, jclass, jlong delegate, jint result)
{
    game_host::sendTweetEnd(static_cast<int64_t>(delegate), result);
}

JNIEXPORT void JNICALL Java_jp_co_kestrowe_commonlib_ActivityBase_NativeCallPlayEffectAsync(
    JNIEnv* env, jclass, jstring name)
{
    // A null name has no sound to play; reading it would fail inside the VM.
    if (!name)
        return;
    // A phone calls this from its interface thread: the effect plays from the next frame.
    game_host::playEffectAsync(engine::JniHostTransport::utf8(env, name));
}

JNIEXPORT void JNICALL Java_jp_co_kestrowe_commonlib_ActivityBase_NativeCallExit(JNIEnv*, jclass)
{
    game_host::exitGame();
}

JNIEXPORT void JNICALL Java_jp_co_kestrowe_commonlib_AdActivity_NativeCallRotateAd(JNIEnv*, jclass)
{
    // Queued like the effect: the ad settings belong to the drawing thread.
    game_host::rotateAd();
}

JNIEXPORT jboolean JNICALL Java_jp_co_kestrowe_commonlib_AdActivity_NativeCallIsEnableGameFeat(JNIEnv*, jclass)
{
    return game_host::kIsEnableGameFeat ? JNI_TRUE : JNI_FALSE;
}

}
