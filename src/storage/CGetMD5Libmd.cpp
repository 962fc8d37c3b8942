// The digest on libmd.
#include "storage/CGetMD5.h"

CGetMD5::CGetMD5()
{
    MD5Init(&m_context);
}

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
