/*
 * Checks how property list XML becomes a dictionary of values. Most tests wrap a body in a full
 * document, parse it with dictionaryFromText and compare the result through small lookup helpers
 * that turn absent or wrongly typed values into plain strings. The cases cover two realistic
 * documents, the exact text values keep, input that is refused outright, input that is read with
 * its bad pieces dropped, and the limits on size and depth. The last tests go through files, which
 * are written to the fixture's temporary directory first and then read by full path or by bare
 * name.
 */
#include "support/HeadlessFixture.h"

#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"

#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The body goes in as it stands, with nothing escaped, so a caller writes &amp; for an ampersand
// and can also pass unbalanced tags on purpose.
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

// Maps the three outcomes of a lookup to distinct strings, so one EXPECT_EQ covers them and a
// failure prints which it was. A value that is present but empty comes back as "", unlike a
// missing one.
std::string text(PlistValue const* value)
{
    if (!value)
        return "<absent>";
    return value->asString().value_or("<not text>");
}

// Returns a reference into the dictionary, which must therefore outlive it. A missing key or a
// value of another kind gives a shared empty array, so the tests assert the size before they
// index.
PlistValue::Array const& arrayAt(PlistValue::Dictionary const& dictionary, std::string const& key)
{
    static PlistValue::Array const empty;
    auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->second.isArray())
        return empty;
    return *found->second.asArray();
}

// A missing key is recorded as a failure but does not end the test, so the static stand-by value
// keeps the returned reference valid.
PlistValue const& at(PlistValue const& dictionary, std::string const& key)
{
    static PlistValue const absent;
    PlistValue const* value = dictionary.find(key);
    if (!value)
        ADD_FAILURE() << "no key " << key;
    return value ? *value : absent;
}

// `count` empty arrays inside one another.
std::string arrays(int count)
{
    std::string body;
    // The openers all come before the closers, so the arrays nest instead of standing side by
    // side: arrays(2) is <array><array></array></array>.
    for (int level = 0; level < count; ++level)
        body += "<array>";
    for (int level = 0; level < count; ++level)
        body += "</array>";
    return body;
}

// A top dictionary holding `containers - 1` arrays inside one another.
std::string nested(int containers)
{
    // The top dictionary is itself one level, hence the minus one: nested(3) is a dictionary
    // around two arrays.
    return plist("<dict><key>deep</key>" + arrays(containers - 1) + "</dict>");
}

}

