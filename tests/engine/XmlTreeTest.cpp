// The browser build reads XML with rapidxml, the native one with tinyxml2; both must read the same
// tree from the same bytes, and refuse the same files.

#include "engine/services/XmlTree.h"
#include "support/DamagedCopy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace xml = engine::xml;

namespace {

// The bytes with what does not print written as \xNN, for messages.
std::string visible(std::string_view bytes)
{
    std::string out;
    for (char c : bytes) {
        // A plain char may be signed: 0xC3 would widen to a negative int and print as FFFFFFC3
        // instead of C3.
        auto const u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out += escaped;
        }
    }
    return out;
}

// Writes the node and, by recursion, everything below it, so that two trees can be compared as
// strings and a failure shows both. Children stand in braces with a comma after each: a document
// with only the text x would give doc{text[x],}. Attributes come in the order the node holds them,
// so a different order counts as a difference.
std::string dump(xml::Node const& node)
{
    std::ostringstream out;
    switch (node.kind) {
    case xml::Node::Kind::Document:
        out << "doc";
        break;
    case xml::Node::Kind::Element:
        out << "<" << node.name;
        for (auto const& [name, value] : node.attributes)
            out << " " << name << "=[" << visible(value) << "]";
        out << ">";
        break;
    case xml::Node::Kind::Text:
        out << "text[" << visible(node.text) << "]";
        break;
    // Prints only as a word, so such nodes are compared by their place in the tree.
    case xml::Node::Kind::Other:
        out << "other";
        break;
    }
    if (!node.children.empty()) {
        out << "{";
        for (auto const& child : node.children)
            out << dump(child) << ",";
        out << "}";
    }
    return out.str();
}

// A refusal gets a text that no tree gives, so one parser refusing what the other reads counts as
// a disagreement.
std::string dump(std::optional<xml::Node> const& document)
{
    return document ? dump(*document) : "refused";
}

// Both parsers' readings of the bytes under both character rules, as text; equal when they agree.
std::pair<std::string, std::string> readings(std::string const& bytes)
{
    std::pair<std::string, std::string> both;
    // A document with a raw \x01 is refused under Xml and read under Any, so a difference in how
    // the parsers read it would show only in the second round.
    for (auto characters : { xml::Characters::Xml, xml::Characters::Any }) {
        both.first += dump(xml::tinyxml2Backend::parseDocument(bytes, characters)) + "\n";
        both.second += dump(xml::rapidxmlBackend::parseDocument(bytes, characters)) + "\n";
    }
    return both;
}

// Gives the bytes of each file in one corpus folder. The sort is needed because directory_iterator
// has no fixed order: the mutation test draws from one random stream for all seeds, so another
// order would damage each seed differently. A folder that cannot be opened throws.
std::vector<std::string> corpus(char const* name)
{
    std::vector<std::string> files;
    for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(ESCAPE_FUZZ_CORPUS) / name)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Names run a0, a1, a2 and so on and never repeat, so a refusal comes from their number and not
// from a duplicate.
std::string attributes(size_t count)
{
    std::string text = "<e";
    for (size_t index = 0; index < count; ++index)
        text += " a" + std::to_string(index) + "=\"\"";
    return text + "/>";
}

// With 2 and true there are two open elements and an empty one inside them. The empty one needs no
// end tag, so it lies a level deeper without one more element being left open.
std::string nested(int open, bool emptyInnermost)
{
    std::string text;
    for (int level = 0; level < open; ++level)
        text += "<a>";
    if (emptyInnermost)
        text += "<a/>";
    for (int level = 0; level < open; ++level)
        text += "</a>";
    return text;
}

}

