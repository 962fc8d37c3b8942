/*
 * Renders a finished digest as hexadecimal text, relying on the backend for the hashing.
 */
#include "storage/CGetMD5.h"

#include <cstdio>


void CGetMD5::GetStr(char* out)
{
    unsigned char digest[16];
    GetBin(digest);
    // Each terminating zero is overwritten by the next pair; the last lands at out[32].
    for (size_t index = 0; index < sizeof digest; ++index)
        std::snprintf(out + 2 * index, 3, "%02X", digest[index]);
}

std::string CGetMD5::HexDigest(void const* data, size_t length)
{
    CGetMD5 digest;
    digest.Update(static_cast<unsigned char const*>(data), static_cast<long>(length));
    char text[33] {};
    digest.GetStr(text);
    return text;
}
