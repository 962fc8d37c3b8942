#pragma once

#if defined(__EMSCRIPTEN__)
#include <boost/uuid/detail/md5.hpp>
#else
#include <md5.h>
#endif

#include <cstddef>
#include <string>

// An MD5 digest (RFC 1321) built up from any number of byte runs.
class CGetMD5 {
public:
    // Starts a digest.
    CGetMD5();
    virtual ~CGetMD5();

    // Starts a new digest, dropping whatever was added.
    void Init();
    // Adds `len` bytes; a length of 0 or less adds nothing.
    void Update(unsigned char const* data, long len);
    // Writes the 16 digest bytes to `out` and starts a new digest.
    void GetBin(unsigned char* out);
    // Writes the digest as 32 upper-case hexadecimal digits and a terminating zero (33 bytes).
    // Starts a new digest, as `GetBin` does.
    void GetStr(char* out);

    // The digest of one run of bytes, as `GetStr` writes it.
    static std::string HexDigest(void const* data, size_t length);

private:
    // The digest's state: libmd natively, Boost's header-only MD5 in the browser build.
#if defined(__EMSCRIPTEN__)
    boost::uuids::detail::md5 m_context;
#else
    MD5_CTX m_context;
#endif
};
