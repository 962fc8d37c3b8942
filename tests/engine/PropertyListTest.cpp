/*
 * Feeds XML property lists, as text and as files, to PropertyList and checks the dictionary that
 * comes back. Most documents are a body wrapped by plist(), and results are read through text(),
 * arrayAt() and at(), which turn a missing key into a marker text, an empty array or a recorded
 * failure. Two kinds of bad input are kept apart: a document that is rejected whole, and a bad
 * value that is dropped or replaced while its neighbours survive. Reals are held to the standard
 * library's own conversions, bit for bit.
 */
#include "support/HeadlessFixture.h"

#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Joins the body in unescaped and unchecked, so a caller writes &amp; itself and can also pass a
// deliberately broken body. The header and the closing tag stay well formed, which leaves the body
// as the only possible cause of a rejection.
std::string plist(std::string const& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
        + body + "\n</plist>\n";
}

// The ad settings file: networks with enable/index/func/rate, switches and the popup weights.
std::string const kAdSettings = plist(R"(<dict>
    <key>root</key>
    <array>
        <dict><key>enable</key><false/><key>index</key><integer>0</integer></dict>
        <dict><key>index</key><integer>1</integer><key>rate</key><integer>2</integer><key>func</key><string>performEventAdMob</string></dict>
        <dict><key>index</key><string>2</string><key>rate</key><string>1</string><key>func</key><string>performEventOther</string></dict>
    </array>
    <key>enablePopupAd</key><true/>
    <key>timeAdRefreshTime</key><integer>45</integer>
    <key>enableRotateAdRandom</key><string>0</string>
    <key>resumePopupAdRate</key><integer>30</integer>
    <key>popupAd</key>
    <array>
        <dict><key>type</key><integer>1</integer><key>rate</key><integer>3</integer></dict>
        <dict><key>type</key><integer>2</integer></dict>
    </array>
</dict>)");

// The promoted-app list: one dictionary of texts per app under "root".
std::string const kAppList = plist(R"(<dict>
    <key>root</key>
    <array>
        <dict>
            <key>group_type</key><integer>2</integer>
            <key>index</key><string>7</string>
            <key>app_id_android</key><string>com.example.seven&amp;more</string>
            <key>md5_normal</key><string>0123456789ABCDEF0123456789ABCDEF</string>
            <key>md5_hd</key><string>FEDCBA9876543210FEDCBA9876543210</string>
        </dict>
        <dict>
            <key>index</key><string>8</string>
            <key>app_id_android</key><string></string>
        </dict>
    </array>
</dict>)");

std::string text(PlistValue const* value)
{
    // The two markers keep a key that is not there apart from one whose value has no text form,
    // such as an array or a date. Taking a pointer lets the result of find() be passed straight
    // in, null included.
    if (!value)
        return "<absent>";
    return value->asString().value_or("<not text>");
}

PlistValue::Array const& arrayAt(PlistValue::Dictionary const& dictionary, std::string const& key)
{
    // Static, because a reference to it is returned and must stay valid after the call. A missing
    // key and a value of another type both end here, so callers check the size before they index.
    // Otherwise the result refers into the dictionary, which must outlive it.
    static PlistValue::Array const empty;
    auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->second.isArray())
        return empty;
    return *found->second.asArray();
}

PlistValue const& at(PlistValue const& dictionary, std::string const& key)
{
    static PlistValue const absent;
    PlistValue const* value = dictionary.find(key);
    // This records a failure but does not stop the test. The caller goes on with an empty value,
    // and a std::get of a string, number or boolean from that throws std::bad_variant_access.
    if (!value)
        ADD_FAILURE() << "no key " << key;
    return value ? *value : absent;
}

// `count` empty arrays inside one another.
std::string arrays(int count)
{
    // All openings come first and then all closings, so arrays(2) gives
    // <array><array></array></array>. Loops rather than recursion let a test ask for 100000 levels
    // without using up its own stack.
    std::string body;
    for (int level = 0; level < count; ++level)
        body += "<array>";
    for (int level = 0; level < count; ++level)
        body += "</array>";
    return body;
}

