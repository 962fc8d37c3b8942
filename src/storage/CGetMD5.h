#pragma once

#include <cstddef>
#include <memory>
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
    // The digest's state, which the build's backend defines (cmake/Backends.cmake).
    struct Context;
    std::unique_ptr<Context> m_context;
};
