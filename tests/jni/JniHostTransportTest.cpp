/*
 * Runs JniHostTransport against a real JVM, through the same HostCalls entry the engine uses. The
 * calls go to a Java recorder class whose log comes back through the same bridge, so a test
 * compares what Java received as well as what C++ got back. A HostResult answers two questions:
 * whether the method was found, and which value it gave. A call that throws is therefore found
 * without a value, while an unresolvable one is not found. The transport has to be installed
 * before the recorder can be emptied, and no Java exception may be left pending when a test ends.
 */
#include "TestJvm.h"

#include "engine/app/Runtime.h"
#include "engine/host/HostCalls.h"
#include "engine/host/JniHostTransport.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>

using namespace engine;

namespace {

constexpr char const* s_recorder = "hosttest/HostCallRecorder";

class JniHostTransportTest : public ::testing::Test {
protected:
    // The order matters: the JavaVM comes first, then the transport, because takeCalls() itself
    // travels through both. Emptying the recorder and the JVM output last means that later checks
    // see only what this test caused.
    void SetUp() override
    {
        JniHostTransport::setJavaVM(testing_jni::javaVM());
        HostCalls::shared().setTransport(std::make_shared<JniHostTransport>());
        takeCalls();
        testing_jni::takeJvmOutput();
    }

    void TearDown() override
    {
        EXPECT_FALSE(testing_jni::mainEnv()->ExceptionCheck());
        // Checked JNI reports every misuse it sees (a missed exception check, too many local references).
        EXPECT_EQ(testing_jni::takeJvmOutput(), "");
    }

    static HostResult call(std::string const& method, std::string const& signature,
        std::vector<HostArgument> const& arguments = {})
    {
        return HostCalls::shared().call(s_recorder, method, signature, arguments);
    }

    // Fetches the log and leaves the recorder empty, so the next check starts from nothing. The
    // fallback "?" matches no expected log; a failed fetch therefore cannot pass for an empty one.
    static std::string takeCalls() { return call("takeCalls", "()Ljava/lang/String;").string().value_or("?"); }

    // Constructed before SetUp and destroyed after TearDown, so each test has a fresh runtime
    // around its calls.
    Runtime m_runtime;
};

}

TEST_F(JniHostTransportTest, EverySignatureShapeReachesItsMethod)
{
    using Text = std::optional<std::string>;
    struct Case {
        char const* method;
        char const* signature;
        std::vector<HostArgument> arguments;
        char const* recorded;
        // Equality also compares which alternative is held. A void method expects {} (no value at
        // all), while noText expects Text(), a string result that is null.
        HostResultValue result;
    };
    Case const cases[] = {
        { "noArguments", "()V", {}, "noArguments()", {} },
        { "text", "(Ljava/lang/String;)V", { "https://example.invalid/policy-en.html" },
            R"(text("https://example.invalid/policy-en.html"))", {} },
        { "text", "(Ljava/lang/String;)V", { std::nullopt }, "text(null)", {} },
        { "numberThenText", "(ILjava/lang/String;)V", { 1, "se06.ogg" }, R"(numberThenText(1, "se06.ogg"))", {} },
        { "twoTexts", "(Ljava/lang/String;Ljava/lang/String;)V", { "share", std::nullopt },
            R"(twoTexts("share", null))", {} },
        { "fourNumbers", "(IIII)V", { 0, -1, INT_MAX, INT_MIN },
            "fourNumbers(0, -1, 2147483647, -2147483648)", {} },
        { "negate", "(Z)Z", { true }, "negate(true)", false },
        { "negate", "(Z)Z", { false }, "negate(false)", true },
        { "endsWithAbc", "(Ljava/lang/String;)Z", { "jp.co.kestrowe.abc" }, R"(endsWithAbc("jp.co.kestrowe.abc"))",
            true },
        { "endsWithAbc", "(Ljava/lang/String;)Z", { std::nullopt }, "endsWithAbc(null)", false },
        { "twice", "(I)I", { -21 }, "twice(-21)", int32_t { -42 } },
        { "localized", "(Ljava/lang/String;I)Ljava/lang/String;", { "HowToText1", -1 },
            R"(localized("HowToText1", -1))", Text("HowToText1#-1") },
        { "noText", "()Ljava/lang/String;", {}, "noText()", Text() },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.recorded);
        HostResult result = call(c.method, c.signature, c.arguments);
        EXPECT_TRUE(result.found);
        EXPECT_EQ(result.value, c.result);
        EXPECT_EQ(takeCalls(), c.recorded);
    }
}

