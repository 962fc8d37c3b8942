/*
 * Builds a two-level certificate chain with OpenSSL for TLS tests on the loopback address. The
 * authority is made first and signs itself; its certificate and key then sign the server's. Three
 * PEM files come out: the authority for the client to trust, and the server's certificate and key
 * for the server to present. A failure on the way gives no result.
 */
#include "support/tls/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace testing_support {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// Builds the extension from OpenSSL's configuration text form, such as "critical,CA:TRUE". The
// context supplies both certificates, because "hash" is computed from the subject's key and
// "keyid" is taken from the issuer.
bool addExtension(X509* certificate, X509* issuer, int nid, char const* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    bool added = extension && X509_add_ext(certificate, extension, -1) == 1;
    // `X509_add_ext` stores a copy, so this one is freed in either case; freeing null is harmless.
    X509_EXTENSION_free(extension);
    return added;
}

// Signed by `issuerKey` as `issuer`, or self-signed when there is no issuer.
Certificate makeCertificate(EVP_PKEY* key, char const* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey)
{
    Certificate certificate(X509_new(), X509_free);
    X509* made = certificate.get();
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(made, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(made), serial);
    // Valid from an hour ago until a day from now, so a small clock difference does not make it
    // "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(made), -3600);
    X509_gmtime_adj(X509_getm_notAfter(made), 24 * 3600);
    // The key must be set before the "hash" identifier is computed from it.
    X509_set_pubkey(made, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(made), "CN", MBSTRING_ASC,
        reinterpret_cast<unsigned char const*>(commonName), -1, -1, 0);
    // A self-signed certificate is its own issuer, so its subject name has to be filled in before
    // it is copied as the issuer name.
    X509* signer = issuer ? issuer : made;
    X509_set_issuer_name(made, X509_get_subject_name(signer));
    bool const authority = !issuer;
    // The server's authority key identifier is read from the issuer's subject key identifier,
    // which the authority received when it was made. The server is reached by address, so the
    // alternative name is an IP entry.
    bool ok = addExtension(made, signer, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE")
        && addExtension(made, signer, NID_subject_key_identifier, "hash")
        && (authority ? addExtension(made, signer, NID_key_usage, "critical,keyCertSign,cRLSign")
                      : addExtension(made, signer, NID_subject_alt_name, "IP:127.0.0.1")
                    && addExtension(made, signer, NID_authority_key_identifier, "keyid:always"));
    // Signing comes last because the signature covers every field and extension set above.
    if (!ok || X509_sign(made, issuer ? issuerKey : key, EVP_sha256()) == 0)
        certificate.reset();
    return certificate;
}

bool writePem(std::string const& path, auto write)
{
    // When `fopen` fails, the pointer is null, `fclose` is not called and the result is false.
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "w"), std::fclose);
    return file && write(file.get()) == 1;
}

}

std::optional<TestCertificates> makeTestCertificates(std::filesystem::path const& folder)
{
    Key caKey(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Key serverKey(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!caKey || !serverKey)
        return std::nullopt;
    Certificate ca = makeCertificate(caKey.get(), "Escape test CA", 1, nullptr, nullptr);
    if (!ca)
        return std::nullopt;
    Certificate server = makeCertificate(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get());
    if (!server)
        return std::nullopt;
    TestCertificates files { (folder / "ca.pem").string(), (folder / "server.pem").string(), (folder / "server-key.pem").string() };
    // Stops at the first file that fails; files already written stay in the folder.
    bool written = writePem(files.caFile, [&](FILE* file) { return PEM_write_X509(file, ca.get()); })
        && writePem(files.certificateFile, [&](FILE* file) { return PEM_write_X509(file, server.get()); })
        && writePem(files.keyFile, [&](FILE* file) {
               // No cipher and no passphrase: the key is written unencrypted, so a server can load
               // it without a prompt.
               return PEM_write_PrivateKey(file, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
           });
    if (!written)
        return std::nullopt;
    return files;
}

}
