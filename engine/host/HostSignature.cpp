/*
 * Turns a JNI method signature into argument types and a result type, and tests a call's values
 * against them. `parse` moves one position through the text from the opening parenthesis, and
 * `readType` advances it past one type at a time. `accepts` then compares values and types index
 * by index, so it has to run on a signature that `parse` has already filled.
 */
#include "engine/host/HostSignature.h"

namespace engine {

namespace {

constexpr std::string_view s_stringType = "Ljava/lang/String;";

// Reads one field type at `position` and moves past it; nullopt for a malformed or unsupported type.
std::optional<HostType> readType(std::string_view text, size_t& position)
{
    if (position >= text.size())
        return std::nullopt;
    switch (text[position]) {
    case 'V':
        ++position;
        return HostType::Void;
    case 'Z':
        ++position;
        return HostType::Boolean;
    case 'I':
        ++position;
        return HostType::Int;
    case 'L':
        // `substr` stops at the end of the text, so a cut-off name such as "Ljava/la" compares
        // unequal instead of being read past its end.
        if (text.substr(position, s_stringType.size()) != s_stringType)
            return std::nullopt;
        position += s_stringType.size();
        return HostType::String;
    default:
        return std::nullopt;
    }
}

bool holds(HostArgument const& value, HostType type)
{
    switch (type) {
    case HostType::Boolean:
        return std::holds_alternative<bool>(value);
    case HostType::Int:
        return std::holds_alternative<int32_t>(value);
    case HostType::String:
        return std::holds_alternative<std::optional<std::string>>(value);
    case HostType::Void:
        return false;
    }
    return false;
}

}

std::optional<HostSignature> HostSignature::parse(std::string_view text)
{
    if (text.empty() || text.front() != '(')
        return std::nullopt;
    HostSignature signature;
    size_t position = 1;
    while (position < text.size() && text[position] != ')') {
        std::optional<HostType> type = readType(text, position);
        if (!type || *type == HostType::Void)
            return std::nullopt;
        signature.arguments.push_back(*type);
    }
    // The loop also ends when the text runs out: "(I" gets here with no closing parenthesis.
    if (position >= text.size())
        return std::nullopt;
    ++position;
    std::optional<HostType> result = readType(text, position);
    // Nothing may follow the result: "()VI" leaves the position at 3 in a text of 4.
    if (!result || position != text.size())
        return std::nullopt;
    signature.result = *result;
    return signature;
}

bool HostSignature::accepts(std::vector<HostArgument> const& values) const
{
    if (values.size() != arguments.size())
        return false;
    for (size_t index = 0; index < values.size(); ++index) {
        if (!holds(values[index], arguments[index]))
            return false;
    }
    return true;
}

}
