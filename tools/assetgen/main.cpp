// assetgen: writes every asset file the game loads by name into one folder, deterministically.
//
//   assetgen --out DIR --strings DIR --font FILE [--preview DIR]

#include "atlas/MainAtlas.h"

#include "render/Image.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct Options {
    std::filesystem::path out;
    std::filesystem::path strings;
    std::filesystem::path font;
    std::filesystem::path preview;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--out")
            options.out = argv[i + 1];
        else if (flag == "--strings")
            options.strings = argv[i + 1];
        else if (flag == "--font")
            options.font = argv[i + 1];
        else if (flag == "--preview")
            options.preview = argv[i + 1];
        else
            return false;
    }
    return argc % 2 == 1 && !options.out.empty();
}

}

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: assetgen --out DIR --strings DIR --font FILE [--preview DIR]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(options.out, error);
    if (!engine::savePng((options.out / "main_dot.png").string(), buildMainAtlas())) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", (options.out / "main_dot.png").c_str());
        return 1;
    }
    return 0;
}
