/*
 * Checks how the engine calls named methods of its host: a signature text is parsed into argument
 * and result types, and a call is then looked up in a table by class path, method name and
 * signature. The fixture hands a fresh table to the shared HostCalls before a test body runs, and
 * the test fills it with functions. A call comes back as a HostResult, whose boolean and integer
 * accessors take a fallback for a value of another type. A call that matches nothing reports found
 * as false.
 */
#include "engine/app/Runtime.h"
#include "engine/host/HostCalls.h"
#include "engine/host/HostSignature.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

constexpr char const* s_activity = "jp/co/kestrowe/commonlib/ActivityBase";

class HostCallsTest : public ::testing::Test {
protected:
    void SetUp() override { HostCalls::shared().setTransport(m_table); }

    HostResult call(std::string const& method, std::string const& signature, std::vector<HostArgument> arguments = {})
    {
        return HostCalls::shared().call(s_activity, method, signature, arguments);
    }

    Runtime m_runtime;
    std::shared_ptr<TableHostTransport> m_table = std::make_shared<TableHostTransport>();
};

}

TEST(HostSignature, ParsesTheSupportedShapesAndRejectsTheRest)
{
    using enum HostType;
    struct Case {
        char const* text;
        bool valid;
        std::vector<HostType> arguments;
        HostType result;
    };
    // Rows with valid set to false carry Void and no arguments just to fill the columns: the loop
    // compares types only when parsing gave a value.
    Case const cases[] = {
        { "(Ljava/lang/String;I)Ljava/lang/String;", true, { String, Int }, String },
        { "()Ljava/lang/String;", true, {}, String },
        { "()Z", true, {}, Boolean },
        { "(ILjava/lang/String;)V", true, { Int, String }, Void },
        { "(IIII)V", true, { Int, Int, Int, Int }, Void },
        { "(Z)I", true, { Boolean }, Int },
        // Types the transports cannot pass, and broken texts.
        { "(J)V", false, {}, Void },
        { "(Ljava/lang/Object;)V", false, {}, Void },
        { "()[I", false, {}, Void },
        { "(V)V", false, {}, Void },
        { "(Ljava/lang/String)V", false, {}, Void },
        { "(Ljava/lang/StringBuilder;)V", false, {}, Void },
        { "(I", false, {}, Void },
        { "(I)", false, {}, Void },
        { "I)V", false, {}, Void },
        { "()VV", false, {}, Void },
        { "", false, {}, Void },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<HostSignature> parsed = HostSignature::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (parsed) {
            EXPECT_EQ(parsed->arguments, c.arguments);
            EXPECT_EQ(parsed->result, c.result);
        }
    }
}

TEST(HostArgument, LiteralsPickTheIntendedAlternative)
{
    // A text literal must become a string, never the boolean a pointer converts to.
    EXPECT_TRUE(std::holds_alternative<std::optional<std::string>>(HostArgument { "abc" }));
    // nullopt is a null string, so it must land in the same alternative as a text literal and
    // still fit a String parameter.
    EXPECT_TRUE(std::holds_alternative<std::optional<std::string>>(HostArgument { std::nullopt }));
    EXPECT_TRUE(std::holds_alternative<int32_t>(HostArgument { 3 }));
    EXPECT_TRUE(std::holds_alternative<bool>(HostArgument { true }));
}

TEST_F(HostCallsTest, WithoutATransportNothingIsFound)
{
    // Replaces the table that SetUp installed, so the lookup has nowhere to go.
    HostCalls::shared().setTransport(nullptr);
    HostResult result = call("IsInternetConnection", "()Z");
    EXPECT_FALSE(result.found);
    // The call itself yields no value here, so the true can come only from the fallback.
    EXPECT_TRUE(result.boolean(true));
}

TEST_F(HostCallsTest, AFoundMethodGetsItsArgumentsInOrderAndItsResultComesBack)
{
    std::vector<HostArgument> received;
    m_table->add(s_activity, "LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;",
        [&](std::vector<HostArgument> const& arguments) -> HostResultValue {
            // Copies the arguments out of the running function, so that their order and types can
            // be compared after the call has returned.
            received = arguments;
            return std::optional<std::string>("text");
        });
    HostResult result = call("LocalizedString", "(Ljava/lang/String;I)Ljava/lang/String;", { "HowToText1", -1 });
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.string(), "text");
    EXPECT_EQ(received, (std::vector<HostArgument> { "HowToText1", -1 }));
}

