// assetgen: writes every asset file the game loads by name into one folder, deterministically:
// the same sources always give the same bytes.
//
//   assetgen --out DIR --strings DIR --font FILE [--icons DIR] [--preview DIR]
//
// --icons also writes the program's icon at the sizes a desktop's menus and docks ask for, as
// DIR/<size>x<size>/apps/escape-room.png (the layout of an icon theme); --preview writes enlarged
// copies of the pictures and proof sheets of the texts, for a person to look at. The game reads
// neither.

#include "BitmapFont.h"
#include "OggVorbis.h"
#include "Pictures.h"
#include "Preview.h"
#include "Sounds.h"
#include "Strings.h"
#include "atlas/MainAtlas.h"

#include "engine/services/AssetCheck.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Options {
    fs::path out;
    fs::path strings;
    fs::path font;
    fs::path icons;
    fs::path preview;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    if (argc % 2 == 0)
        return false;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--out")
            options.out = argv[i + 1];
        else if (flag == "--strings")
            options.strings = argv[i + 1];
        else if (flag == "--font")
            options.font = argv[i + 1];
        else if (flag == "--icons")
            options.icons = argv[i + 1];
        else if (flag == "--preview")
            options.preview = argv[i + 1];
        else
            return false;
    }
    return !options.out.empty() && !options.strings.empty() && !options.font.empty();
}

// Display texts and the widest line, in font pixels, that their place on screen holds: the labels
// are drawn at twice the font's size, the screen is 320 points wide and the new-game window 256.
struct DisplayText {
    char const* key;
    int maxWidth;
};
// Each limit is half the room in points: 320 / 2 = 160 and 256 / 2 = 128. A key added here has to
// exist in the table of every language, because main dereferences what find returns.
constexpr DisplayText kDisplayTexts[] = {
    { "HowToText1", 160 }, { "HowToText2", 160 }, { "HowToText3", 160 }, { "HowToText4", 160 },
    { "NewGameConfirm1", 128 }, { "NewGameConfirm2", 128 },
    { "Ending2Text_1", 160 }, { "Ending2Text_2", 160 },
};

class Writer {
public:
    explicit Writer(fs::path root)
        : m_root(std::move(root))
    {
    }

    void bytes(fs::path const& name, void const* data, size_t size)
    {
        // Every file the game loads is listed in the manifest, which the game checks at start.
        std::optional<engine::AssetKind> kind = engine::assetKindOfName(name.generic_string());
        if (!kind)
            fail("no kind of asset is named like " + name.generic_string());
        else
            m_written.push_back({ *kind, name.generic_string() });
        write(name, data, size);
    }
    void text(fs::path const& name, std::string const& content) { bytes(name, content.data(), content.size()); }
    void png(fs::path const& name, engine::Image const& image)
    {
        std::vector<uint8_t> encoded = engine::encodePng(image);
        bytes(name, encoded.data(), encoded.size());
    }
    // The list of every file written so far, as the last file.
    void manifest()
    {
        std::string content = engine::formatAssetManifest(m_written);
        write(engine::kAssetManifestName, content.data(), content.size());
    }
    void fail(std::string const& message)
    {
        std::fprintf(stderr, "assetgen: %s\n", message.c_str());
        m_failed = true;
    }
    bool failed() const { return m_failed; }

private:
    void write(fs::path const& name, void const* data, size_t size)
    {
        fs::path path = m_root / name;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(static_cast<char const*>(data), static_cast<std::streamsize>(size));
        if (!file || size == 0)
            fail("cannot write " + path.string());
    }

    fs::path m_root;
    std::vector<engine::AssetEntry> m_written;
    bool m_failed { false };
};

// The icon's sizes for an icon theme, each made from the 32-pixel drawing: enlarged by a whole
// factor, then, where the size is not a whole multiple, shrunk by averaging.
struct IconSize {
    int size;
    int scale;
    int divisor;
};
constexpr IconSize kIconSizes[] = {
    { 16, 1, 2 }, { 32, 1, 1 }, { 48, 3, 2 }, { 64, 2, 1 }, { 128, 4, 1 }, { 256, 8, 1 },
};

