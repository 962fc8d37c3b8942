/*
 * Makes a host call through JNI: `call` checks the signature, fetches the thread's environment,
 * resolves class and method, converts the arguments, invokes the method and converts its result
 * back. The JVM pointer is shared by the process and has to be set with setJavaVM first; until
 * then `environment` gives null and calls are not found. Attachment is tracked per thread. JNI
 * failures on the way have their exception cleared before the next step, because a pending one
 * forbids most other JNI calls.
 */
#include "engine/host/JniHostTransport.h"

#include "engine/base/Utf8.h"
#include "engine/host/HostSignature.h"

#include <atomic>
#include <string_view>

namespace engine {

namespace {

// Atomic because calls on other threads may read it while it is being set.
std::atomic<JavaVM*> s_javaVM { nullptr };

// Detaches, when its thread ends, a thread that `environment` attached.
struct ThreadAttachment {
    // Stays null on a thread that was already attached when `environment` met it, so the
    // destructor leaves such a thread to whoever attached it.
    JavaVM* vm { nullptr };
    ~ThreadAttachment()
    {
        if (vm)
            vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

std::u16string utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char32_t codePoint : decodeUtf8(text)) {
        if (codePoint < 0x10000) {
            out.push_back(static_cast<char16_t>(codePoint));
            continue;
        }
        // Splits a supplementary code point into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
        // whose upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
        codePoint -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        char32_t unit = text[index];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // Only a high unit directly followed by a low one is a pair, and then both are consumed.
        // Any other surrogate goes to appendUtf8 alone, which writes U+FFFD for it.
        if (high && index + 1 < text.size() && text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[index + 1] - 0xDC00));
            ++index;
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string stringFromJava(JNIEnv* env, jstring text)
{
    jsize length = env->GetStringLength(text);
    // GetStringRegion copies into this buffer, so there are no pinned characters to release
    // afterwards.
    std::u16string units(static_cast<size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf8FromUtf16(units);
}

// Makes the Java arguments; the strings it creates go to `created`, for the caller to delete.
// False when a string could not be made (its exception is cleared).
bool makeArguments(JNIEnv* env, std::vector<HostArgument> const& arguments, std::vector<jvalue>& values,
    std::vector<jobject>& created)
{
    values.resize(arguments.size());
    for (size_t index = 0; index < arguments.size(); ++index) {
        jvalue& value = values[index];
        if (auto const* text = std::get_if<std::optional<std::string>>(&arguments[index])) {
            // A null text is passed as a Java null and adds nothing to `created`.
            value.l = nullptr;
            if (!*text)
                continue;
            jstring made = JniHostTransport::newString(env, **text);
            // Strings made before the failure are already in `created`, so the caller still
            // deletes them.
            if (!made)
                return false;
            created.push_back(made);
            value.l = made;
        } else if (auto const* number = std::get_if<int32_t>(&arguments[index])) {
            // A jvalue is a union, so the member written must be the one the parameter's type
            // reads. The caller has matched the arguments to the signature before coming here.
            value.i = *number;
        } else {
            value.z = std::get<bool>(arguments[index]) ? JNI_TRUE : JNI_FALSE;
        }
    }
    return true;
}

// Calls the method; a method that throws gives no value, and its exception is cleared at once,
// before any other JNI function runs.
HostResultValue invoke(JNIEnv* env, jclass owner, jmethodID method, HostType result, jvalue const* values)
{
    HostResultValue value;
    jobject returned = nullptr;
    // JNI has a separate call function for each kind of return type, and the one used must agree
    // with the method's signature.
    switch (result) {
    case HostType::Void:
        env->CallStaticVoidMethodA(owner, method, values);
        break;
    case HostType::Boolean:
        value = env->CallStaticBooleanMethodA(owner, method, values) != JNI_FALSE;
        break;
    case HostType::Int:
        value = static_cast<int32_t>(env->CallStaticIntMethodA(owner, method, values));
        break;
    case HostType::String:
        returned = env->CallStaticObjectMethodA(owner, method, values);
        break;
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (returned)
            env->DeleteLocalRef(returned);
        // Returns a fresh empty value rather than `value`, which may already hold a meaningless
        // boolean or int from the call that threw.
        return {};
    }
    if (result == HostType::String) {
        // A null string is still a value, a string result holding nullopt, unlike the empty result
        // of a void or throwing method.
        if (!returned)
            return std::optional<std::string>();
        value = std::optional<std::string>(stringFromJava(env, static_cast<jstring>(returned)));
        env->DeleteLocalRef(returned);
    }
    return value;
}

}

void JniHostTransport::setJavaVM(JavaVM* vm)
{
    s_javaVM = vm;
}

jstring JniHostTransport::newString(JNIEnv* env, std::string_view text)
{
    std::u16string units = utf16FromUtf8(text);
    // The length is passed explicitly, so a NUL inside the text does not end the string.
    jstring made = env->NewString(reinterpret_cast<jchar const*>(units.data()), static_cast<jsize>(units.size()));
    if (!made)
        env->ExceptionClear();
    return made;
}

std::string JniHostTransport::utf8(JNIEnv* env, jstring text)
{
    return stringFromJava(env, text);
}

JavaVM* JniHostTransport::javaVM()
{
    return s_javaVM;
}

JNIEnv* JniHostTransport::environment()
{
    JavaVM* vm = s_javaVM;
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // Already attached, so t_attachment is left alone and the thread is not detached on our
    // account.
    if (status == JNI_OK)
        return env;
    if (status != JNI_EDETACHED)
        return nullptr;
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, while the desktop JDK's takes void**.
    jint attached = vm->AttachCurrentThread(&env, nullptr);
#else
    jint attached = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
    if (attached != JNI_OK)
        return nullptr;
    // Recorded only once attaching has succeeded, so the detach at thread end always has an attach
    // to match.
    t_attachment.vm = vm;
    return env;
}

HostResult JniHostTransport::call(std::string const& classPath, std::string const& method,
    std::string const& signature, std::vector<HostArgument> const& arguments)
{
    // Checked before any JNI work, because the jvalue calls do not check their arguments against
    // the method themselves.
    std::optional<HostSignature> parsed = HostSignature::parse(signature);
    if (!parsed || !parsed->accepts(arguments))
        return {};
    // JNI reads names up to the first NUL; a name with one inside would find some other method.
    if (classPath.find('\0') != std::string::npos || method.find('\0') != std::string::npos)
        return {};
    JNIEnv* env = environment();
    // No JNI call may be made while an exception someone else raised is still pending.
    if (!env || env->ExceptionCheck())
        return {};

    jclass owner = env->FindClass(classPath.c_str());
    if (!owner) {
        env->ExceptionClear();
        return {};
    }
    jmethodID id = env->GetStaticMethodID(owner, method.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        env->DeleteLocalRef(owner);
        return {};
    }

    HostResult result;
    std::vector<jvalue> values;
    std::vector<jobject> created;
    if (makeArguments(env, arguments, values, created)) {
        // Set before the method runs, so one that throws still counts as found. If an argument
        // could not be made, the method is not called and this stays false.
        result.found = true;
        result.value = invoke(env, owner, id, parsed->result, values.data());
    }
    // Runs whether or not the call was made. A thread attached from native code may not return to
    // Java for a long time, so references left here would pile up.
    for (jobject made : created)
        env->DeleteLocalRef(made);
    env->DeleteLocalRef(owner);
    return result;
}

}
