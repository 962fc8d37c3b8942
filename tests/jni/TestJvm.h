#pragma once

#include <jni.h>

#include <string>

namespace testing_jni {

// The one JVM of the test process (a process can hold only one), created on first use with the Java
// test classes on its class path and checked JNI turned on. It lives until the process ends.
JavaVM* javaVM();
// The environment of the thread that created the JVM.
JNIEnv* mainEnv();

// What the JVM printed (checked-JNI warnings among it) since the last call; it is also echoed to stdout.
std::string takeJvmOutput();

}