void writeIcons(fs::path const& folder, engine::Image const& drawing, Writer& failures)
{
    Writer icons(folder);
    for (IconSize const& icon : kIconSizes) {
        std::string size = std::to_string(icon.size);
        engine::Image picture = shrunk(scaled(drawing, icon.scale), icon.divisor);
        if (picture.width != icon.size || picture.height != icon.size)
            failures.fail("the icon does not come out at " + size + " pixels");
        icons.png(fs::path(size + "x" + size) / "apps" / "escape-room.png", picture);
    }
    if (icons.failed())
        failures.fail("cannot write the icons in " + folder.string());
}

// One strings file in two forms: the parsed table for looking up values, and the raw bytes, which
// supply the characters for the fonts and are written out unchanged.
struct LoadedLanguage {
    Language language;
    StringTable table;
    std::string source;
};

}

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: assetgen --out DIR --strings DIR --font FILE [--icons DIR] [--preview DIR]\n");
        return 2;
    }
    Writer out(options.out);

    std::vector<LoadedLanguage> languages;
    std::set<std::string> windowNames;
    for (Language const& language : kLanguages) {
        std::string error;
        fs::path path = options.strings / language.fileName;
        auto table = StringTable::load(path, error);
        if (table && !(error = validate(*table, language)).empty())
            error = path.string() + ": " + error;
        if (!error.empty()) {
            out.fail(error);
            return 1;
        }
        if (!windowNames.insert(*table->find("ReviewRequestWindowName")).second) {
            out.fail("two languages name the same review-window picture");
            return 1;
        }
        std::ifstream file(path, std::ios::binary);
        std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        languages.push_back({ language, std::move(*table), std::move(source) });
    }

    std::string error;
    auto font = PixelFont::open(options.font, 8, error);
    if (!font) {
        out.fail(error);
        return 1;
    }

    std::vector<std::u32string> texts;
    for (LoadedLanguage const& loaded : languages) {
        texts.push_back(utf32(loaded.source));
        for (DisplayText const& shown : kDisplayTexts) {
            std::string value = *loaded.table.find(shown.key);
            if (font->measure(utf32(value)) > shown.maxWidth)
                out.fail(std::string(loaded.language.fileName) + ": a line of " + shown.key + " is wider than its place on screen");
        }
    }
    std::vector<char32_t> coverage = glyphCoverage(texts);
    for (auto [fontName, style] : { std::pair { "dot_font", GlyphStyle::Plain }, std::pair { "dot_font_back", GlyphStyle::Outlined } }) {
        std::string pageName = std::string(fontName) + ".png";
        auto built = buildBitmapFont(*font, coverage, pageName, style, error);
        if (!built) {
            out.fail(error);
            return 1;
        }
        out.text(std::string(fontName) + ".fnt", built->descriptor);
        out.png(pageName, built->page);
    }

    out.png("main_dot.png", buildMainAtlas());
    out.png("common_ui.png", buildCommonUi());
    engine::Image splash = buildSplash(*font);
    out.png("Default.png", scaled(splash, 2));
    out.png("hd/Default.png", scaled(splash, 4));
    engine::Image loading = buildLoadingMark(*font);
    out.png("loading.png", loading);
    out.png("hd/loading.png", scaled(loading, 2));
    engine::Image const icon = buildIcon();
    out.png("icon.png", scaled(icon, 4));
    if (!options.icons.empty())
        writeIcons(options.icons, icon, out);
    for (LoadedLanguage const& loaded : languages) {
        out.png(*loaded.table.find("ReviewRequestWindowName"),
            buildReviewWindow(*font, reviewWindowTexts(loaded.language.index)));
        out.text(loaded.language.fileName, loaded.source);
    }

    int serial = 0x5E000000;
    for (SoundRecipe const& recipe : soundRecipes()) {
        SoundBuffer sound;
        recipe.build(sound);
        sound.finish();
        std::vector<uint8_t> ogg = encodeOggVorbis(sound.samples(), kSampleRate, ++serial, 0.4f, recipe.name);
        if (ogg.empty())
            out.fail(std::string("cannot encode ") + recipe.name);
        else
            out.bytes(std::string(recipe.name) + ".ogg", ogg.data(), ogg.size());
    }

    out.manifest();

    if (!options.preview.empty() && !out.failed()) {
        PreviewInput input { *font, options.out, {} };
        for (LoadedLanguage const& loaded : languages)
            input.languages.push_back({ loaded.language.index, &loaded.table });
        if (!writePreview(input, options.preview, error))
            out.fail(error);
    }
    return out.failed() ? 1 : 0;
}
