#include "storage/CGetMD5.h"

#include <cstdio>

CGetMD5::CGetMD5()
{
    MD5Init(&m_context);
}

CGetMD5::~CGetMD5() = default;

void CGetMD5::Init()
{
    MD5Init(&m_context);
}

void CGetMD5::Update(unsigned char const* data, long len)
{
    if (!data || len <= 0)
        return;
    MD5Update(&m_context, data, static_cast<size_t>(len));
}

void CGetMD5::GetBin(unsigned char* out)
{
    MD5Final(out, &m_context);
    MD5Init(&m_context);
}

void CGetMD5::GetStr(char* out)
{
    unsigned char digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &m_context);
    for (int index = 0; index < MD5_DIGEST_LENGTH; ++index)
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