// A top dictionary holding `containers - 1` arrays inside one another.
std::string nested(int containers)
{
    // The top dictionary counts as one container, hence the minus one: nested(3) is a dictionary
    // around two arrays. That makes the argument directly comparable with kMaxNestingDepth.
    return plist("<dict><key>deep</key>" + arrays(containers - 1) + "</dict>");
}

}

TEST(PropertyList, AdSettingsShapeReadsNetworksSwitchesAndPopupWeights)
{
    auto dictionary = PropertyList::dictionaryFromText(kAdSettings);
    ASSERT_TRUE(dictionary);
    auto const& networks = arrayAt(*dictionary, "root");
    // An assertion that ends the test, since the lines below index into the array and would run
    // past its end if entries were lost.
    ASSERT_EQ(networks.size(), 3u);
    EXPECT_EQ(text(networks[0].find("enable")), "false");
    EXPECT_EQ(text(networks[0].find("func")), "<absent>");
    EXPECT_EQ(text(networks[1].find("index")), "1");
    EXPECT_EQ(text(networks[1].find("rate")), "2");
    EXPECT_EQ(text(networks[1].find("func")), "performEventAdMob");
    // The file writes this index as a string and the one before as an integer. asString() gives
    // plain digits for both, so a reader going through it need not care which was used.
    EXPECT_EQ(text(networks[2].find("index")), "2");
    EXPECT_EQ(text(networks[2].find("func")), "performEventOther");

    // find() belongs to PlistValue, not to the bare dictionary, so the top level is copied into a
    // value to be searched the same way as the nested ones.
    PlistValue top { *dictionary };
    EXPECT_EQ(text(top.find("enablePopupAd")), "true");
    EXPECT_EQ(text(top.find("timeAdRefreshTime")), "45");
    EXPECT_EQ(text(top.find("enableRotateAdRandom")), "0");
    EXPECT_EQ(text(top.find("resumePopupAdRate")), "30");
    auto const& popups = arrayAt(*dictionary, "popupAd");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(text(popups[0].find("type")), "1");
    EXPECT_EQ(text(popups[0].find("rate")), "3");
    // A popup without a rate gives a null pointer and not a default such as 0, so the choice of a
    // default stays with the caller.
    EXPECT_EQ(popups[1].find("rate"), nullptr);
}