TEST_F(HostCallsTest, AccessorsGiveTheValueOrTheFallback)
{
    struct Case {
        char const* name;
        HostResultValue value;
        bool boolean;
        int32_t integer;
        std::optional<std::string> string;
    };
    // The fallbacks are true and 9, and the rows hold false and -4, so a stored value cannot be
    // mistaken for a fallback. A boolean is not converted to an integer: false still gives 9. A
    // null string gives nullopt, while an empty one stays a string.
    Case const cases[] = {
        { "void", std::monostate {}, true, 9, std::nullopt },
        { "false", false, false, 9, std::nullopt },
        { "integer", int32_t { -4 }, true, -4, std::nullopt },
        { "null string", std::optional<std::string> {}, true, 9, std::nullopt },
        { "empty string", std::optional<std::string>(""), true, 9, "" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostResult result { true, c.value };
        EXPECT_EQ(result.boolean(true), c.boolean);
        EXPECT_EQ(result.integer(9), c.integer);
        EXPECT_EQ(result.string(), c.string);
    }
}

TEST_F(HostCallsTest, MethodsAreKeyedByClassNameAndSignature)
{
    int calls = 0;
    m_table->add(s_activity, "OpenURL", "(Ljava/lang/String;)V", [&](auto const&) -> HostResultValue {
        ++calls;
        return {};
    });
    struct Case {
        char const* name;
        char const* classPath;
        char const* method;
        char const* signature;
        std::vector<HostArgument> arguments;
    };
    // The first three rows change one part of the key each, down to the case of two letters in
    // OpenUrl. The other four keep the key and pass arguments whose count or type does not fit the
    // signature.
    Case const misses[] = {
        { "other class", "jp/co/kestrowe/commonlib/AdActivity", "OpenURL", "(Ljava/lang/String;)V", { "u" } },
        { "other method", s_activity, "OpenUrl", "(Ljava/lang/String;)V", { "u" } },
        { "other signature", s_activity, "OpenURL", "(Ljava/lang/String;)Z", { "u" } },
        { "too few arguments", s_activity, "OpenURL", "(Ljava/lang/String;)V", {} },
        { "too many arguments", s_activity, "OpenURL", "(Ljava/lang/String;)V", { "u", "v" } },
        { "int for a string", s_activity, "OpenURL", "(Ljava/lang/String;)V", { 1 } },
        { "boolean for a string", s_activity, "OpenURL", "(Ljava/lang/String;)V", { true } },
    };
    for (Case const& c : misses) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(HostCalls::shared().call(c.classPath, c.method, c.signature, c.arguments).found);
    }
    // found being false is not enough: the counter shows that no mismatched call reached the
    // function.
    EXPECT_EQ(calls, 0);

    EXPECT_TRUE(call("OpenURL", "(Ljava/lang/String;)V", { std::nullopt }).found);
    EXPECT_EQ(calls, 1);
    m_table->remove(s_activity, "OpenURL", "(Ljava/lang/String;)V");
    EXPECT_FALSE(call("OpenURL", "(Ljava/lang/String;)V", { "u" }).found);
    EXPECT_EQ(calls, 1);
}

TEST_F(HostCallsTest, AFunctionMayRemoveItselfWhileItRuns)
{
    // The marker is copied into the function object and read after the removal, so the object must
    // outlive its table entry until the call returns. At 25 characters it exceeds the inline
    // buffer of the common std::string implementations, so its text lives on the heap.
    std::string const marker = "still alive after removal";
    m_table->add(s_activity, "ShowQuitMessageBox", "()V", [this, marker](auto const&) -> HostResultValue {
        m_table->remove(s_activity, "ShowQuitMessageBox", "()V");
        return std::optional<std::string>(marker);
    });
    EXPECT_EQ(call("ShowQuitMessageBox", "()V").string(), marker);
    EXPECT_FALSE(call("ShowQuitMessageBox", "()V").found);
}
