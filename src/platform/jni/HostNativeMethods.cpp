// The native methods the host activity calls, and the library's load hook that hands the Java VM
// to the host-call transport. Built only into the game's shared library.
#include "engine/host/JniHostTransport.h"
#include "platform/GameHost.h"
#include "platform/MyAPI.h"

#include <jni.h>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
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
    game_host::sendTweetEnd(static_cast<intptr_t>(delegate), result);
}

JNIEXPORT void JNICALL Java_jp_co_kestrowe_commonlib_ActivityBase_NativeCallPlayEffectAsync(
    JNIEnv* env, jclass, jstring name)
{
    // A null name has no sound to play; reading it would fail inside the VM.
    if (!name)
        return;
    char const* chars = env->GetStringUTFChars(name, nullptr);
    if (!chars)
        return;
    MyAPI::PlayEffectAsync(chars, false);
    env->ReleaseStringUTFChars(name, chars);
}

JNIEXPORT void JNICALL Java_jp_co_kestrowe_commonlib_ActivityBase_NativeCallExit(JNIEnv*, jclass)
{
    game_host::exitGame();
}

JNIEXPORT void JNICALL Java_jp_co_kestrowe_commonlib_AdActivity_NativeCallRotateAd(JNIEnv*, jclass)
{
    MyAPI::RotateAd();
}

JNIEXPORT jboolean JNICALL Java_jp_co_kestrowe_commonlib_AdActivity_NativeCallIsEnableGameFeat(JNIEnv*, jclass)
{
    return game_host::kIsEnableGameFeat ? JNI_TRUE : JNI_FALSE;
}

}
