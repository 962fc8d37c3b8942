/*
 * Carries a host call from C++ into the page's JavaScript and brings the reply back, both as text.
 * A call is checked against its signature first, then its arguments leave as a JSON array, the
 * page's reply returns as a malloc'd string, and that text is narrowed to the type the signature
 * promises. Nothing is kept between calls. A refused call and an unusable reply both end as a
 * default HostResult, so the caller cannot tell the causes apart.
 */
#include "platform/web/WebHostTransport.h"

#include "engine/host/HostSignature.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>
#include <memory>

// Calls the page; the answer is a copy in the module's memory (freed by the caller), or null.
EM_JS(char*, escape_page_host_call, (char const* classPath, char const* method, char const* signature,
    char const* argumentsJson), {
    var answer;
    try {
        // The 0 returned here and below reaches C++ as a null pointer, which `call` turns into a
        // default result.
        if (typeof Module.escapeHostCall !== 'function')
            return 0;
        answer = Module.escapeHostCall(UTF8ToString(classPath), UTF8ToString(method), UTF8ToString(signature),
            UTF8ToString(argumentsJson));
    } catch (error) {
        return 0;
    }
    if (typeof answer !== 'string')
        return 0;
    var length = lengthBytesUTF8(answer) + 1;
    var copy = _malloc(length);
    if (copy)
        stringToUTF8(answer, copy, length);
    return copy;
});

namespace {

// Keeps the argument order, and writes a string without a value as JSON null: "a", no string, 5,
// true becomes ["a",null,5,true]. The last branch takes what is left for a bool, so a new kind of
// argument needs a branch before it, or std::get throws.
nlohmann::json argumentsJson(std::vector<engine::HostArgument> const& arguments)
{
    nlohmann::json list = nlohmann::json::array();
    for (engine::HostArgument const& argument : arguments) {
        if (auto const* text = std::get_if<std::optional<std::string>>(&argument))
            list.push_back(*text ? nlohmann::json(**text) : nlohmann::json(nullptr));
        else if (auto const* number = std::get_if<int32_t>(&argument))
            list.push_back(*number);
        else
            list.push_back(std::get<bool>(argument));
    }
    return list;
}

engine::HostResultValue valueOf(nlohmann::json const& value, engine::HostType type)
{
    switch (type) {
    case engine::HostType::Void:
        return {};
    case engine::HostType::Boolean:
        if (value.is_boolean())
            return value.get<bool>();
        return {};
    case engine::HostType::Int:
        // The range is tested before the conversion, which would otherwise narrow silently:
        // 2147483648 gives no value. So does 5.0, which the parser holds as a float.
        if (value.is_number_integer() && value >= std::numeric_limits<int32_t>::min()
            && value <= std::numeric_limits<int32_t>::max())
            return value.get<int32_t>();
        return {};
    case engine::HostType::String:
        if (value.is_string())
            return std::optional<std::string>(value.get<std::string>());
        // A null string is a value in its own right, an empty optional, and differs from the plain
        // {} of a mismatch.
        if (value.is_null())
            return std::optional<std::string>();
        return {};
    }
    return {};
}

}

engine::HostResult WebHostTransport::parseAnswer(std::string const& answer, engine::HostType result)
{
    // With exceptions turned off, malformed text gives a discarded value, which the object test
    // then refuses.
    nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object())
        return {};
    auto found = parsed.find("found");
    if (found == parsed.end() || !found->is_boolean() || !found->get<bool>())
        return {};
    auto value = parsed.find("value");
    return { true, value == parsed.end() ? engine::HostResultValue {} : valueOf(*value, result) };
}

engine::HostResult WebHostTransport::call(std::string const& classPath, std::string const& method,
    std::string const& signature, std::vector<engine::HostArgument> const& arguments)
{
    std::optional<engine::HostSignature> parsed = engine::HostSignature::parse(signature);
    if (!parsed || !parsed->accepts(arguments))
        return {};
    // The page reads names up to the first NUL; a name with one inside would find some other method.
    if (classPath.find('\0') != std::string::npos || method.find('\0') != std::string::npos)
        return {};
    // Text that is not UTF-8 reaches the page with replacement characters rather than not at all.
    std::string const list = argumentsJson(arguments).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Owns the copy made with _malloc, so it is freed on each way out, even if parsing throws.
    std::unique_ptr<char, decltype(&std::free)> answer(
        escape_page_host_call(classPath.c_str(), method.c_str(), signature.c_str(), list.c_str()), &std::free);
    if (!answer)
        return {};
    return parseAnswer(answer.get(), parsed->result);
}
