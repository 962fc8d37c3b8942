#include "support/HeadlessFixture.h"

#include "engine/services/FileUtils.h"
#include "engine/services/PropertyList.h"

#include <fstream>
#include <string>

using namespace engine;

namespace {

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
    if (!value)
        return "<absent>";
    return value->asString().value_or("<not text>");
}

PlistValue::Array const& arrayAt(PlistValue::Dictionary const& dictionary, std::string const& key)
{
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
    if (!value)
        ADD_FAILURE() << "no key " << key;
    return value ? *value : absent;
}

// A top dictionary holding `containers - 1` arrays inside one another.
std::string nested(int containers)
{
    std::string body = "<dict><key>deep</key>";
    for (int level = 1; level < containers; ++level)
        body += "<array>";
    for (int level = 1; level < containers; ++level)
        body += "</array>";
    return plist(body + "</dict>");
}

}

TEST(PropertyList, AdSettingsShapeReadsNetworksSwitchesAndPopupWeights)
{
    auto dictionary = PropertyList::dictionaryFromText(kAdSettings);
    ASSERT_TRUE(dictionary);
    auto const& networks = arrayAt(*dictionary, "root");
    ASSERT_EQ(networks.size(), 3u);
    EXPECT_EQ(text(networks[0].find("enable")), "false");
    EXPECT_EQ(text(networks[0].find("func")), "<absent>");
    EXPECT_EQ(text(networks[1].find("index")), "1");
    EXPECT_EQ(text(networks[1].find("rate")), "2");
    EXPECT_EQ(text(networks[1].find("func")), "performEventAdMob");
    EXPECT_EQ(text(networks[2].find("index")), "2");
    EXPECT_EQ(text(networks[2].find("func")), "performEventOther");

    PlistValue top { *dictionary };
    EXPECT_EQ(text(top.find("enablePopupAd")), "true");
    EXPECT_EQ(text(top.find("timeAdRefreshTime")), "45");
    EXPECT_EQ(text(top.find("enableRotateAdRandom")), "0");
    EXPECT_EQ(text(top.find("resumePopupAdRate")), "30");
    auto const& popups = arrayAt(*dictionary, "popupAd");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(text(popups[0].find("type")), "1");
    EXPECT_EQ(text(popups[0].find("rate")), "3");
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

    EXPECT_EQ(std::get<std::string>(at(top, "string").value), "  a <b> \xE2\x98\xBA <raw>");
    EXPECT_EQ(std::get<std::string>(at(top, "empty").value), "");
    EXPECT_EQ(std::get<int64_t>(at(top, "integer").value), INT64_MIN);
    EXPECT_EQ(std::get<int64_t>(at(top, "plus").value), 12);
    EXPECT_EQ(std::get<double>(at(top, "real").value), -2500.0);
    EXPECT_EQ(std::get<bool>(at(top, "yes").value), true);
    EXPECT_EQ(std::get<bool>(at(top, "no").value), false);
    auto const& data = std::get<PlistValue::Data>(at(top, "data").value).bytes;
    EXPECT_EQ(std::string(data.begin(), data.end()), "Hello");
    auto const& unpadded = std::get<PlistValue::Data>(at(top, "unpadded").value).bytes;
    EXPECT_EQ(std::string(unpadded.begin(), unpadded.end()), "Hi");
    EXPECT_EQ(std::get<PlistValue::Date>(at(top, "date").value).iso8601, "2013-04-01T09:30:00Z");

    auto const& grid = arrayAt(*dictionary, "grid");
    ASSERT_EQ(grid.size(), 2u);
    ASSERT_TRUE(grid[0].isArray());
    ASSERT_EQ(grid[0].asArray()->size(), 2u);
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
    for (auto const& c : cases)
        EXPECT_EQ(c.value.asString(), c.expected) << c.value.value.index();

    PlistValue notADictionary { std::string("x") };
    EXPECT_EQ(notADictionary.find("x"), nullptr);
}

TEST(PropertyList, MalformedInputGivesNoDictionary)
{
    struct Case {
        char const* name;
        std::string text;
    };
    Case const cases[] = {
        { "empty", "" },
        { "not XML", "this is not a property list" },
        { "unclosed", plist("<dict><key>a</key><string>b</string>") },
        { "mismatched tags", plist("<dict><key>a</key><string>b</integer></dict>") },
        { "wrong root element", "<dict><key>a</key><string>b</string></dict>" },
        { "array at the top", plist("<array><string>a</string></array>") },
        { "two top values", plist("<dict/><dict/>") },
        { "empty plist", plist("") },
        { "stray text in plist", plist("words<dict/>") },
        { "key without value", plist("<dict><key>a</key></dict>") },
        { "two keys in a row", plist("<dict><key>a</key><key>b</key><string>c</string></dict>") },
        { "value without key", plist("<dict><string>c</string></dict>") },
        { "stray text in dict", plist("<dict>oops<key>a</key><string>c</string></dict>") },
        { "key holding an element", plist("<dict><key><string>a</string></key><string>c</string></dict>") },
        { "string holding an element", plist("<dict><key>a</key><string>x<b/></string></dict>") },
        { "unknown element", plist("<dict><key>a</key><float>1</float></dict>") },
        { "integer with letters", plist("<dict><key>a</key><integer>12abc</integer></dict>") },
        { "empty integer", plist("<dict><key>a</key><integer/></dict>") },
        { "integer overflow", plist("<dict><key>a</key><integer>9223372036854775808</integer></dict>") },
        { "real that is text", plist("<dict><key>a</key><real>fast</real></dict>") },
        { "true with content", plist("<dict><key>a</key><true>no</true></dict>") },
        { "base64 with a bad digit", plist("<dict><key>a</key><data>SGVs*G8=</data></dict>") },
        { "base64 digit after padding", plist("<dict><key>a</key><data>SG=Vs</data></dict>") },
        { "base64 of odd length", plist("<dict><key>a</key><data>SGVsb</data></dict>") },
        { "date in another form", plist("<dict><key>a</key><date>01/04/2013</date></dict>") },
        { "bad value deep inside", plist("<dict><key>a</key><array><dict><key>b</key></dict></array></dict>") },
        { "nesting one past the cap", nested(PropertyList::kMaxNestingDepth + 1) },
        { "nesting far past every cap", nested(100000) },
    };
    for (auto const& c : cases)
        EXPECT_FALSE(PropertyList::dictionaryFromText(c.text)) << c.name;
}

TEST(PropertyList, NestingAndSizeCapsAreInclusive)
{
    EXPECT_TRUE(PropertyList::dictionaryFromText(nested(PropertyList::kMaxNestingDepth)));

    std::string const small = plist("<dict><key>a</key><string>b</string></dict>");
    std::string atCap = small + std::string(PropertyList::kMaxInputBytes - small.size(), ' ');
    EXPECT_TRUE(PropertyList::dictionaryFromText(atCap));
    EXPECT_FALSE(PropertyList::dictionaryFromText(atCap + ' '));
}

class PropertyListFile : public testing_support::HeadlessFixture {
protected:
    std::string write(std::string const& name, std::string const& contents)
    {
        auto path = tempDir() / name;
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
    EXPECT_FALSE(PropertyList::dictionaryFromFile(tempDir().string()));
}
