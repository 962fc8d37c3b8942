// The XML and property-list files of tests/engine/data/xml, each with what expat and plistlib made of
// it and what our readers must make of it (tests/engine/data/xml/make_table.py wrote the table). Both
// builds' parsers run on every file.

#include "engine/services/PropertyList.h"
#include "engine/services/XmlTree.h"
#include "support/DamagedCopy.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace xml = engine::xml;
using engine::PlistValue;
using engine::PropertyList;

namespace {

std::filesystem::path const kTable = std::filesystem::path(ENGINE_TEST_DATA_DIR) / "xml";

struct Row {
    std::string file;
    std::string expat;
    std::string plistlib;
    std::string tree;
    std::string reader;
    std::string why;
};

std::vector<Row> rows()
{
    std::vector<Row> table;
    std::ifstream in(kTable / "expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        fields.resize(6);
        table.push_back({ fields[0], fields[1], fields[2], fields[3], fields[4], fields[5] });
    }
    return table;
}

std::string contents(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::string said(bool accepted)
{
    return accepted ? "accept" : "refuse";
}

std::optional<PlistValue::Dictionary> read(std::optional<xml::Node> const& document)
{
    return document ? PropertyList::dictionaryFromDocument(*document) : std::nullopt;
}

// Expat's answer, and whether the document declares an entity (which we refuse and expat reads).
struct ExpatAnswer {
    bool accepted { false };
    bool declaresEntity { false };
};
ExpatAnswer expat(std::string const& bytes)
{
    ExpatAnswer answer;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &answer);
    XML_SetEntityDeclHandler(parser,
        [](void* data, XML_Char const*, int, XML_Char const*, int, XML_Char const*, XML_Char const*, XML_Char const*,
            XML_Char const*) { static_cast<ExpatAnswer*>(data)->declaresEntity = true; });
    answer.accepted = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return answer;
}

std::string text(PlistValue::Dictionary const& dictionary, char const* key)
{
    auto found = dictionary.find(key);
    return found == dictionary.end() ? "<absent>" : found->second.asString().value_or("<not text>");
}

}

TEST(XmlReferenceTable, BothParsersAndTheReaderGiveTheTablesAnswers)
{
    std::vector<Row> const table = rows();
    ASSERT_FALSE(table.empty());
    for (Row const& row : table) {
        SCOPED_TRACE(row.file);
        std::string const bytes = contents(kTable / row.file);
        auto const native = xml::tinyxml2Backend::parseDocument(bytes);
        auto const web = xml::rapidxmlBackend::parseDocument(bytes);
        EXPECT_EQ(said(native.has_value()), row.tree);
        EXPECT_EQ(said(web.has_value()), row.tree);
        EXPECT_TRUE(native == web);
        auto const nativeList = read(native);
        auto const webList = read(web);
        EXPECT_EQ(said(nativeList.has_value()), row.reader);
        EXPECT_TRUE(nativeList == webList);
        // Where ours differs from the reference, the table says why.
        if (row.tree != row.expat || row.reader != row.plistlib) {
            EXPECT_FALSE(row.why.empty());
        }
    }
}

TEST(XmlReferenceTable, ValuesReadAsTheReferenceReadsThem)
{
    struct Case {
        char const* file;
        char const* value;
    };
    Case const cases[] = {
        // A processing instruction is no text; an undeclared entity that an external subset may
        // declare is passed over.
        { "pi-in-value.plist", "ab" },
        { "undeclared-entity-external-dtd.plist", "x" },
        { "parameter-entity-unread.plist", "x" },
        { "predefined-entities.plist", "&<>\"'AB" },
        { "carriage-returns.plist", "x\ny\nz" },
        { "reference-to-last.plist", "\xF4\x8F\xBF\xBF" },
        { "cdata.plist", "<&>" },
        { "integer-exponent.plist", "1e3" },
        { "integer-plus.plist", "+5" },
        { "element-in-string.plist", "" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.file);
        std::string const bytes = contents(kTable / c.file);
        for (auto const& document : { xml::tinyxml2Backend::parseDocument(bytes), xml::rapidxmlBackend::parseDocument(bytes) }) {
            auto const dictionary = read(document);
            ASSERT_TRUE(dictionary);
            EXPECT_EQ(text(*dictionary, "a"), c.value);
        }
    }
}

TEST(XmlReferenceTable, TheWellFormednessCheckAgreesWithExpatOnDamagedCopiesOfTheTable)
{
    // Deterministic damage in plain ASCII (names outside ASCII follow the newer edition of XML,
    // expat the older), with the tokens of markup and declarations put in.
    char const* const tokens[] = { "<", ">", "/>", "</", "&", ";", "&#", "&#x", "\"", "'", "<!--", "-->", "<![CDATA[",
        "]]>", "<?", "?>", "<!", "\r", " ", "=", "<a>", "</a>", "<!DOCTYPE a [", "]>", "<!ELEMENT a ANY>",
        "<!ATTLIST a b CDATA #IMPLIED>", "%pe;", "&fn;", "SYSTEM \"x\"", "PUBLIC \"p\"", "(", ")", "|", ",", "*",
        "#PCDATA", "standalone=\"yes\"", "\xC3\xA9", "\xE2\x80" };
    std::vector<std::string> seeds;
    for (Row const& row : rows()) {
        if (row.expat == row.tree)
            seeds.push_back(contents(kTable / row.file));
    }
    std::mt19937 random(23);
    int disagreements = 0;
    for (int round = 0; round < 60000 && disagreements < 10; ++round) {
        std::string bytes = seeds[random() % seeds.size()];
        testing_support::damage(bytes, random, tokens, 128);
        ExpatAnswer const reference = expat(bytes);
        bool const ours = xml::wellFormedText(bytes, xml::Characters::Xml).has_value();
        // Where we refuse on purpose: declared entities, other encodings, and an empty version
        // (which expat lets pass, though the grammar wants one).
        bool const meant = reference.accepted && !ours
            && (reference.declaresEntity || bytes.find("encoding") != std::string::npos
                || bytes.find("version=\"\"") != std::string::npos || bytes.find("version=''") != std::string::npos);
        if (reference.accepted != ours && !meant) {
            ++disagreements;
            ADD_FAILURE() << "expat " << reference.accepted << ", ours " << ours << ": " << bytes;
        }
    }
}