TEST(PropertyList, AdSettingsShapeReadsNetworksSwitchesAndPopupWeights)
{
    auto dictionary = PropertyList::dictionaryFromText(kAdSettings);
    // An assertion, not an expectation: the lines below dereference the optional, which must not
    // be empty by then.
    ASSERT_TRUE(dictionary);
    auto const& networks = arrayAt(*dictionary, "root");
    ASSERT_EQ(networks.size(), 3u);
    EXPECT_EQ(text(networks[0].find("enable")), "false");
    EXPECT_EQ(text(networks[0].find("func")), "<absent>");
    EXPECT_EQ(text(networks[1].find("index")), "1");
    EXPECT_EQ(text(networks[1].find("rate")), "2");
    EXPECT_EQ(text(networks[1].find("func")), "performEventAdMob");
    // This index was written as a string and the one before as an integer. Both read the same way,
    // because asString gives the text whatever the element was called.
    EXPECT_EQ(text(networks[2].find("index")), "2");
    EXPECT_EQ(text(networks[2].find("func")), "performEventOther");

    // Wrapping the dictionary in a value gives the top level the same find as the nested entries,
    // which returns a pointer and null for a missing key.
    PlistValue top { *dictionary };
    EXPECT_EQ(text(top.find("enablePopupAd")), "true");
    EXPECT_EQ(text(top.find("timeAdRefreshTime")), "45");
    EXPECT_EQ(text(top.find("enableRotateAdRandom")), "0");
    EXPECT_EQ(text(top.find("resumePopupAdRate")), "30");
    auto const& popups = arrayAt(*dictionary, "popupAd");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(text(popups[0].find("type")), "1");
    EXPECT_EQ(text(popups[0].find("rate")), "3");
    // The second popup was written without a rate. Its lookup gives null, with no default made up
    // for it.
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
    // The document holds &amp; here, so the parser has to decode the entity to a single ampersand.
    EXPECT_EQ(text(apps[0].find("app_id_android")), "com.example.seven&more");
    EXPECT_EQ(text(apps[0].find("md5_normal")), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(text(apps[0].find("md5_hd")), "FEDCBA9876543210FEDCBA9876543210");
    EXPECT_EQ(text(apps[1].find("index")), "8");
    // An empty string is present and empty, which is not the same as absent.
    EXPECT_EQ(text(apps[1].find("app_id_android")), "");
    EXPECT_EQ(text(apps[1].find("group_type")), "<absent>");
}

// Values are kept as text and not converted, so spaces, signs, exponents and numbers too large for
// 64 bits must all come back as written.
TEST(PropertyList, EveryValueKeepsTheTextItWasWrittenWithInsideNestedContainers)
{
    auto dictionary = PropertyList::dictionaryFromText(plist(R"(<dict>
        <key>string</key><string>  a &lt;b&gt; &#x263A; <![CDATA[<raw>]]></string>
        <key>empty</key><string/>
        <key>integer</key><integer> -9223372036854775809 </integer>
        <key>plus</key><integer>+5</integer>
        <key>real</key><real>1e3</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>data</key><data>SGVs bG8=</data>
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

    struct Case {
        char const* key;
        char const* text;
    };
    // The string case joins several sources: two leading spaces kept, &lt; and &gt; decoded,
    // &#x263A; turned into its three UTF-8 bytes, and a CDATA section whose <raw> is taken
    // literally. The integer is one below the smallest signed 64-bit number, so a detour through
    // such a number could not reproduce it.
    Case const cases[] = {
        { "string", "  a <b> \xE2\x98\xBA <raw>" },
        { "empty", "" },
        { "integer", " -9223372036854775809 " },
        { "plus", "+5" },
        { "real", "1e3" },
        { "yes", "true" },
        { "no", "false" },
        { "data", "SGVs bG8=" },
        { "date", "2013-04-01T09:30:00Z" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(text(top.find(c.key)), c.text) << c.key;

    // The grid has two rows: the first holds a dictionary with x and an empty dictionary, the
    // second is an empty array. Empty containers keep their place and kind.
    auto const& grid = arrayAt(*dictionary, "grid");
    ASSERT_EQ(grid.size(), 2u);
    ASSERT_TRUE(grid[0].isArray());
    ASSERT_EQ(grid[0].asArray()->size(), 2u);
    EXPECT_EQ(text((*grid[0].asArray())[0].find("x")), "1");
    EXPECT_TRUE((*grid[0].asArray())[1].isDictionary());
    EXPECT_TRUE(grid[1].asArray()->empty());
    // Containers have no text.
    EXPECT_EQ(text(&grid[1]), "<not text>");
    EXPECT_EQ(top.asString(), std::nullopt);
    // Asking a text value for a key gives null. Going through at makes a missing "string" key a
    // failure of its own, so it can't pass for this result.
    EXPECT_EQ(at(top, "string").find("x"), nullptr);
}

// These inputs give no dictionary at all, not even a partial one. They are either not well-formed
// XML, not a plist around exactly one dictionary, or nested too deeply.
TEST(PropertyList, OnlyWhatIsNoPropertyListOfOneDictionaryGivesNone)
{
    struct Case {
        char const* name;
        std::string text;
    };
    // In the case with good values the dictionary plus kMaxNestingDepth arrays make one level too
    // many, so the pair read before the deep part must be discarded with the rest. The case of
    // 100000 levels must be refused as well, without exhausting the stack.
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

// The XML here is well formed but its content is not what a property list should hold. Such pieces
// cost at most their own entry, and the entries around them keep their keys and positions.
TEST(PropertyList, AValueWithoutTextStaysPresentAndEmptySoNothingShifts)
{
    // What is dropped: loose words, a key that holds an element together with its value, a key
    // followed by another key or by nothing, and a value with no key. What stays: an unknown
    // element with its text, and a string with an element inside, which becomes empty and loses
    // even its "x".
    auto dictionary = PropertyList::dictionaryFromText(plist(R"(stray words before
    <dict>
        stray words inside
        <key>seconds</key><integer>20s</integer>
        <key>yes</key><true>no</true>
        <key>unknown</key><float>1</float>
        <key>holds an element</key><string>x<b/></string>
        <key>enable</key><false><b/></false>
        <key><string>key holding an element</string></key><string>held by no key</string>
        <key>lonely</key>
        <key>after lonely</key><string>kept</string>
        <string>value without a key</string>
        <key>list</key><array>words<integer>3rd</integer><string><b/></string><dict><key>x</key></dict><string>b</string></array>
        <key>twice</key><string>first</string>
        <key>twice</key><string>second</string>
        <key>last</key>
    </dict>)"));
    ASSERT_TRUE(dictionary);

    std::vector<std::string> keys;
    for (auto const& [key, value] : *dictionary)
        keys.push_back(key);
    // The expected keys are in alphabetical order although "seconds" comes first in the document,
    // so this comparison relies on the dictionary iterating in key order.
    EXPECT_EQ(keys,
        (std::vector<std::string> { "after lonely", "enable", "holds an element", "list", "seconds", "twice", "unknown",
            "yes" }));

    PlistValue top { *dictionary };
    EXPECT_EQ(text(top.find("seconds")), "20s");
    // The element name decides a switch, so the "no" written inside <true> is ignored.
    EXPECT_EQ(text(top.find("yes")), "true");
    EXPECT_EQ(text(top.find("unknown")), "1");
    EXPECT_EQ(text(top.find("holds an element")), "");
    EXPECT_EQ(text(top.find("enable")), "false");
    EXPECT_EQ(text(top.find("after lonely")), "kept");
    // When a key is repeated the later value replaces the earlier one.
    EXPECT_EQ(text(top.find("twice")), "second");

    auto const& list = arrayAt(*dictionary, "list");
    // The loose word adds no element, while the unreadable string holds its place as an empty one.
    // That leaves four elements, with "b" still at index 3.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(text(&list[0]), "3rd");
    EXPECT_EQ(text(&list[1]), "");
    EXPECT_TRUE(list[2].isDictionary());
    EXPECT_TRUE(list[2].asDictionary()->empty());
    EXPECT_EQ(text(&list[3]), "b");
}

TEST(PropertyList, NestingAndSizeCapsAreInclusive)
{
    // Exactly the allowed number of levels is accepted; the refusal test above covers one more.
    EXPECT_TRUE(PropertyList::dictionaryFromText(nested(PropertyList::kMaxNestingDepth)));

    std::string const small = plist("<dict><key>a</key><string>b</string></dict>");
    // XML allows white space after the root element, so padding with spaces changes the size and
    // nothing else. The padding is the cap less the length of the document, which makes the total
    // exactly the cap, and the last check adds one byte.
    std::string atCap = small + std::string(PropertyList::kMaxInputBytes - small.size(), ' ');
    EXPECT_TRUE(PropertyList::dictionaryFromText(atCap));
    EXPECT_FALSE(PropertyList::dictionaryFromText(atCap + ' '));
}

// Adds file writing to the headless fixture, whose temporary directory holds the files.
class PropertyListFile : public testing_support::HeadlessFixture {
protected:
    std::string write(std::string const& name, std::string const& contents)
    {
        auto path = tempDir() / name;
        // Binary mode keeps the byte count equal to the string's size on each platform. The stream
        // is a temporary, so the file is flushed and closed at the end of this statement, before a
        // test reads it.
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

    // With the root set to the temporary directory, the bare name must resolve to the file just
    // read by its full path.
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
    // The padding alone is as long as the cap, so the file exceeds it by the length of the small
    // document, which would parse if it were shorter.
    EXPECT_FALSE(PropertyList::dictionaryFromFile(
        write("huge.plist", small + std::string(PropertyList::kMaxInputBytes, ' '))));
    // A directory exists but can't be read as a file, and must give no dictionary like the others.
    EXPECT_FALSE(PropertyList::dictionaryFromFile(tempDir().string()));
}
