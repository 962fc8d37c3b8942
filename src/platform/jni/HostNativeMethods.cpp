// The native methods the host activity calls, and the library's load hook that hands the Java VM
// to the host-call service. Built only into the game's shared library.
#include "app/NativePostDelegate.h"
#include "engine/app/HostLoop.h"
#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/host/JniHostTransport.h"
#include "platform/jni/GameHost.h"
#include "platform/MyAPI.h"
#include "engine/scene/Director.h"

#include <jni.h>

#include <memory>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    engine::JniHostTransport::setJavaVM(vm);
    engine::HostCalls::shared().setTransport(std::make_shared<engine::JniHostTransport>());
    return JNI_VERSION_1_6;
}

// This build is not the one for the other app store.
JNIEXPORT jboolean JNICALL Java_jp_co_kestrowe_commonlib_ActivityBase_NativeCallIsBuildAmazonAppStore(JNIEnv*, jclass)
{
    return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_jp_co_kestrowe_commonlib_ActivityBase_NativeCallSendTweetEnd(
    JNIEnv*, jclass, jlong delegate, jint result)
{
    if (delegate != 0)
        reinterpret_cast<NativePostDelegate*>(static_cast<intptr_t>(delegate))->NativePostDelegatePostEnd(result);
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
    // A started game ends through its loop, which refuses every thread but the drawing thread.
    if (engine::HostLoop* loop = game_host::hostLoop()) {
        if (loop->quit() == engine::HostStatus::WrongThread)
            engine::log("NativeCallExit refused: not called on the drawing thread");
        return;
    }
    engine::Director::shared().end();
}

JNIEXPORT void JNICALL Java_jp_co_kestrowe_commonlib_AdActivity_NativeCallRotateAd(JNIEnv*, jclass)
{
    MyAPI::RotateAd();
}

JNIEXPORT jboolean JNICALL Java_jp_co_kestrowe_commonlib_AdActivity_NativeCallIsEnableGameFeat(JNIEnv*, jclass)
{
    return JNI_TRUE;
}

}