TEST(XmlTree, BothParsersReadTheSameTreeFromTheSameBytes)
{
    // The two documents with a NUL are built with their length, 10 and 12 bytes, since a string
    // made from a bare literal would end at the NUL. Only agreement is asked for, so a document
    // fits here whether it is read or refused.
    std::vector<std::string> const documents = {
        // What the store writes, and stores of earlier builds.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserDefault crc32=\"0123ABCD\">\n    <entry key=\"a\">1</entry>\n"
        "    <entry key=\"k&#13;\">x&#13;y</entry>\n    <entry key=\"e\"/>\n    <entry key=\"s\">&#32;&#9;</entry>\n</UserDefault>\n",
        "<UserDefault><entry key=\"a\">\t\n </entry><entry key=\"b\">  x  </entry><entry key=\"c\">\f</entry></UserDefault>",
        "<UserDefault><entry key=\"a\">\v<!--c-->x</entry><entry key=\"b\"><!--c-->x</entry></UserDefault>",
        // Line ends, raw and as references, in texts, attributes and CDATA.
        "<e a=\"1\r\n2\r3\n\r4\">a\r\nb\rc\n\rd\r\r\ne&#13;&#10;<![CDATA[x\r\ny]]></e>",
        // Entities and character references, good and bad.
        "<e a=\"&lt;&amp;&gt;&quot;&apos;\">&lt;&foo;&amp&#65;&#x41;&#X41;&#x;&#;&#12a;&#65 x;&#1114111;&#1114112;&#0;&#xD800;"
        "&#x100000041;&#-1;&#+65;x&#</e>",
        "<e>&#99999999999;&#x0041;&#0065;&LT;&amp;amp;</e>",
        // CDATA, comments and white space around them.
        "<e> <![CDATA[ <raw> ]]> <!-- c --> t <x/> </e>",
        // Declarations, doctypes and text around the top element.
        "<?xml version=\"1.0\"?><?other?>\n<!DOCTYPE plist PUBLIC \"-//x//y\" \"z\">\n<plist/>",
        "<!--first--><?xml version=\"1.0\"?><e/>",
        "<e><?pi?></e>",
        "words<e/>",
        "<e/>words",
        "<e/><f/>",
        "<e/></f>",
        "<e/></f><g/>",
        "<e/></f>junk",
        "<e/></f x=\"1\">",
        "<e/></ f>",
        "<?xml veversion=\"1.v\" encoding=\"UTF-8\"?>\n<U><entry kef=\"a\">12</entry><ery key=\"c\"/></U>",
        "",
        " \n ",
        "<!--only a comment-->",
        // Broken markup.
        "<e>",
        "<e></f>",
        "<e a=1/>",
        "<e a=\"1\" a=\"2\"/>",
        "<e a=\"1\"b=\"2\"/>",
        "<1e/>",
        "<e!x/>",
        "<e\n/>",
        "<e>text",
        "<e><![CDATA[open</e>",
        "<e><!--open</e>",
        "<e x=\"a>b\"/>",
        "<e x='a\"b'/>",
        std::string("<e>a\0b</e>", 10),
        std::string("<e/>\0garbage", 12),
        "\xEF\xBB\xBF<e/>",
        // Attributes around the cap.
        attributes(xml::kMaxAttributesPerElement),
        attributes(xml::kMaxAttributesPerElement + 1),
        // Nesting around the cap.
        nested(xml::kMaxOpenElementDepth, false),
        nested(xml::kMaxOpenElementDepth, true),
        nested(xml::kMaxOpenElementDepth + 1, false),
        nested(xml::kMaxOpenElementDepth + 1, true),
        nested(100000, false),
    };
    for (auto const& document : documents) {
        auto [native, web] = readings(document);
        // The message is cut to 200 bytes because the deepest document, 100000 levels of seven
        // bytes each, is 700000 bytes long.
        EXPECT_EQ(native, web) << "document: " << visible(document.substr(0, 200));
    }
}

TEST(XmlTree, BothParsersAgreeOnTheFuzzCorporaAndTheirMutations)
{
    // Deterministic damage of every seed: bytes changed, dropped, doubled, and XML tokens put in.
    char const* const tokens[] = { "<", ">", "/>", "</", "&", ";", "&#", "&#x", "\"", "'", "<!--", "-->", "<![CDATA[",
        "]]>", "<?", "?>", "<!", "\r", "\f", " ", "=", "<a>", "</a>", "<entry key=\"", "</entry>" };
    // One generator with a fixed seed serves every corpus file in turn, so a failing input comes
    // up again in the next run as long as the corpora stay the same.
    std::mt19937 random(17);
    // Counted over both corpora: at ten, the inner loop ends at once for every seed left.
    int disagreements = 0;
    for (char const* name : { "userdefault", "plist" }) {
        for (std::string const& seed : corpus(name)) {
            for (int round = 0; round < 3000 && disagreements < 10; ++round) {
                std::string bytes = seed;
                testing_support::damage(bytes, random, tokens, 256);
                // Round 0 reads the seed as it is, so each corpus file is also compared undamaged.
                auto [native, web] = round == 0 ? readings(seed) : readings(bytes);
                if (native != web) {
                    ++disagreements;
                    ADD_FAILURE() << "input: " << visible(round == 0 ? seed : bytes) << "\nnative: " << native << "\nweb: " << web;
                }
            }
        }
    }
}

