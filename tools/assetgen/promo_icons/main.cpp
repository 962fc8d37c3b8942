// promo-icons: draws the app icons of the sample promotion site, in the two sizes the game
// fetches ("app_icon_<index>.png", 57 pixels, and "app_icon_<index>-hd.png", 114 pixels), and
// prints the MD5 digest of each file in the form the app lists expect (32 upper-case digits).
//
//   promo-icons --out DIR
//
// The pictures come from code only, so every run writes the same bytes and the digests in the
// committed app lists stay valid.

#include "engine/render/Image.h"

#include <md5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

enum class Motif {
    Door,
    Key,
    Cat,
    Star,
    Tree,
};

// One app of the sample catalogue: its index in the lists and the look of its icon.
struct AppIcon {
    char const* index;
    Rgba background;
    Rgba accent;
    Motif motif;
};

constexpr AppIcon kIcons[] = {
    { "1", { 52, 84, 140, 255 }, { 236, 196, 92, 255 }, Motif::Door },
    { "2", { 148, 60, 60, 255 }, { 250, 226, 120, 255 }, Motif::Key },
    { "3", { 64, 128, 84, 255 }, { 244, 244, 236, 255 }, Motif::Cat },
    { "4", { 40, 36, 72, 255 }, { 255, 236, 96, 255 }, Motif::Star },
    { "5", { 120, 88, 56, 255 }, { 120, 200, 96, 255 }, Motif::Tree },
};

constexpr int kSize = 57;

struct Point {
    float x, y;
};

// A five-pointed star around the icon's centre, its points at radius 20 and its notches at 8.
constexpr Point kStar[] = {
    { 28.5f, 8.5f }, { 33.2f, 22.0f }, { 47.5f, 22.3f }, { 36.1f, 30.9f }, { 40.2f, 44.7f },
    { 28.5f, 36.5f }, { 16.8f, 44.7f }, { 20.9f, 30.9f }, { 9.5f, 22.3f }, { 23.8f, 22.0f },
};

class Picture {
public:
    explicit Picture(int size)
    {
        m_image.width = size;
        m_image.height = size;
        m_image.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    }

    // Clipped to the picture, so a shape may reach past an edge.
    void set(int x, int y, Rgba colour)
    {
        if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height)
            return;
        uint8_t* pixel = m_image.pixel(x, y);
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
        pixel[3] = colour.a;
    }

    void fill(int x, int y, int width, int height, Rgba colour)
    {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column)
                set(column, row, colour);
    }

    void disc(int centreX, int centreY, int radius, Rgba colour)
    {
        for (int row = -radius; row <= radius; ++row)
            for (int column = -radius; column <= radius; ++column)
                if (column * column + row * row <= radius * radius)
                    set(centreX + column, centreY + row, colour);
    }

    // Fills the pixels whose centres lie inside the closed outline (even-odd rule).
    template<size_t N>
    void polygon(Point const (&outline)[N], Rgba colour)
    {
        for (int y = 0; y < m_image.height; ++y) {
            for (int x = 0; x < m_image.width; ++x) {
                float px = x + 0.5f;
                float py = y + 0.5f;
                bool inside = false;
                for (size_t i = 0, j = N - 1; i < N; j = i++) {
                    Point a = outline[i];
                    Point b = outline[j];
                    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                if (inside)
                    set(x, y, colour);
            }
        }
    }

    engine::Image const& image() const { return m_image; }

private:
    engine::Image m_image;
};

Rgba darker(Rgba colour)
{
    return { static_cast<uint8_t>(colour.r / 2), static_cast<uint8_t>(colour.g / 2), static_cast<uint8_t>(colour.b / 2), 255 };
}

void drawMotif(Picture& picture, Motif motif, Rgba accent)
{
    Rgba shade = darker(accent);
    switch (motif) {
    case Motif::Door:
        picture.fill(18, 12, 21, 35, shade);
        picture.fill(20, 14, 17, 33, accent);
        picture.disc(33, 31, 2, shade);
        break;
    case Motif::Key:
        picture.disc(20, 28, 9, accent);
        picture.disc(20, 28, 4, shade);
        picture.fill(28, 26, 18, 5, accent);
        picture.fill(40, 31, 3, 6, accent);
        picture.fill(35, 31, 3, 4, accent);
        break;
    case Motif::Cat:
        picture.disc(28, 32, 14, accent);
        // Ears: two upward triangles standing on the head.
        for (int step = 0; step < 10; ++step) {
            picture.fill(19 - step / 2, 11 + step, step + 1, 1, accent);
            picture.fill(37 - step / 2, 11 + step, step + 1, 1, accent);
        }
        picture.fill(21, 28, 4, 5, shade);
        picture.fill(32, 28, 4, 5, shade);
        picture.fill(27, 36, 3, 2, shade);
        break;
    case Motif::Star:
        picture.polygon(kStar, accent);
        picture.disc(10, 10, 1, accent);
        picture.disc(46, 14, 1, accent);
        picture.disc(44, 46, 1, accent);
        break;
    case Motif::Tree:
        picture.fill(25, 36, 7, 12, darker(darker(accent)));
        for (int row = 0; row < 26; ++row)
            picture.fill(28 - row / 2 - 2, 10 + row, row + 5, 1, row % 6 < 3 ? accent : shade);
        break;
    }
}

engine::Image drawIcon(AppIcon const& icon)
{
    Picture picture(kSize);
    // A rounded tile with a one-pixel darker rim, as app icons look.
    picture.fill(1, 0, kSize - 2, kSize, darker(icon.background));
    picture.fill(0, 1, kSize, kSize - 2, darker(icon.background));
    picture.fill(2, 1, kSize - 4, kSize - 2, icon.background);
    picture.fill(1, 2, kSize - 2, kSize - 4, icon.background);
    drawMotif(picture, icon.motif, icon.accent);
    return picture.image();
}

// Each pixel a 2 x 2 block: the HD icon shows the same pixel art at twice the resolution.
engine::Image doubled(engine::Image const& image)
{
    engine::Image result;
    result.width = image.width * 2;
    result.height = image.height * 2;
    result.pixels.resize(static_cast<size_t>(result.width) * result.height * 4);
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
            std::copy_n(image.pixel(x / 2, y / 2), 4, result.pixel(x, y));
    return result;
}

std::string upperCaseDigest(std::vector<uint8_t> const& bytes)
{
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, bytes.data(), bytes.size());
    unsigned char digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    std::string text;
    char const* digits = "0123456789ABCDEF";
    for (unsigned char byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

bool writeIcon(fs::path const& path, engine::Image const& image)
{
    std::vector<uint8_t> bytes = engine::encodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (bytes.empty() || !file) {
        std::fprintf(stderr, "promo-icons: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s %s\n", path.filename().c_str(), upperCaseDigest(bytes).c_str());
    return true;
}

}

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: promo-icons --out DIR\n");
        return 2;
    }
    fs::path out = argv[2];
    std::error_code error;
    fs::create_directories(out, error);
    bool ok = true;
    for (AppIcon const& icon : kIcons) {
        engine::Image normal = drawIcon(icon);
        ok = writeIcon(out / ("app_icon_" + std::string(icon.index) + ".png"), normal) && ok;
        ok = writeIcon(out / ("app_icon_" + std::string(icon.index) + "-hd.png"), doubled(normal)) && ok;
    }
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
