/*
 * Runs static Java methods for the tests through JNI. Each variadic wrapper collects its arguments
 * in a va_list and gives withMethod a lambda that makes the call for its return type; withMethod
 * does the lookup, the error report and the cleanup. The host log helpers and the library loader
 * are thin calls on top. Argument types must match the signature string exactly, because no
 * compiler checks them.
 */
#include "JavaCalls.h"

#include "TestJvm.h"

#include <gtest/gtest.h>

#include <cstdarg>

namespace bridge_jni {

namespace {

constexpr char const* s_log = "bridgetest/HostLog";

// Looks the method up, runs `invoke` on it, reports a Java exception and frees the class again.
template<typename Result, typename Invoke>
Result withMethod(char const* classPath, char const* method, char const* signature, Result fallback, Invoke invoke)
{
    // A JNIEnv belongs to one thread, so these helpers must run on the thread this one was made
    // for.
    JNIEnv* env = testing_jni::mainEnv();
    jclass owner = env->FindClass(classPath);
    // A failed class lookup leaves an exception pending, and no further lookup may be made until
    // it is cleared.
    jmethodID id = owner ? env->GetStaticMethodID(owner, method, signature) : nullptr;
    Result result = fallback;
    if (id)
        result = invoke(env, owner, id);
    // Catches a failed lookup as well as an exception thrown by the method. It must be cleared
    // before later JNI calls, and described before that, while it still exists. The failure is
    // non-fatal, so the caller gets a value back.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "Java exception or missing test method " << classPath << "." << method << signature;
    }
    if (owner)
        env->DeleteLocalRef(owner);
    return result;
}

}

void callStatic(char const* classPath, char const* method, char const* signature, ...)
{
    va_list arguments;
    va_start(arguments, signature);
    // A va_list can be read through once, which is enough because the lambda runs at most once.
    // The 0 merely gives withMethod a result to carry.
    withMethod(classPath, method, signature, 0, [&](JNIEnv* env, jclass owner, jmethodID id) {
        env->CallStaticVoidMethodV(owner, id, arguments);
        return 0;
    });
    va_end(arguments);
}

bool callStaticBoolean(char const* classPath, char const* method, char const* signature, ...)
{
    va_list arguments;
    va_start(arguments, signature);
    bool result = withMethod(classPath, method, signature, false, [&](JNIEnv* env, jclass owner, jmethodID id) {
        return env->CallStaticBooleanMethodV(owner, id, arguments) == JNI_TRUE;
    });
    va_end(arguments);
    return result;
}

int callStaticInt(char const* classPath, char const* method, char const* signature, ...)
{
    va_list arguments;
    va_start(arguments, signature);
    // -1 stands for a call that could not be made, so it does not pass for a count of 0.
    int result = withMethod(classPath, method, signature, -1, [&](JNIEnv* env, jclass owner, jmethodID id) {
        return static_cast<int>(env->CallStaticIntMethodV(owner, id, arguments));
    });
    va_end(arguments);
    return result;
}

std::string callStaticString(char const* classPath, char const* method, char const* signature, ...)
{
    va_list arguments;
    va_start(arguments, signature);
    // The result type is spelled out because it cannot be deduced from the empty braces.
    std::string result = withMethod<std::string>(
        classPath, method, signature, {}, [&](JNIEnv* env, jclass owner, jmethodID id) {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodV(owner, id, arguments));
            // A pending exception is reported by the caller; the result is not to be touched.
            if (env->ExceptionCheck())
                return std::string();
            if (!text)
                return std::string("<null>");
            // JNI returns modified UTF-8, or null when it fails. The text is copied before the
            // buffer is released.
            char const* chars = env->GetStringUTFChars(text, nullptr);
            std::string copy = chars ? chars : "";
            if (chars)
                env->ReleaseStringUTFChars(text, chars);
            env->DeleteLocalRef(text);
            return copy;
        });
    va_end(arguments);
    return result;
}

JavaString::JavaString(char const* text)
    : m_string(text ? testing_jni::mainEnv()->NewStringUTF(text) : nullptr)
{
}

JavaString::~JavaString()
{
    // This thread does not return to Java between calls, so local references would pile up if left
    // to the VM.
    if (m_string)
        testing_jni::mainEnv()->DeleteLocalRef(m_string);
}

std::string takeHostCalls()
{
    return callStaticString(s_log, "takeCalls", "()Ljava/lang/String;");
}

void setHostAnswer(char const* key, char const* value)
{
    JavaString javaKey(key);
    JavaString javaValue(value);
    callStatic(s_log, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", javaKey.get(), javaValue.get());
}

void clearHostAnswers()
{
    callStatic(s_log, "clearAnswers", "()V");
}

void loadGameLibrary()
{
    JavaString path(ESCAPE_GAME_LIBRARY);
    callStatic("bridgetest/NativeDriver", "load", "(Ljava/lang/String;)V", path.get());
}

}
