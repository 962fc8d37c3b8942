#pragma once

#include <jni.h>

#include <string>

namespace bridge_jni {

// Static calls into the Java test classes from the thread that created the VM. A missing class or
// method, or a Java exception, fails the calling test.
void callStatic(char const* classPath, char const* method, char const* signature, ...);
bool callStaticBoolean(char const* classPath, char const* method, char const* signature, ...);
int callStaticInt(char const* classPath, char const* method, char const* signature, ...);
// A null result comes back as "<null>".
std::string callStaticString(char const* classPath, char const* method, char const* signature, ...);

// A Java string that deletes its local reference when it goes out of scope; null for a null text.
class JavaString {
public:
    explicit JavaString(char const* text);
    ~JavaString();
    JavaString(JavaString const&) = delete;
    JavaString& operator=(JavaString const&) = delete;
    jstring get() const { return m_string; }

private:
    jstring m_string { nullptr };
};

// The host test doubles' log: every host call since the last take, one "Method(arg,arg)" per line.
std::string takeHostCalls();
// Sets what a double answers ("LocalizedString:<key>", "GetCachesPath", "IsInternetConnection",
// "IsInstalledApp:<package>"); a null value removes the answer.
void setHostAnswer(char const* key, char const* value);
void clearHostAnswers();

// Loads the game's shared library from Java, as the host activity does at start.
void loadGameLibrary();

}