TEST_F(JniHostTransportTest, UnresolvableCallsAreNotFoundAndCallNothing)
{
    struct Case {
        char const* name;
        std::string classPath;
        // A std::string, because one case carries a NUL: "noArguments" is 11 characters, and with
        // the NUL and the x makes 13. A lookup that stopped at the NUL would find the real
        // noArguments method and call it.
        std::string method;
        char const* signature;
        std::vector<HostArgument> arguments;
    };
    Case const cases[] = {
        { "missing class", "hosttest/NoSuchClass", "text", "(Ljava/lang/String;)V", { "a" } },
        { "empty class", "", "text", "(Ljava/lang/String;)V", { "a" } },
        { "missing method", s_recorder, "noSuchMethod", "()V", {} },
        { "other signature", s_recorder, "text", "(I)V", { 1 } },
        { "instance method", s_recorder, "instanceMethod", "()V", {} },
        { "unsupported type", s_recorder, "wide", "(J)J", {} },
        { "malformed signature", s_recorder, "text", "(Ljava/lang/String;V", { "a" } },
        { "too few arguments", s_recorder, "text", "(Ljava/lang/String;)V", {} },
        { "too many arguments", s_recorder, "noArguments", "()V", { 1 } },
        { "int for a string", s_recorder, "text", "(Ljava/lang/String;)V", { 1 } },
        { "string for a boolean", s_recorder, "negate", "(Z)Z", { "true" } },
        { "NUL inside the method name", s_recorder, std::string("noArguments\0x", 13), "()V", {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostResult result = HostCalls::shared().call(c.classPath, c.method, c.signature, c.arguments);
        EXPECT_FALSE(result.found);
        // A failed JNI class or method lookup leaves a Java exception pending. The transport has
        // to clear it, or the takeCalls() below would be refused and return "?".
        EXPECT_FALSE(testing_jni::mainEnv()->ExceptionCheck());
        EXPECT_EQ(takeCalls(), "");
    }
}

TEST_F(JniHostTransportTest, AThrownExceptionIsClearedAndGivesNoValue)
{
    HostResult thrown = call("fails", "()V");
    EXPECT_TRUE(thrown.found);
    EXPECT_FALSE(testing_jni::mainEnv()->ExceptionCheck());
    HostResult unanswered = call("failsWithAnswer", "()Z");
    EXPECT_TRUE(unanswered.found);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(unanswered.value));
    // The fallback is true on purpose: a false taken from the aborted call would show up here,
    // whereas a fallback of false would hide it.
    EXPECT_TRUE(unanswered.boolean(true));
    // An ordinary call straight after two throwing ones shows that the thread can still call Java.
    EXPECT_EQ(call("twice", "(I)I", { 2 }).integer(), 4);
    // Both throwing methods appear in the log, so they did run before they threw, and the calls
    // are listed in order.
    EXPECT_EQ(takeCalls(), "fails()\nfailsWithAnswer()\ntwice(2)");
}

TEST_F(JniHostTransportTest, AnExceptionPendingBeforeTheCallIsLeftAloneAndNothingIsCalled)
{
    JNIEnv* env = testing_jni::mainEnv();
    jclass error = env->FindClass("java/lang/IllegalStateException");
    ASSERT_NE(error, nullptr);
    env->ThrowNew(error, "raised before the call");
    EXPECT_FALSE(call("noArguments", "()V").found);
    EXPECT_TRUE(env->ExceptionCheck());
    // The transport left this exception in place, so the test has to clear it: takeCalls() would
    // otherwise be refused too, and TearDown expects none pending.
    env->ExceptionClear();
    env->DeleteLocalRef(error);
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniHostTransportTest, TextsCrossIntactInBothDirections)
{
    using namespace std::string_literals;
    struct Case {
        // Kept as std::string with the s suffix so that "a\0b" stays three characters long; a
        // plain literal would end at the NUL and test just "a".
        std::string text;
        char const* arrived;
        std::string returned;
    };
    Case const cases[] = {
        { "", "", "" },
        { "abc", "U+0061 U+0062 U+0063", "abc" },
        { "日本語", "U+65E5 U+672C U+8A9E", "日本語" },
        { "😀", "U+1F600", "😀" },
        { "a\0b"s, "U+0061 U+0000 U+0062", "a\0b"s },
        // Invalid UTF-8 becomes U+FFFD: a stray byte, an overlong NUL, a surrogate, a cut-off sequence.
        { "\xff", "U+FFFD", "\xEF\xBF\xBD" },
        { "\xC0\x80", "U+FFFD", "\xEF\xBF\xBD" },
        { "\xED\xA0\x80", "U+FFFD", "\xEF\xBF\xBD" },
        { "x\xE6\x97", "U+0078 U+FFFD", "x\xEF\xBF\xBD" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.arrived);
        // codePoints shows what Java received, and echo what came back. Checking both keeps two
        // opposite conversion errors from cancelling out, as they could in a round trip alone.
        EXPECT_EQ(call("codePoints", "(Ljava/lang/String;)Ljava/lang/String;", { c.text }).string(), c.arrived);
        EXPECT_EQ(call("echo", "(Ljava/lang/String;)Ljava/lang/String;", { c.text }).string(), c.returned);
    }
    // The literal is split because a hex escape takes as many hex digits as follow it, and "b" is
    // one: joined, it would read as \xBDb. The expected bytes are a, U+FFFD in UTF-8, b.
    EXPECT_EQ(call("loneSurrogate", "()Ljava/lang/String;").string(), "a\xEF\xBF\xBD" "b");
}

TEST_F(JniHostTransportTest, ACallFromAnotherThreadAttachesItAndDetachesItWhenItEnds)
{
    // The -1 fallback cannot make a broken count pass: if liveThreads gave no answer, before and
    // during would both be -1, and the check below wants during to be 0.
    int32_t before = call("liveThreads", "()I").integer(-1);
    HostResult during;
    std::optional<std::string> name;
    std::thread worker([&] {
        name = call("currentThreadName", "()Ljava/lang/String;").string();
        during = call("liveThreads", "()I");
    });
    // After the join the worker has fully ended, including its exit-time cleanup, so the last
    // count must be back at its starting value.
    worker.join();
    ASSERT_TRUE(name.has_value());
    EXPECT_NE(*name, call("currentThreadName", "()Ljava/lang/String;").string());
    EXPECT_EQ(during.integer(-1), before + 1);
    EXPECT_EQ(call("liveThreads", "()I").integer(-1), before);
}

TEST_F(JniHostTransportTest, WithoutAJavaVMNothingIsFound)
{
    JniHostTransport::setJavaVM(nullptr);
    EXPECT_FALSE(call("noArguments", "()V").found);
    // Restored before the log is read, since takeCalls() needs the VM as well and would return "?"
    // without it.
    JniHostTransport::setJavaVM(testing_jni::javaVM());
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniHostTransportTest, TenThousandCallsLeaveNoLocalReferenceBehind)
{
    // Every path of a call: strings in and out, a null result, a method not found, a method that throws.
    for (int round = 0; round < 10000; ++round) {
        // The five paths take turns, 2000 rounds each. The round number makes each echoed text a
        // distinct string, so leaked ones can be counted.
        switch (round % 5) {
        case 0:
            call("echo", "(Ljava/lang/String;)Ljava/lang/String;", { "text " + std::to_string(round) });
            break;
        case 1:
            call("localized", "(Ljava/lang/String;I)Ljava/lang/String;", { "key", round });
            break;
        case 2:
            call("noText", "()Ljava/lang/String;");
            break;
        case 3:
            call("noSuchMethod", "(Ljava/lang/String;)V", { "argument" });
            break;
        case 4:
            call("failsWithAnswer", "()Z");
            break;
        }
    }
    takeCalls();
    // A leaked local reference keeps its string reachable; checked JNI also warns once a thread holds
    // more local references than it planned for, which catches leaked class references too.
    EXPECT_EQ(call("liveEchoStrings", "()I").integer(-1), 0);
    std::string output = testing_jni::takeJvmOutput();
    EXPECT_EQ(output.find("JNI local refs"), std::string::npos) << output.substr(0, 2000);
}
