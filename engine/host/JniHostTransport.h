#pragma once

#include "engine/host/HostCalls.h"

#include <jni.h>

#include <string>
#include <string_view>

namespace engine {

// Calls static methods of Java classes through JNI, on the calling thread's environment.
// Strings cross as UTF-16 both ways, so any UTF-8 text (supplementary characters and NUL included)
// arrives intact; invalid UTF-8 and lone surrogates become U+FFFD. Every local reference a call makes
// is deleted before it returns, and a Java exception it raises is cleared.
class JniHostTransport : public HostTransport {
public:
    // The process's JVM: handed over when the library is loaded, or by a test that created it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* javaVM();
    // The calling thread's environment, or null without a JVM. A thread that is not attached yet
    // is attached, and detached again when it ends.
    static JNIEnv* environment();
    // A Java string of UTF-8 text, the way the calls pass theirs; null (its exception cleared)
    // when the VM cannot make it. For the native methods that hand texts back.
    static jstring newString(JNIEnv* env, std::string_view text);
    // The UTF-8 form of a Java string (not null), for the native methods that take texts.
    static std::string utf8(JNIEnv* env, jstring text);

    HostResult call(std::string const& classPath, std::string const& method, std::string const& signature,
        std::vector<HostArgument> const& arguments) override;
};

}
