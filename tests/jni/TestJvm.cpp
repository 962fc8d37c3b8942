/*
 * Starts a JVM the first time javaVM() or mainEnv() is called, and gathers what it prints in one
 * string that takeJvmOutput() hands over and empties. The thread making that first call creates
 * the JVM, so it must be the one that later uses mainEnv(). A mutex guards the string, because JVM
 * threads may print while a test reads.
 */
#include "TestJvm.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace testing_jni {

namespace {

std::mutex s_outputMutex;
std::string s_output;

// The JVM prints everything through this hook, so tests can read its warnings.
jint JNICALL captureOutput(FILE* stream, char const* format, va_list arguments)
{
    // Formatting uses up an argument list, and the original is still needed for the echo at the
    // end.
    va_list copy;
    va_copy(copy, arguments);
    char buffer[4096];
    int length = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (length > 0) {
        std::lock_guard lock(s_outputMutex);
        // vsnprintf returns the full length even when it cuts the text: a 5000-character message
        // is stored as its first 4095.
        s_output.append(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof(buffer) - 1));
    }
    return std::vfprintf(stream, format, arguments);
}

struct Jvm {
    JavaVM* vm { nullptr };
    JNIEnv* env { nullptr };

    Jvm()
    {
        char classPath[] = "-Djava.class.path=" ESCAPE_JNI_CLASS_PATH;
        char checkJni[] = "-Xcheck:jni";
        // One small collector, so that System.gc() in the tests is a full, prompt collection.
        char serialGc[] = "-XX:+UseSerialGC";
        char heap[] = "-Xmx128m";
        char hook[] = "vfprintf";
        JavaVMOption options[] = { { classPath, nullptr }, { checkJni, nullptr }, { serialGc, nullptr },
            { heap, nullptr }, { hook, reinterpret_cast<void*>(&captureOutput) } };
        JavaVMInitArgs arguments {};
        arguments.version = JNI_VERSION_1_8;
        arguments.nOptions = sizeof(options) / sizeof(options[0]);
        arguments.options = options;
        // An option the JVM does not know makes creation fail instead of being dropped silently.
        arguments.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
            std::fprintf(stderr, "the test JVM could not be created\n");
            std::abort();
        }
    }
};

Jvm& jvm()
{
    // Never deleted, so no static destructor touches the JVM at exit.
    static Jvm* instance = new Jvm;
    return *instance;
}

}

JavaVM* javaVM()
{
    return jvm().vm;
}

JNIEnv* mainEnv()
{
    return jvm().env;
}

std::string takeJvmOutput()
{
    std::lock_guard lock(s_outputMutex);
    return std::exchange(s_output, {});
}

}
