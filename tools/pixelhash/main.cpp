// pixelhash: SHA-256 of the decoded RGBA pixels of every PNG in a folder, written as or checked
// against a list of "NAME WIDTHxHEIGHT HASH" lines, one per picture, sorted by name.
//
//   pixelhash --write LIST DIR    writes the list for the pictures in DIR
//   pixelhash --check LIST DIR    exit status 1 unless DIR holds exactly the listed pictures, each
//                                 with its listed pixels
//
// The hash covers the size and the pixels only, never the PNG bytes, so a different encoder or
// filter keeps the list valid while any changed pixel does not.

#include "DisplayListFile.h"

#include "engine/render/Image.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// "WIDTHxHEIGHT HASH" of one picture; empty when it is not a readable PNG.
std::string describe(std::filesystem::path const& path)
{
    engine::Image image = engine::loadPng(path.string());
    if (image.empty())
        return {};
    return std::to_string(image.width) + "x" + std::to_string(image.height) + " " + framecapture::pixelHash(image);
}

using Listing = std::map<std::string, std::string>;

bool scan(std::filesystem::path const& folder, Listing& pictures)
{
    std::error_code error;
    for (auto const& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".png")
            continue;
        std::string description = describe(entry.path());
        if (description.empty()) {
            std::fprintf(stderr, "pixelhash: %s is not a readable PNG\n", entry.path().c_str());
            return false;
        }
        pictures[entry.path().filename().string()] = description;
    }
    if (error) {
        std::fprintf(stderr, "pixelhash: cannot read %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool read(std::filesystem::path const& file, Listing& listed)
{
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "pixelhash: cannot read %s\n", file.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, size, hash;
        if (!(fields >> name >> size >> hash)) {
            std::fprintf(stderr, "pixelhash: %s: cannot read the line '%s'\n", file.c_str(), line.c_str());
            return false;
        }
        listed[name] = size + " " + hash;
    }
    return true;
}

int write(std::filesystem::path const& file, Listing const& pictures)
{
    std::ofstream out(file);
    for (auto const& [name, description] : pictures)
        out << name << ' ' << description << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "pixelhash: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("pixelhash: wrote %zu hashes to %s\n", pictures.size(), file.c_str());
    return 0;
}

int check(std::filesystem::path const& file, Listing const& pictures)
{
    Listing listed;
    if (!read(file, listed))
        return 1;
    int faults = 0;
    for (auto const& [name, description] : listed) {
        auto found = pictures.find(name);
        if (found == pictures.end()) {
            std::fprintf(stderr, "pixelhash: %s is listed but was not drawn\n", name.c_str());
            ++faults;
        } else if (found->second != description) {
            std::fprintf(stderr, "pixelhash: %s has other pixels: %s, listed %s\n", name.c_str(), found->second.c_str(), description.c_str());
            ++faults;
        }
    }
    for (auto const& [name, description] : pictures) {
        if (!listed.contains(name)) {
            std::fprintf(stderr, "pixelhash: %s was drawn but is not listed (%s)\n", name.c_str(), description.c_str());
            ++faults;
        }
    }
    if (faults > 0) {
        std::fprintf(stderr, "pixelhash: %d of %zu pictures differ from %s; if the change is meant, rewrite the list with --write and say why in the commit\n",
            faults, listed.size(), file.c_str());
        return 1;
    }
    std::printf("pixelhash: all %zu pictures match %s\n", listed.size(), file.c_str());
    return 0;
}

}

int main(int argc, char** argv)
{
    std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "--write" && mode != "--check") {
        std::fprintf(stderr, "usage: %s --write|--check LIST DIR\n", argc > 0 ? argv[0] : "pixelhash");
        return 2;
    }
    Listing pictures;
    if (!scan(argv[3], pictures))
        return 1;
    return mode == "--write" ? write(argv[2], pictures) : check(argv[2], pictures);
}
