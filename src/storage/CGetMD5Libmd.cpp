// The digest on libmd.
#include "storage/CGetMD5.h"

#include <md5.h>

struct CGetMD5::Context {
    MD5_CTX state;
};

CGetMD5::CGetMD5()
    : m_context(std::make_unique<Context>())
{
    // make_unique only zeroes the plain MD5_CTX; MD5Init sets the starting state that Update
    // builds on.
    MD5Init(&m_context->state);
}

CGetMD5::~CGetMD5() = default;

void CGetMD5::Init()
{
    MD5Init(&m_context->state);
}

void CGetMD5::Update(unsigned char const* data, long len)
{
    if (!data || len <= 0)
        return;
    MD5Update(&m_context->state, data, static_cast<size_t>(len));
}

void CGetMD5::GetBin(unsigned char* out)
{
    MD5Final(out, &m_context->state);
    // MD5Final ends the context, so without this restart a following Update would continue from a
    // spent state.
    MD5Init(&m_context->state);
}
