#pragma once

#include <string>

namespace engine {
class UserDefault;
}

// Keeps named values in the user-default store in a form that a reader of the store can neither
// understand nor edit unnoticed: keys are hashed, values are XORed with one byte of a scramble
// table, and every value has a check entry built from its plain form. A value whose check does
// not match reads as absent.
class CSaveDataBase {
public:
    CSaveDataBase();
    virtual ~CSaveDataBase();

    // The 256-byte scramble table; part of the stored format, so it never changes.
    virtual unsigned char const* GetEncryptDataArray() = 0;

    void WriteDataInt(int value, char const* key);
    // True and `out` set when the value passes its check; false and `out` untouched otherwise.
    bool ReadDataInt(int* out, char const* key);
    // Stored as the value times 10000 truncated toward zero, so four decimal places survive.
    void WriteDataFloat(float value, char const* key);
    bool ReadDataFloat(float* out, char const* key);
    void WriteDataString(char const* value, char const* key);
    bool ReadDataString(std::string& out, char const* key);
    // Removes the value entry and the check entry of `key`; true when a check entry was there.
    bool DeleteData(char const* key);

    // The hashed name of `in`: "_" + 32 upper-case hex digits of its MD5 digest + "_".
    void GetMD5String(std::string const& in, std::string& out);
    // XORs `len` bytes in place with the scramble byte; applying it twice restores the buffer.
    void EncryptData(unsigned char* buf, int len);
    // The file name behind the last '/', or null when the path holds no '/'.
    static char const* PathFindFileName(char const* path);

protected:
    // The scramble byte of the current index. Only the low eight bits of the index count, so an
    // index edited outside the program never reads outside the table.
    unsigned char EncryptByte();
    std::string HashedName(std::string const& text);
    std::string CheckKey(char const* key);

    int m_encryptIndex { 0 };
    engine::UserDefault* m_store { nullptr };
    unsigned char const* m_encryptDataArray { nullptr };
};
