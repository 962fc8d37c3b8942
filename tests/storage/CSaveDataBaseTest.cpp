/*
 * Pins down how the save-data base class scrambles, stores and verifies single values. Each value
 * becomes two entries under hashed names: the scrambled value, and a check made from the plain
 * value. The current index picks the table byte used for scrambling, so the tests set an index,
 * write, then change the index or the store and see whether a read still succeeds. A failed read
 * has to return false and leave the caller's variable as it was.
 */
#include "StorageFixture.h"

#include "storage/CSaveDataBase.h"

#include <array>
#include <climits>
#include <cstring>

namespace {

// Identity table, except that index 200 shares byte 3 with index 3.
class TestStore : public CSaveDataBase {
public:
    TestStore()
    {
        for (int index = 0; index < 256; ++index)
            m_table[index] = static_cast<unsigned char>(index);
        m_table[200] = 3;
        m_store = &engine::UserDefault::shared();
    }
    unsigned char const* GetEncryptDataArray() override { return m_table.data(); }
    void setIndex(int index) { m_encryptIndex = index; }
    // Gives the name under which an entry lies in the store, so that tests can inspect or spoil it
    // directly.
    std::string hashed(std::string const& text)
    {
        std::string out;
        GetMD5String(text, out);
        return out;
    }

private:
    std::array<unsigned char, 256> m_table {};
};

class CSaveDataBaseTest : public StorageFixture {
protected:
    TestStore m_data;
};

TEST_F(CSaveDataBaseTest, HashedNameIsTheFramedUpperCaseDigest)
{
    EXPECT_EQ(m_data.hashed(""), "_D41D8CD98F00B204E9800998ECF8427E_");
    EXPECT_EQ(m_data.hashed("abc"), "_900150983CD24FB0D6963F7D28E17F72_");
}

TEST_F(CSaveDataBaseTest, IntegersRoundTripAndTheStoreHoldsOnlyScrambledValues)
{
    // The table maps 0x5A to itself, so the scramble byte is known: 1 is stored as 0x5A5A5A5B.
    m_data.setIndex(0x5A);
    int const values[] = { 0, -1, 1, 42, INT_MAX, INT_MIN };
    for (int value : values) {
        m_data.WriteDataInt(value, "number");
        // A number that is not among the values, so a read that returns true without filling the
        // output is noticed.
        int read = 12345;
        EXPECT_TRUE(m_data.ReadDataInt(&read, "number")) << value;
        EXPECT_EQ(read, value);
        // Every byte XORed with 0x5A; the check is the hashed decimal text of the plain value.
        EXPECT_EQ(store().getIntegerForKey(m_data.hashed("number").c_str()), static_cast<int>(static_cast<unsigned>(value) ^ 0x5A5A5A5Au));
        EXPECT_EQ(store().getStringForKey(m_data.hashed("numberCheck").c_str()), m_data.hashed(std::to_string(value)));
    }
}

TEST_F(CSaveDataBaseTest, FloatsKeepFourDecimalPlacesTruncatedTowardZero)
{
    struct Case {
        float value;
        float expected;
    };
    // The stored form is the value times 10000 with the fraction cut off. -1.23456 becomes -12345
    // and reads as -1.2345, where rounding would give -1.2346; 0.00004 becomes 0.4 and so 0.
    Case const cases[] = { { 0.00004f, 0.0f }, { 1.5f, 1.5f }, { -1.23456f, -1.2345f }, { 0.0f, 0.0f }, { 123.4567f, 123.4567f } };
    m_data.setIndex(17);
    for (Case const& c : cases) {
        m_data.WriteDataFloat(c.value, "float");
        float read = 99.0f;
        EXPECT_TRUE(m_data.ReadDataFloat(&read, "float")) << c.value;
        EXPECT_FLOAT_EQ(read, c.expected) << c.value;
    }
    // Beyond the 32-bit range the stored form saturates rather than overflowing.
    m_data.WriteDataFloat(1e30f, "float");
    float read = 0;
    EXPECT_TRUE(m_data.ReadDataFloat(&read, "float"));
    // INT_MAX / 10000 is about 214748.36, the largest float an entry can give back.
    EXPECT_FLOAT_EQ(read, static_cast<float>(INT_MAX) / 10000.0f);
}

TEST_F(CSaveDataBaseTest, TextsRoundTripAsScrambledHexPairs)
{
    m_data.setIndex(0x21);
    // The last text holds bytes above 0x7F, which are negative where char is signed; they must
    // still become two hex digits each.
    char const* texts[] = { "", "a", "hello world", "\xE3\x81\x82\xFF" };
    for (char const* text : texts) {
        m_data.WriteDataString(text, "text");
        // The old content must be replaced, not appended to, even when the stored text is empty.
        std::string read = "untouched";
        EXPECT_TRUE(m_data.ReadDataString(read, "text")) << text;
        EXPECT_EQ(read, text);
    }
    m_data.WriteDataString("AB", "text");
    EXPECT_EQ(store().getStringForKey(m_data.hashed("text").c_str()), "6063"); // 0x41 ^ 0x21, 0x42 ^ 0x21
}

TEST_F(CSaveDataBaseTest, OddLengthTextIgnoresItsLastCharacter)
{
    m_data.setIndex(0x21);
    m_data.WriteDataString("AB", "text");
    // The check entry still belongs to "AB". The read passes because the pairs 60 and 63 are
    // decoded and the single F is left out before the check is compared.
    store().setStringForKey(m_data.hashed("text").c_str(), "6063F");
    std::string read;
    EXPECT_TRUE(m_data.ReadDataString(read, "text"));
    EXPECT_EQ(read, "AB");
}

TEST_F(CSaveDataBaseTest, MissingOrAlteredEntriesReadAsFalseAndLeaveTheOutputAlone)
{
    m_data.setIndex(9);
    struct Case {
        char const* name;
        void (*spoil)(TestStore&, engine::UserDefault&);
    };
    // With index 9 the edited value unscrambles to 77 while its check still stands for 5; the
    // edited check is the reverse case. Neither half is accepted without the other.
    Case const cases[] = {
        { "check entry deleted", [](TestStore& d, engine::UserDefault& s) { s.deleteValueForKey(d.hashed("kCheck").c_str()); } },
        { "value entry deleted", [](TestStore& d, engine::UserDefault& s) { s.deleteValueForKey(d.hashed("k").c_str()); } },
        { "value edited", [](TestStore& d, engine::UserDefault& s) { s.setIntegerForKey(d.hashed("k").c_str(), 77 ^ 0x09090909); } },
        { "check edited", [](TestStore& d, engine::UserDefault& s) { s.setStringForKey(d.hashed("kCheck").c_str(), d.hashed("77")); } },
    };
    for (Case const& c : cases) {
        // Written afresh for each case, so the damage of one case does not carry over to the next.
        m_data.WriteDataInt(5, "k");
        m_data.WriteDataString("five", "t");
        c.spoil(m_data, store());
        int value = -3;
        EXPECT_FALSE(m_data.ReadDataInt(&value, "k")) << c.name;
        EXPECT_EQ(value, -3) << c.name;
    }

    int value = -3;
    EXPECT_FALSE(m_data.ReadDataInt(&value, "never written"));
    EXPECT_EQ(value, -3);
    std::string text = "kept";
    EXPECT_FALSE(m_data.ReadDataString(text, "never written"));
    store().deleteValueForKey(m_data.hashed("tCheck").c_str());
    EXPECT_FALSE(m_data.ReadDataString(text, "t"));
    store().setStringForKey(m_data.hashed("t").c_str(), "zz");
    EXPECT_FALSE(m_data.ReadDataString(text, "t"));
    EXPECT_EQ(text, "kept");
}

TEST_F(CSaveDataBaseTest, OnlyEntriesWrittenWithTheCurrentByteRead)
{
    m_data.setIndex(3);
    m_data.WriteDataInt(1234, "old");
    m_data.WriteDataFloat(2.5f, "oldFloat");
    m_data.WriteDataString("old text", "oldText");

    m_data.setIndex(4);
    m_data.WriteDataInt(5, "new");
    int value = 0;
    float number = 0;
    std::string text;
    // The old value was XORed with 3 in each byte and is now XORed with 4. It comes out as 1234 ^
    // 0x07070707, whose hash does not match the check.
    EXPECT_FALSE(m_data.ReadDataInt(&value, "old"));
    EXPECT_FALSE(m_data.ReadDataFloat(&number, "oldFloat"));
    EXPECT_FALSE(m_data.ReadDataString(text, "oldText"));
    EXPECT_TRUE(m_data.ReadDataInt(&value, "new"));

    // Index 200 holds the same byte as index 3.
    m_data.setIndex(200);
    // The byte decides, not the index: an entry reads under any index that leads to the same byte.
    EXPECT_TRUE(m_data.ReadDataInt(&value, "old"));
    EXPECT_EQ(value, 1234);
    EXPECT_TRUE(m_data.ReadDataString(text, "oldText"));
    EXPECT_EQ(text, "old text");
}

TEST_F(CSaveDataBaseTest, IndexOutsideTheTableUsesItsLowByte)
{
    m_data.setIndex(7);
    m_data.WriteDataInt(88, "k");
    // Each of these has the low byte 7. The last is negative as an int, and a signed remainder by
    // 256 would give -249, outside the table, where taking the low byte gives 7.
    int const indexes[] = { 7 + 256, 7 + 256 * 1000, static_cast<int>(0x80000007u) };
    for (int index : indexes) {
        m_data.setIndex(index);
        int value = 0;
        EXPECT_TRUE(m_data.ReadDataInt(&value, "k")) << index;
        EXPECT_EQ(value, 88);
    }
    m_data.setIndex(-1); // low byte 255
    int value = 0;
    // Byte 255 is inside the table but differs from byte 7, so the read fails in the ordinary way.
    EXPECT_FALSE(m_data.ReadDataInt(&value, "k"));
}

TEST_F(CSaveDataBaseTest, EncryptDataIsItsOwnInverse)
{
    m_data.setIndex(0xA5);
    unsigned char buffer[] = { 0x00, 0x5A, 0xFF, 0xA5 };
    unsigned char const original[] = { 0x00, 0x5A, 0xFF, 0xA5 };
    m_data.EncryptData(buffer, 4);
    // Each byte is XORed with 0xA5: 0x00 gives 0xA5, 0x5A gives 0xFF, 0xFF gives 0x5A and 0xA5
    // gives 0x00. A second pass with the same byte restores the original.
    unsigned char const scrambled[] = { 0xA5, 0xFF, 0x5A, 0x00 };
    EXPECT_EQ(std::memcmp(buffer, scrambled, 4), 0);
    // Lengths of zero and below must leave the buffer alone.
    m_data.EncryptData(buffer, 0);
    m_data.EncryptData(buffer, -2);
    EXPECT_EQ(std::memcmp(buffer, scrambled, 4), 0);
    m_data.EncryptData(buffer, 4);
    EXPECT_EQ(std::memcmp(buffer, original, 4), 0);
}

TEST(CSaveDataBasePath, PathFindFileNamePointsBehindTheLastSlash)
{
    struct Case {
        char const* path;
        char const* expected; // null: no slash
    };
    // A path that ends in a slash gives an empty name, while a path without a slash gives null;
    // callers have to tell the two apart.
    Case const cases[] = {
        { "/data/files/save.xml", "save.xml" },
        { "dir/file", "file" },
        { "/dir/", "" },
        { "file.xml", nullptr },
        { "", nullptr },
    };
    for (Case const& c : cases) {
        char const* found = CSaveDataBase::PathFindFileName(c.path);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.path;
        EXPECT_STREQ(found, c.expected);
        // Both ends must meet at the same address. The result is no copy, so it is valid only as
        // long as the path is.
        EXPECT_EQ(found + std::strlen(found), c.path + std::strlen(c.path)) << "points into the path itself";
    }
}

}