TEST(XmlTree, CharactersAreDecodedByOneRule)
{
    struct Case {
        char const* raw;
        xml::Entities entities;
        std::string decoded;
    };
    // Raw line ends become \n in both modes, and a \n\r pair counts as one. A line end written as
    // a reference is kept, so &#13; gives \r. The value x100000041 cut to 32 bits would be 0x41,
    // an A, and 1114112 is one past the last code point, 0x10FFFF.
    Case const cases[] = {
        { "a\r\nb\rc\n\rd", xml::Entities::Keep, "a\nb\nc\nd" },
        { "&lt;&#65;", xml::Entities::Keep, "&lt;&#65;" },
        { "&lt;&gt;&amp;&quot;&apos;", xml::Entities::Translate, "<>&\"'" },
        { "&#13;&#x263A;&#x1F600;", xml::Entities::Translate, "\r\xE2\x98\xBA\xF0\x9F\x98\x80" },
        // What names no character stays as written, so no value holds a NUL or depends on overflow.
        { "&#0;&#;&#x;&#X41;&#1114112;&#x100000041;&#12a;&#65&foo;&amp", xml::Entities::Translate,
            "&#0;&#;&#x;&#X41;&#1114112;&#x100000041;&#12a;&#65&foo;&amp" },
        { "&lt;&foo;", xml::Entities::Translate, "<&foo;" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(xml::decodeCharacters(c.raw, c.entities), c.decoded) << c.raw;
}

TEST(XmlTree, TheStoreMayHoldAnyCharacterButItsMarkupIsXml)
{
    struct Case {
        std::string document;
        bool xml;
        bool any;
    };
    // The row with the raw NUL gives its length, 51, to carry it. NUL is refused under both rules,
    // raw and as a reference. A form feed may stand in a value under Any, but not as the white
    // space between a name and its attribute.
    Case const cases[] = {
        { "<UserDefault><entry key=\"\x01\">\v\f&#11;&#1;</entry></UserDefault>", false, true },
        { "<UserDefault><entry key=\"a\">\xFF\xFE</entry></UserDefault>", false, true },
        { std::string("<UserDefault><entry key=\"a\">\0</entry></UserDefault>", 51), false, false },
        { "<UserDefault><entry key=\"a\">&#0;</entry></UserDefault>", false, false },
        { "<UserDefault><entry key=\"a\">a & b</entry></UserDefault>", false, false },
        { "<UserDefault><entry\fkey=\"a\"/></UserDefault>", false, false },
        { "<UserDefault/><UserDefault/>", false, false },
        { "<UserDefault><entry key=\"a\">&#x263A;</entry></UserDefault>", true, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(visible(c.document));
        EXPECT_EQ(xml::parseDocument(c.document, xml::Characters::Xml).has_value(), c.xml);
        EXPECT_EQ(xml::parseDocument(c.document, xml::Characters::Any).has_value(), c.any);
    }
    auto const store = xml::parseDocument(cases[0].document, xml::Characters::Any);
    ASSERT_TRUE(store);
    xml::Node const& entry = store->children.at(0).children.at(0);
    EXPECT_EQ(*entry.attribute("key"), "\x01");
    // The two raw characters come first, then &#11; as \v and &#1; as \x01.
    EXPECT_EQ(entry.children.at(0).text, "\v\f\v\x01");
}

TEST(XmlTree, TheNestingAndAttributeCapsAreInclusive)
{
    // The comparison of the parsers asks only that they agree; this fixes what parseDocument
    // answers at each cap and one past it. The depth cap counts elements left open, so an empty
    // one inside the deepest level still passes.
    EXPECT_TRUE(xml::parseDocument(attributes(xml::kMaxAttributesPerElement)));
    EXPECT_FALSE(xml::parseDocument(attributes(xml::kMaxAttributesPerElement + 1)));
    EXPECT_TRUE(xml::parseDocument(nested(xml::kMaxOpenElementDepth, true)));
    EXPECT_FALSE(xml::parseDocument(nested(xml::kMaxOpenElementDepth + 1, false)));
}
