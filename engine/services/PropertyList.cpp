#include "engine/services/PropertyList.h"

// GCC 12 at -O2 and above reports moves of the value variant as "maybe uninitialized"; it is a known
// false positive of its variant analysis, and the sanitizer build runs these paths clean.
#if defined(__GNUC__) && !defined(__clang__)
#    pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/services/FileUtils.h"

#include "engine/services/XmlTree.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// The shortest text that reads back as the same number, so 2.0 is "2" and 0.1 is "0.1", laid out
// as std::to_chars lays it out: fixed or scientific, whichever is shorter, fixed on a tie. The
// browser build's standard library has no floating-point to_chars, so both builds use this.
std::string shortestText(double real)
{
    if (std::isnan(real))
        return std::signbit(real) ? "-nan" : "nan";
    if (std::isinf(real))
        return real < 0 ? "-inf" : "inf";
    if (real == 0)
        return std::signbit(real) ? "-0" : "0";
    bool const negative = std::signbit(real);
    double const magnitude = std::fabs(real);
    // The digits and the decimal exponent of `magnitude` rounded to `precision` significant digits.
    char buffer[400];
    auto rounded = [&](int precision, std::string& digits, int& exponent) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
        std::string_view const text = buffer;
        size_t const e = text.find('e');
        digits.assign(1, text[0]);
        if (e > 1)
            digits.append(text.substr(2, e - 2));
        exponent = std::atoi(buffer + e + 1);
    };
    auto readsBack = [&](std::string const& digits, int exponent) {
        std::string const text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
        return std::strtod(text.c_str(), nullptr) == magnitude;
    };
    // Below a power of two the neighbouring numbers lie twice as close as above it, so there the
    // shortest digits that read back may be the next ones up rather than the nearest.
    int binaryExponent = 0;
    bool const powerOfTwo = std::frexp(magnitude, &binaryExponent) == 0.5;
    std::string digits;
    int exponent = 0;
    // Seventeen significant digits always read back; the first precision that does is the shortest.
    for (int precision = 1; precision <= 17; ++precision) {
        rounded(precision, digits, exponent);
        if (readsBack(digits, exponent))
            break;
        if (powerOfTwo) {
            std::string up = digits;
            int upExponent = exponent;
            size_t index = up.size();
            while (index > 0 && up[index - 1] == '9')
                up[--index] = '0';
            if (index == 0) {
                up.insert(up.begin(), '1');
                up.pop_back();
                ++upExponent;
            } else {
                ++up[index - 1];
            }
            if (readsBack(up, upExponent)) {
                digits = up;
                exponent = upExponent;
                break;
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int const digitCount = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (digitCount > 1)
        scientific += "." + digits.substr(1);
    int const exponentDigits = exponent < 0 ? -exponent : exponent;
    scientific += std::string(exponent < 0 ? "e-" : "e+") + (exponentDigits < 10 ? "0" : "") + std::to_string(exponentDigits);
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (digitCount <= exponent + 1) {
        // A whole number is written with all its digits, as exact as printf writes it.
        std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
        fixed = buffer;
    } else {
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    }
    return (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}

std::optional<std::string> PlistValue::asString() const
{
    if (auto const* text = std::get_if<std::string>(&value))
        return *text;
    if (auto const* integer = std::get_if<int64_t>(&value))
        return std::to_string(*integer);
    if (auto const* real = std::get_if<double>(&value))
        return shortestText(*real);
    if (auto const* flag = std::get_if<bool>(&value))
        return std::string(*flag ? "true" : "false");
    return std::nullopt;
}

PlistValue const* PlistValue::find(std::string const& key) const
{
    Dictionary const* dictionary = asDictionary();
    if (!dictionary)
        return nullptr;
    auto found = dictionary->find(key);
    return found == dictionary->end() ? nullptr : &found->second;
}

namespace {

using xml::Node;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The character content of a leaf element (text and CDATA pieces joined); nullopt when it holds elements.
std::optional<std::string> leafText(Node const& element)
{
    std::string text;
    for (Node const& child : element.children) {
        if (child.isElement())
            return std::nullopt;
        if (child.isText())
            text += child.text;
    }
    return text;
}

// The leading decimal number of the text, as the files' readers take it: blanks, an optional sign,
// then digits; 0 without digits, held at the ends of the range beyond it. "20s" reads 20.
int64_t leadingInteger(std::string_view text)
{
    text = trimmed(text);
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int64_t number = 0;
    std::errc error = std::from_chars(text.data(), text.data() + text.size(), number).ec;
    if (error == std::errc::result_out_of_range)
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return error == std::errc() ? number : 0;
}

// The leading number of the text as a real, read as std::from_chars reads it (which the browser
// build's standard library lacks); 0 when it starts with none (or leaves the range).
double leadingReal(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double number = 0;
    if (fast_float::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc())
        return 0;
    // fast_float reads a number beyond the range as infinity; only "inf" itself is one.
    std::string_view const withoutSign = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    if (std::isinf(number) && !(withoutSign.starts_with('i') || withoutSign.starts_with('I')))
        return 0;
    return number;
}

int base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Base64 with whitespace anywhere and optional '=' padding at the end only.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text)
{
    std::vector<uint8_t> bytes;
    uint32_t accumulator = 0;
    int bits = 0;
    int digits = 0;
    int padding = 0;
    for (char c : text) {
        if (isSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int digit = base64Digit(c);
        if (digit < 0 || padding > 0)
            return std::nullopt;
        ++digits;
        accumulator = (accumulator << 6) | static_cast<uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(accumulator >> bits));
            accumulator &= (1u << bits) - 1;
        }
    }
    if (padding > 2 || digits % 4 == 1 || (padding > 0 && (digits + padding) % 4 != 0))
        return std::nullopt;
    return bytes;
}

// The XML form of a date: "YYYY-MM-DDTHH:MM:SSZ".
bool isIsoDate(std::string_view text)
{
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != shape.size())
        return false;
    for (size_t index = 0; index < shape.size(); ++index) {
        bool matches = shape[index] == 'd' ? (text[index] >= '0' && text[index] <= '9') : text[index] == shape[index];
        if (!matches)
            return false;
    }
    return true;
}

// Reads values leniently, so that one typo costs only the value it is in: a value that cannot be
// read (an unknown element, bad base64, a date of another form) is left out with its key; stray
// text, a key without a value and a value without a key are passed over. Only nesting beyond the
// cap rejects the whole input, as a bound on what a hostile file can make us do.
class Reader {
public:
    bool tooDeep() const { return m_tooDeep; }

    // `depth` counts the containers around this element. Nullopt: the value is left out.
    std::optional<PlistValue> value(Node const& element, int depth)
    {
        std::string_view name = element.name;
        if (name == "dict" || name == "array") {
            if (depth >= PropertyList::kMaxNestingDepth) {
                m_tooDeep = true;
                return std::nullopt;
            }
            return name == "dict" ? dictionary(element, depth) : array(element, depth);
        }
        std::optional<std::string> text = leafText(element);
        if (!text)
            return std::nullopt;
        if (name == "string")
            return PlistValue { std::move(*text) };
        if (name == "integer")
            return PlistValue { leadingInteger(*text) };
        if (name == "real")
            return PlistValue { leadingReal(*text) };
        if (name == "true" || name == "false")
            return PlistValue { name == "true" };
        if (name == "data") {
            if (auto bytes = decodeBase64(*text))
                return PlistValue { PlistValue::Data { std::move(*bytes) } };
            return std::nullopt;
        }
        if (name == "date") {
            std::string_view date = trimmed(*text);
            if (isIsoDate(date))
                return PlistValue { PlistValue::Date { std::string(date) } };
        }
        return std::nullopt;
    }

private:
    PlistValue dictionary(Node const& element, int depth)
    {
        PlistValue::Dictionary dictionary;
        // The key waiting for its value; a key that holds elements waits too, but keeps nothing.
        std::optional<std::string> key;
        bool awaitingValue = false;
        for (Node const& child : element.children) {
            if (m_tooDeep)
                break;
            if (!child.isElement())
                continue;
            if (child.name == "key") {
                key = leafText(child);
                awaitingValue = true;
                continue;
            }
            if (!std::exchange(awaitingValue, false))
                continue;
            std::optional<PlistValue> value = this->value(child, depth + 1);
            // A repeated key keeps its last value.
            if (key && value)
                dictionary.insert_or_assign(std::move(*key), std::move(*value));
        }
        return PlistValue { std::move(dictionary) };
    }

    PlistValue array(Node const& element, int depth)
    {
        PlistValue::Array array;
        for (Node const& child : element.children) {
            if (m_tooDeep)
                break;
            if (!child.isElement())
                continue;
            if (std::optional<PlistValue> value = this->value(child, depth + 1))
                array.push_back(std::move(*value));
        }
        return PlistValue { std::move(array) };
    }

    bool m_tooDeep { false };
};

}

