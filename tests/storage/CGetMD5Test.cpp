/*
 * Checks the MD5 class against reference digests and over a series of calls on one object. The
 * first test hashes each text with a new object, while the second feeds one text in pieces and
 * then reuses the object for other texts. Results are read both as upper-case hex text and as 16
 * raw bytes.
 */
#include "storage/CGetMD5.h"
#include "storage/CSaveDataBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string digestOf(std::string const& text)
{
    CGetMD5 md5;
    md5.Update(reinterpret_cast<unsigned char const*>(text.data()), static_cast<long>(text.size()));
    // 32 hex digits and the closing zero.
    char out[33];
    md5.GetStr(out);
    return out;
}

struct Vector {
    char const* input;
    char const* digest;
};

// The test suite of RFC 1321.
constexpr Vector RfcVectors[] = {
    { "", "D41D8CD98F00B204E9800998ECF8427E" },
    { "a", "0CC175B9C0F1B6A831C399E269772661" },
    { "abc", "900150983CD24FB0D6963F7D28E17F72" },
    { "message digest", "F96B697D7CB7938D525A2F31AAF161D0" },
    { "abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B" },
    { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F" },
    { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
        "57EDF4A22BE3C955AC49DA2E2107B67A" },
};

TEST(CGetMD5, MatchesTheRfcTestSuite)
{
    for (Vector const& v : RfcVectors)
        EXPECT_EQ(digestOf(v.input), v.digest) << '"' << v.input << '"';
}

TEST(CGetMD5, PiecesAddUpToTheWholeAndGetBinStartsAfresh)
{
    std::string const text = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    CGetMD5 md5;
    md5.Update(reinterpret_cast<unsigned char const*>(text.data()), 3);
    // A null pointer, a zero length and a negative length must add nothing, so the digest is still
    // that of 3 + 77 = 80 characters.
    md5.Update(nullptr, 10);
    md5.Update(reinterpret_cast<unsigned char const*>(text.data()), 0);
    md5.Update(reinterpret_cast<unsigned char const*>(text.data()), -5);
    md5.Update(reinterpret_cast<unsigned char const*>(text.data()) + 3, static_cast<long>(text.size()) - 3);
    unsigned char first[16];
    md5.GetBin(first);
    // The outer bytes of 57EDF4...B67A, the last digest in the table above.
    EXPECT_EQ(first[0], 0x57);
    EXPECT_EQ(first[15], 0x7A);

    // GetBin left a fresh digest behind: "abc" alone.
    md5.Update(reinterpret_cast<unsigned char const*>("abc"), 3);
    char out[33];
    md5.GetStr(out);
    EXPECT_STREQ(out, "900150983CD24FB0D6963F7D28E17F72");

    // Whatever GetStr left behind, Init has to give an empty start, so the next digest is that of
    // "a" alone.
    md5.Init();
    md5.Update(reinterpret_cast<unsigned char const*>("a"), 1);
    md5.GetStr(out);
    EXPECT_STREQ(out, "0CC175B9C0F1B6A831C399E269772661");
}

}
