// The digest on Boost's header-only MD5, for the browser build.
#include "storage/CGetMD5.h"

#include <boost/uuid/detail/md5.hpp>

struct CGetMD5::Context {
    boost::uuids::detail::md5 state;
};

CGetMD5::CGetMD5()
    : m_context(std::make_unique<Context>())
{
}

CGetMD5::~CGetMD5() = default;

void CGetMD5::Init()
{
    m_context->state = {};
}

void CGetMD5::Update(unsigned char const* data, long len)
{
    if (!data || len <= 0)
        return;
    m_context->state.process_bytes(data, static_cast<size_t>(len));
}

void CGetMD5::GetBin(unsigned char* out)
{
    boost::uuids::detail::md5::digest_type words;
    m_context->state.get_digest(words);
    // Boost hands the digest over as four integers whose bytes it swapped for its name-based ids:
    // the digest of RFC 1321 is each integer's bytes, most significant first.
    for (size_t word = 0; word < 4; ++word) {
        for (size_t byte = 0; byte < 4; ++byte)
            out[word * 4 + byte] = static_cast<unsigned char>(words[word] >> (24 - 8 * byte));
    }
    m_context->state = {};
}