TEST(PropertyList, AppListShapeKeepsEntriesInOrderWithTheirTexts)
{
    auto dictionary = PropertyList::dictionaryFromText(kAppList);
    ASSERT_TRUE(dictionary);
    auto const& apps = arrayAt(*dictionary, "root");
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(text(apps[0].find("group_type")), "2");
    EXPECT_EQ(text(apps[0].find("index")), "7");
    // The &amp; in the source has to come back as a single & character.
    EXPECT_EQ(text(apps[0].find("app_id_android")), "com.example.seven&more");
    EXPECT_EQ(text(apps[0].find("md5_normal")), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(text(apps[0].find("md5_hd")), "FEDCBA9876543210FEDCBA9876543210");
    EXPECT_EQ(text(apps[1].find("index")), "8");
    // An empty string is present and empty, which is not the same as absent.
    EXPECT_EQ(text(apps[1].find("app_id_android")), "");
    EXPECT_EQ(text(apps[1].find("group_type")), "<absent>");
}

TEST(PropertyList, ReadsEveryValueTypeAndNestedArraysOfDictionaries)
{
    auto dictionary = PropertyList::dictionaryFromText(plist(R"(<dict>
        <key>string</key><string>  a &lt;b&gt; &#x263A; <![CDATA[<raw>]]></string>
        <key>empty</key><string/>
        <key>integer</key><integer> -9223372036854775808 </integer>
        <key>plus</key><integer>+12</integer>
        <key>real</key><real>-2.5e3</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>data</key><data>
            SGVs
            bG8=
        </data>
        <key>unpadded</key><data>SGk</data>
        <key>date</key><date>2013-04-01T09:30:00Z</date>
        <!-- comments are allowed anywhere -->
        <key>grid</key>
        <array>
            <array><dict><key>x</key><integer>1</integer></dict><dict/></array>
            <array/>
        </array>
    </dict>)"));
    ASSERT_TRUE(dictionary);
    PlistValue top { *dictionary };

    // Checks four things in one string: leading spaces are kept, &lt; and &gt; are decoded,
    // &#x263A; becomes its three UTF-8 bytes, and a CDATA section is joined on with its angle
    // brackets untouched.
    EXPECT_EQ(std::get<std::string>(at(top, "string").value), "  a <b> \xE2\x98\xBA <raw>");
    EXPECT_EQ(std::get<std::string>(at(top, "empty").value), "");
    // The lowest 64-bit value has no positive counterpart, so reading the digits into an int64_t
    // and negating afterwards would overflow. The spaces around the number must be skipped as
    // well.
    EXPECT_EQ(std::get<int64_t>(at(top, "integer").value), INT64_MIN);
    EXPECT_EQ(std::get<int64_t>(at(top, "plus").value), 12);
    EXPECT_EQ(std::get<double>(at(top, "real").value), -2500.0);
    EXPECT_EQ(std::get<bool>(at(top, "yes").value), true);
    EXPECT_EQ(std::get<bool>(at(top, "no").value), false);
    auto const& data = std::get<PlistValue::Data>(at(top, "data").value).bytes;
    // The base64 is split over two indented lines, so white space inside it has to be ignored:
    // SGVs gives "Hel" and bG8= gives "lo".
    EXPECT_EQ(std::string(data.begin(), data.end()), "Hello");
    auto const& unpadded = std::get<PlistValue::Data>(at(top, "unpadded").value).bytes;
    // SGk lacks its closing = sign. Three characters carry 18 bits, enough for the two bytes of
    // "Hi", so the missing padding is accepted.
    EXPECT_EQ(std::string(unpadded.begin(), unpadded.end()), "Hi");
    EXPECT_EQ(std::get<PlistValue::Date>(at(top, "date").value).iso8601, "2013-04-01T09:30:00Z");

    auto const& grid = arrayAt(*dictionary, "grid");
    ASSERT_EQ(grid.size(), 2u);
    ASSERT_TRUE(grid[0].isArray());
    ASSERT_EQ(grid[0].asArray()->size(), 2u);
    // The extra parentheses are needed because asArray() gives something to dereference before it
    // can be indexed.
    EXPECT_EQ(text((*grid[0].asArray())[0].find("x")), "1");
    EXPECT_TRUE((*grid[0].asArray())[1].isDictionary());
    EXPECT_TRUE(grid[1].asArray()->empty());
}

TEST(PropertyList, AsStringWritesNumbersAndBooleansAndRefusesTheRest)
{
    struct Case {
        PlistValue value;
        std::optional<std::string> expected;
    };
    // Whole reals print without a decimal point, so 2.0 gives "2", the same text as the integer 2.
    // Dates, data, containers and a value holding nothing have no text form and give nullopt, not
    // an empty string.
    Case const cases[] = {
        { { std::string("text") }, "text" },
        { { int64_t { -42 } }, "-42" },
        { { 2.0 }, "2" },
        { { 0.1 }, "0.1" },
        { { true }, "true" },
        { { false }, "false" },
        { { PlistValue::Date { "2013-04-01T09:30:00Z" } }, std::nullopt },
        { { PlistValue::Data { { 1, 2 } } }, std::nullopt },
        { { PlistValue::Array {} }, std::nullopt },
        { { PlistValue::Dictionary {} }, std::nullopt },
        { {}, std::nullopt },
    };
    // The index printed on failure is that of the alternative the variant holds, which points to
    // the type that went wrong.
    for (auto const& c : cases)
        EXPECT_EQ(c.value.asString(), c.expected) << c.value.value.index();

    // Searching a value that is no dictionary is allowed and simply finds nothing, so lookups can
    // be chained without a type check first.
    PlistValue notADictionary { std::string("x") };
    EXPECT_EQ(notADictionary.find("x"), nullptr);
}

TEST(PropertyList, OnlyWhatIsNoPropertyListOfOneDictionaryGivesNone)
{
    struct Case {
        char const* name;
        std::string text;
    };
    // "wrong root element" skips plist() on purpose, so the dictionary itself is the root. In the
    // case with good values, the dictionary plus kMaxNestingDepth arrays is one container too
    // many, and the pair read before them must not be handed back as a partial result. The 100000
    // levels would exhaust the stack of a reader that recursed into them before checking the
    // depth.
    Case const cases[] = {
        { "empty", "" },
        { "not XML", "this is not a property list" },
        { "unclosed", plist("<dict><key>a</key><string>b</string>") },
        { "mismatched tags", plist("<dict><key>a</key><string>b</integer></dict>") },
        { "wrong root element", "<dict><key>a</key><string>b</string></dict>" },
        { "array at the top", plist("<array><string>a</string></array>") },
        { "two top values", plist("<dict/><dict/>") },
        { "empty plist", plist("") },
        { "nesting one past the cap", nested(PropertyList::kMaxNestingDepth + 1) },
        { "nesting one past the cap after good values",
            plist("<dict><key>a</key><string>b</string><key>deep</key>" + arrays(PropertyList::kMaxNestingDepth) + "</dict>") },
        { "nesting far past every cap", nested(100000) },
    };
    for (auto const& c : cases)
        EXPECT_FALSE(PropertyList::dictionaryFromText(c.text)) << c.name;
}

TEST(PropertyList, ATypoCostsOnlyTheValueItIsIn)
{
    // Each entry carries its own defect, and sound ones stand among them to show that reading
    // picks up again afterwards. The keys describe the defect, so a wrong list of survivors names
    // the rule that broke.
    auto dictionary = PropertyList::dictionaryFromText(plist(R"(stray words before
    <dict>
        stray words inside
        <key>seconds</key><integer>20s</integer>
        <key>blank</key><integer/>
        <key>days</key><integer> -7 days</integer>
        <key>words</key><integer>twenty</integer>
        <key>huge</key><integer>99999999999999999999</integer>
        <key>tiny</key><integer>-99999999999999999999</integer>
        <key>ratio</key><real>2.5x</real>
        <key>fast</key><real>fast</real>
        <key>yes</key><true>no</true>
        <key>unknown</key><float>1</float>
        <key>bad digit</key><data>SGVs*G8=</data>
        <key>digit after padding</key><data>SG=Vs</data>
        <key>odd length</key><data>SGVsb</data>
        <key>other date</key><date>01/04/2013</date>
        <key>holds an element</key><string>x<b/></string>
        <key><string>key holding an element</string></key><string>held by no key</string>
        <key>lonely</key>
        <key>after lonely</key><string>kept</string>
        <string>value without a key</string>
        <key>list</key><array>words<integer>3rd</integer><float/><dict><key>x</key></dict><string>b</string></array>
        <key>last</key>
    </dict>)"));
    ASSERT_TRUE(dictionary);

    std::vector<std::string> keys;
    for (auto const& [key, value] : *dictionary)
        keys.push_back(key);
    // The order is alphabetical because the vector is filled by iterating over the dictionary.
    // Gone are the unknown element, malformed data and dates, strings and keys that hold elements,
    // and keys without a value. "lonely" is followed by another key, so it is dropped, and "after
    // lonely" still gets its own value.
    EXPECT_EQ(keys,
        (std::vector<std::string> { "after lonely", "blank", "days", "fast", "huge", "list", "ratio", "seconds", "tiny",
            "words", "yes" }));

    PlistValue top { *dictionary };
    // Numbers keep their leading valid part, so "20s" gives 20 and " -7 days" gives -7. With no
    // digits at all, as in "twenty" or an empty element, the value is 0 and the key stays.
    EXPECT_EQ(std::get<int64_t>(at(top, "seconds").value), 20);
    EXPECT_EQ(std::get<int64_t>(at(top, "blank").value), 0);
    EXPECT_EQ(std::get<int64_t>(at(top, "days").value), -7);
    EXPECT_EQ(std::get<int64_t>(at(top, "words").value), 0);
    // Twenty nines are far above the 64-bit maximum of about 9.2e18. Such a number stops at the
    // nearest limit instead of wrapping around or turning into 0.
    EXPECT_EQ(std::get<int64_t>(at(top, "huge").value), INT64_MAX);
    EXPECT_EQ(std::get<int64_t>(at(top, "tiny").value), INT64_MIN);
    EXPECT_EQ(std::get<double>(at(top, "ratio").value), 2.5);
    EXPECT_EQ(std::get<double>(at(top, "fast").value), 0.0);
    // The element name alone decides a boolean; the word "no" inside it is ignored.
    EXPECT_EQ(std::get<bool>(at(top, "yes").value), true);
    EXPECT_EQ(text(top.find("after lonely")), "kept");

    auto const& list = arrayAt(*dictionary, "list");
    // Dropped items leave no gap: the loose words and the <float/> vanish, so 3, the dictionary
    // and "b" take places 0 to 2. The dictionary's only key has no value, which leaves it empty
    // but still present.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(text(&list[0]), "3");
    EXPECT_TRUE(list[1].isDictionary());
    EXPECT_TRUE(list[1].asDictionary()->empty());
    EXPECT_EQ(text(&list[2]), "b");
}

TEST(PropertyList, NestingAndSizeCapsAreInclusive)
{
    EXPECT_TRUE(PropertyList::dictionaryFromText(nested(PropertyList::kMaxNestingDepth)));

    std::string const small = plist("<dict><key>a</key><string>b</string></dict>");
    // Spaces after the closing tag are legal XML, so the padding changes the size and nothing
    // else. The text is exactly kMaxInputBytes long, and one more space takes it over the cap.
    std::string atCap = small + std::string(PropertyList::kMaxInputBytes - small.size(), ' ');
    EXPECT_TRUE(PropertyList::dictionaryFromText(atCap));
    EXPECT_FALSE(PropertyList::dictionaryFromText(atCap + ' '));
}

class PropertyListFile : public testing_support::HeadlessFixture {
protected:
    std::string write(std::string const& name, std::string const& contents)
    {
        auto path = tempDir() / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path reaches a reader. Binary mode keeps the byte count as given, without
        // line-end translation.
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }
};

TEST_F(PropertyListFile, ReadsByFullPathAndThroughTheResourceRoot)
{
    std::string path = write("app_info_list.txt", kAppList);
    auto byPath = PropertyList::dictionaryFromFile(path);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(arrayAt(*byPath, "root").size(), 2u);

    // The bare name says nothing about its folder, so the root has to be set before the second
    // read.
    FileUtils::shared().setResourceRoot(tempDir().string());
    auto byName = PropertyList::dictionaryFromFile("app_info_list.txt");
    ASSERT_TRUE(byName);
    EXPECT_EQ(arrayAt(*byName, "root").size(), 2u);
}

TEST_F(PropertyListFile, MissingUnparsableOrOversizedFilesGiveNoDictionary)
{
    std::string const small = plist("<dict/>");
    EXPECT_FALSE(PropertyList::dictionaryFromFile((tempDir() / "absent.plist").string()));
    EXPECT_FALSE(PropertyList::dictionaryFromFile(write("broken.plist", "<plist><dict>")));
    EXPECT_FALSE(PropertyList::dictionaryFromFile(
        write("huge.plist", small + std::string(PropertyList::kMaxInputBytes, ' '))));
    // A directory exists, and on some systems even opens, but cannot be read as a file, so it must
    // count as a failure too.
    EXPECT_FALSE(PropertyList::dictionaryFromFile(tempDir().string()));
}

// The browser build has no floating-point from_chars or to_chars; reals must read and print there
// exactly as the standard library does natively.
TEST(PropertyList, RealsReadAndPrintAsTheStandardLibraryDoes)
{
    // Picked for the edges of the format: signed zero, overflow, subnormals, infinities and NaN,
    // missing digits and trailing junk. 9007199254740993 is 2^53 + 1, which lies halfway between
    // two doubles and so tests the rounding.
    std::vector<std::string> texts = { "0", "-0", "1", "2.0", "0.1", "100", "1e15", "1e16", "1e21", "123456789012345678",
        "1e-5", "0.0001", "1.5e300", "1e309", "-1e309", "1e-320", "1e-400", "4.9e-324", "2.2250738585072014e-308",
        "inf", "-Infinity", "nan", "-nan", "0x10", ".5", "5.", "-.5e1", "1e", "1e+", "e5", "12abc", "3.14159265358979323846",
        "9007199254740993", "0.30000000000000004", "1.7976931348623157e308", "  7.25  ", "+8.5" };
    // The fixed seed brings a failing number up again on the next run.
    std::mt19937_64 random(5);
    for (int index = 0; index < 2000; ++index) {
        uint64_t bits = random();
        double real = 0;
        // Random bits taken as a double reach the whole range of exponents, including subnormals
        // and now and then a NaN, which random decimal numbers would hardly do.
        std::memcpy(&real, &bits, sizeof real);
        char buffer[64];
        // to_chars writes no terminating zero, so the string is built from the start of the buffer
        // and the returned end pointer.
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, real).ptr);
        // Adds everyday sizes, from 0 to about 1003, cut to between 1 and 17 significant digits.
        std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(random() % 17) + 1, static_cast<double>(random() % 1000000) / 997.0);
        texts.emplace_back(buffer);
    }
    // Powers of two, where the numbers that read back lie unevenly around the value.
    for (int power = -1074; power <= 1023; power += 7) {
        char buffer[64];
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, std::ldexp(1.0, power)).ptr);
    }

    std::string body = "<dict>";
    // The position in the list is the key, so equal texts do not overwrite one another and each
    // result can be matched to its source.
    for (size_t index = 0; index < texts.size(); ++index)
        body += "<key>" + std::to_string(index) + "</key><real>" + texts[index] + "</real>";
    auto dictionary = PropertyList::dictionaryFromText(plist(body + "</dict>"));
    ASSERT_TRUE(dictionary);
    PlistValue top { *dictionary };
    for (size_t index = 0; index < texts.size(); ++index) {
        std::string_view text = texts[index];
        // std::from_chars accepts neither leading spaces nor a plus sign, while the reader takes
        // both, so they are removed before the reference value is computed. Trailing spaces can
        // stay, as parsing stops there.
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        double expected = 0;
        // Text that is no number and numbers out of range both count as 0: "e5" has no digits
        // before the exponent, and "1e309" is too large for a double.
        if (std::from_chars(text.data(), text.data() + text.size(), expected).ec != std::errc())
            expected = 0;
        double const read = std::get<double>(at(top, std::to_string(index)).value);
        char buffer[64];
        std::string const printed(buffer, std::to_chars(buffer, buffer + sizeof buffer, expected).ptr);
        // NaN is unequal even to itself, so only its kind and sign are compared. Everything else
        // is compared by bits, which also tells -0 from 0, a difference that == would hide.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(read) && std::signbit(read) == std::signbit(expected)) << texts[index];
        else
            EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(expected)) << texts[index];
        // The printed form is derived from the value and not from the source text, so "5." has to
        // come back as "5".
        EXPECT_EQ(at(top, std::to_string(index)).asString(), printed) << texts[index];
    }
}
