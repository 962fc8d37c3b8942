#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

// A throwaway certificate authority and a server certificate it signed for 127.0.0.1, made for
// one test and written as PEM files into a folder. No key outlives the test.
struct TestCertificates {
    std::string caFile;
    std::string certificateFile;
    std::string keyFile;
};

// Makes the authority and the server's certificate in `folder`; none when OpenSSL refuses.
std::optional<TestCertificates> makeTestCertificates(std::filesystem::path const& folder);

}
