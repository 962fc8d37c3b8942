/*
 * Stores each value as two entries under hashed names: the scrambled value, and a hash of its
 * plain form under the key's check name. Reading unscrambles the first, hashes the result and
 * accepts it only if it equals the second. Floats travel through the integer path, while strings
 * have their own hexadecimal form. m_store must be set before any read, write or delete, and an
 * entry reads back only with the scramble byte it was written with.
 */
#include "storage/CSaveDataBase.h"

#include "storage/CGetMD5.h"

#include "engine/services/UserDefault.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The four bytes of `value`, each XORed with `byte`; the same call undoes it.
int scramble(int value, unsigned char byte)
{
    // The multiplication repeats the byte four times: 0x31 gives 0x31313131, which turns 5 into
    // 0x31313134.
    uint32_t mask = byte * 0x01010101u;
    return static_cast<int>(static_cast<uint32_t>(value) ^ mask);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The float form keeps four decimal places; values beyond the 32-bit range saturate instead of
// overflowing the conversion.
int fixedPoint(float value)
{
    float scaled = value * 10000.0f;
    // NaN would pass both range tests below, and converting it to int is undefined.
    if (std::isnan(scaled))
        return 0;
    // The bound is 2 to the power 31, which a float holds exactly; the largest int, one less, has
    // no exact float form.
    if (scaled >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (scaled <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}

}

CSaveDataBase::CSaveDataBase() = default;

CSaveDataBase::~CSaveDataBase() = default;

unsigned char CSaveDataBase::EncryptByte()
{
    // Fetched on first use, because a virtual call in the base constructor would not reach the
    // derived class.
    if (!m_encryptDataArray)
        m_encryptDataArray = GetEncryptDataArray();
    if (!m_encryptDataArray)
        return 0;
    return m_encryptDataArray[static_cast<unsigned>(m_encryptIndex) & 0xFFu];
}

void CSaveDataBase::GetMD5String(std::string const& in, std::string& out)
{
    out = "_" + CGetMD5::HexDigest(in.data(), in.size()) + "_";
}

std::string CSaveDataBase::HashedName(std::string const& text)
{
    std::string name;
    GetMD5String(text, name);
    return name;
}

std::string CSaveDataBase::CheckKey(char const* key)
{
    // No key may equal another key plus "Check", or a value and a check would share one entry.
    return HashedName(std::string(key) + "Check");
}

void CSaveDataBase::WriteDataInt(int value, char const* key)
{
    m_store->setIntegerForKey(HashedName(key).c_str(), scramble(value, EncryptByte()));
    char decimal[128];
    std::snprintf(decimal, sizeof decimal, "%d", value);
    m_store->setStringForKey(CheckKey(key).c_str(), HashedName(decimal));
}

bool CSaveDataBase::ReadDataInt(int* out, char const* key)
{
    // A missing entry is unscrambled from 0 into some number, but its check reads as an empty
    // text, which never equals a 34-character hashed name.
    int value = scramble(m_store->getIntegerForKey(HashedName(key).c_str(), 0), EncryptByte());
    char decimal[128];
    std::snprintf(decimal, sizeof decimal, "%d", value);
    if (HashedName(decimal) != m_store->getStringForKey(CheckKey(key).c_str(), ""))
        return false;
    *out = value;
    return true;
}

void CSaveDataBase::WriteDataFloat(float value, char const* key)
{
    WriteDataInt(fixedPoint(value), key);
}

bool CSaveDataBase::ReadDataFloat(float* out, char const* key)
{
    int fixed = 0;
    if (!ReadDataInt(&fixed, key))
        return false;
    *out = static_cast<float>(fixed) / 10000.0f;
    return true;
}

void CSaveDataBase::WriteDataString(char const* value, char const* key)
{
    unsigned char byte = EncryptByte();
    std::string plain = value ? value : "";
    std::string scrambled(2 * plain.size(), '\0');
    for (size_t index = 0; index < plain.size(); ++index) {
        char pair[3];
        // Hexadecimal keeps the stored text printable: 'A' (0x41) with byte 0x31 becomes "70". The
        // unsigned cast stops a negative char from widening to more than two digits.
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(plain[index]) ^ byte);
        scrambled[2 * index] = pair[0];
        scrambled[2 * index + 1] = pair[1];
    }
    m_store->setStringForKey(HashedName(key).c_str(), scrambled);
    m_store->setStringForKey(CheckKey(key).c_str(), HashedName(plain));
}

bool CSaveDataBase::ReadDataString(std::string& out, char const* key)
{
    unsigned char byte = EncryptByte();
    std::string scrambled = m_store->getStringForKey(HashedName(key).c_str(), "");
    // A trailing odd character is not part of any pair and is ignored.
    std::string plain;
    for (size_t index = 0; index + 1 < scrambled.size(); index += 2) {
        int high = hexDigit(scrambled[index]);
        int low = hexDigit(scrambled[index + 1]);
        if (high < 0 || low < 0)
            return false;
        char decoded = static_cast<char>((high << 4 | low) ^ byte);
        // A zero byte ends the text, as it does for the C string that was written.
        if (decoded == '\0')
            break;
        plain += decoded;
    }
    if (HashedName(plain) != m_store->getStringForKey(CheckKey(key).c_str(), ""))
        return false;
    out = plain;
    return true;
}

bool CSaveDataBase::DeleteData(char const* key)
{
    std::string check = CheckKey(key);
    // Looked up before the removal; SaveData of the settings relies on this result to find the end
    // of its old item entries.
    bool present = !m_store->getStringForKey(check.c_str(), "").empty();
    m_store->deleteValueForKey(HashedName(key).c_str());
    m_store->deleteValueForKey(check.c_str());
    return present;
}

void CSaveDataBase::EncryptData(unsigned char* buf, int len)
{
    if (!buf || len <= 0)
        return;
    unsigned char byte = EncryptByte();
    for (int index = 0; index < len; ++index)
        buf[index] ^= byte;
}

char const* CSaveDataBase::PathFindFileName(char const* path)
{
    if (!path)
        return nullptr;
    // The result points into the given path and lives no longer than it; "a/b.txt" gives "b.txt",
    // and "a/" gives an empty name.
    char const* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : nullptr;
}