std::optional<PlistValue::Dictionary> PropertyList::dictionaryFromText(std::string const& text)
{
    if (text.empty() || text.size() > kMaxInputBytes)
        return std::nullopt;
    std::optional<Node> document = xml::parseDocument(text);
    if (!document)
        return std::nullopt;
    // What is not a property list holding one dictionary is refused; inside it, see `Reader`.
    Node const* root = document->firstChildElement();
    if (!root || root->name != "plist")
        return std::nullopt;
    Node const* top = root->firstChildElement();
    size_t elements = 0;
    for (Node const& child : root->children)
        elements += child.isElement() ? 1 : 0;
    if (!top || elements != 1 || top->name != "dict")
        return std::nullopt;
    Reader reader;
    std::optional<PlistValue> value = reader.value(*top, 0);
    if (reader.tooDeep() || !value || !value->isDictionary())
        return std::nullopt;
    return std::move(*std::get_if<PlistValue::Dictionary>(&value->value));
}

std::optional<PlistValue::Dictionary> PropertyList::dictionaryFromFile(std::string const& path)
{
    std::string fullPath = FileUtils::shared().fullPathForFilename(path);
    if (fullPath.empty())
        return std::nullopt;
    // Look at the size first, so an oversized file is never read into memory.
    std::error_code error;
    auto size = std::filesystem::file_size(fullPath, error);
    if (error || size > kMaxInputBytes)
        return std::nullopt;
    return dictionaryFromText(FileUtils::shared().getStringFromFile(fullPath));
}

}
