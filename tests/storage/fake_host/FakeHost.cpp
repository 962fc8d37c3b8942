/*
 * Answers the MyAPI queries for texts, store URL and language from one in-memory record that the
 * fake_host setters fill. The record outlives a single test, so a test that needs the default
 * answers calls reset first. IsFileExist is the exception: it looks at the real disk.
 */
#include "FakeHost.h"

#include "platform/MyAPI.h"

#include <cstdio>
#include <map>
#include <utility>

namespace fake_host {

namespace {

struct Answers {
    std::map<std::pair<std::string, int>, std::string> strings;
    std::string appURL;
    bool japanese { false };
};

Answers& answers()
{
    static Answers s_answers;
    return s_answers;
}

}

void reset()
{
    answers() = {};
}

void setString(std::string const& key, int index, std::string const& text)
{
    answers().strings[{ key, index }] = text;
}

void setAppURL(std::string const& url)
{
    answers().appURL = url;
}

void setLangJapanese(bool japanese)
{
    answers().japanese = japanese;
}

}

namespace MyAPI {

// Leaves `out` as it was for an unknown key, as the host does.
void GetString(char const* key, std::string& out, int index)
{
    auto found = fake_host::answers().strings.find({ key, index });
    if (found != fake_host::answers().strings.end())
        out = found->second;
}

void GetAppURL(std::string& out)
{
    out = fake_host::answers().appURL;
}

bool IsLangJapanese()
{
    return fake_host::answers().japanese;
}

// Opening for reading is the check, so a file that exists but cannot be read counts as missing.
bool IsFileExist(char const* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

}
