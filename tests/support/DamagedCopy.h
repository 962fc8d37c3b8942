#pragma once

#include <random>
#include <span>
#include <string>

namespace testing_support {

// Damages `bytes` in place, one to three times: a byte changed to one below `byteLimit`, one to
// four bytes dropped, up to eight doubled, or one of `tokens` put in. The same `random` gives the
// same damage on every machine.
inline void damage(std::string& bytes, std::mt19937& random, std::span<char const* const> tokens, unsigned byteLimit)
{
    int const edits = 1 + static_cast<int>(random() % 3);
    for (int edit = 0; edit < edits && !bytes.empty(); ++edit) {
        size_t const at = random() % bytes.size();
        switch (random() % 4) {
        case 0:
            bytes[at] = static_cast<char>(random() % byteLimit);
            break;
        case 1:
            bytes.erase(at, 1 + random() % 4);
            break;
        case 2:
            bytes.insert(at, bytes.substr(at, 1 + random() % 8));
            break;
        default:
            bytes.insert(at, tokens[random() % tokens.size()]);
            break;
        }
    }
}

}
