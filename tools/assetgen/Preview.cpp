/*
 * Writes enlarged copies of finished pictures and, for each language, a sheet of four sample
 * screens to look at. writePreview reads the pictures back from the assets folder, so they must be
 * there before it is called. It stops at the first picture it cannot read or write, puts the
 * reason in error and leaves the files already written in place. textScreens holds its layout
 * positions as plain numbers, so they have to be kept in step with the real screens by hand.
 */
#include "Preview.h"

#include "Canvas.h"
#include "Pictures.h"

namespace assetgen {

namespace {

constexpr Rgba kBlack { 0, 0, 0, 255 };
constexpr Rgba kWhite { 255, 255, 255, 255 };

// A label as the game draws it: the text block centred on a view point, lines left aligned,
// at twice the font's size; with a shadow the black back line stands 2 points higher.
void label(Canvas& canvas, PixelFont const& font, std::string const& utf8, int centreX, int centreY, bool shadow)
{
    std::u32string text = utf32(utf8);
    int width = font.measure(text) * 2;
    int height = font.lineCount(text) * font.lineHeight() * 2;
    int left = centreX - width / 2, top = centreY - height / 2;
    if (shadow) {
        // Nine black copies, each shifted by up to 2 pixels, which is one font pixel at this
        // scale. With the lift of 2 they spread 4 rows above the white text and none below it.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                font.draw(canvas, text, left + dx * 2, top - 2 + dy * 2, kBlack, 2);
        }
    }
    font.draw(canvas, text, left, top, kWhite, 2);
}

engine::Image textScreens(PixelFont const& font, StringTable const& table, engine::Image const& reviewWindow)
{
    // A key the table lacks becomes an empty text, which leaves its place on the screen blank.
    auto text = [&](char const* key) { return table.find(key).value_or(""); };
    // Four screens of 320 x 480 start at x 5, 335, 665 and 995, with 10 pixels between them and 5
    // around the sheet.
    Canvas sheet(4 * 330, 490, { 30, 30, 30, 255 });
    Rgba const ground { 70, 86, 120, 255 };

    // How-to screen.
    sheet.fill({ 5, 5, 320, 480 }, ground);
    // Each screen has a canvas of its own, so positions are plain view points and text that is too
    // wide is cut at the screen's edge instead of running into the next one.
    Canvas howto(320, 480, ground);
    label(howto, font, text("HowToText1"), 160, 88, false);
    label(howto, font, text("HowToText2"), 160, 120, false);
    label(howto, font, text("HowToText3"), 160, 184, false);
    label(howto, font, text("HowToText4"), 160, 284, false);
    sheet.blit(howto.image(), 5, 5);

    // New-game confirmation: the window at (160, 264), lines 18 points apart above its centre.
    Canvas confirm(320, 480, { 40, 40, 48, 255 });
    confirm.fill({ 32, 192, 256, 144 }, ground);
    confirm.frame({ 32, 192, 256, 144 }, kWhite);
    std::string lines[2] = { text("NewGameConfirm1"), text("NewGameConfirm2") };
    int count = !lines[0].empty() + !lines[1].empty();
    int index = 0;
    for (std::string const& line : lines) {
        if (line.empty())
            continue;
        // index counts only the lines shown, so an empty first line leaves no gap. Two lines are
        // centred on 264 - 41 = 223 and 241, a single one on 232, halfway between.
        label(confirm, font, line, 160, 264 - (9 * count + 23 - 18 * index), false);
        ++index;
    }
    confirm.frame({ 64, 272, 80, 50 }, { 255, 0, 255, 255 });
    confirm.frame({ 176, 272, 80, 50 }, { 255, 0, 255, 255 });
    sheet.blit(confirm.image(), 335, 5);

    // Second ending: two shadowed lines.
    Canvas ending(320, 480, { 120, 150, 190, 255 });
    label(ending, font, text("Ending2Text_1"), 160, 84, true);
    label(ending, font, text("Ending2Text_2"), 160, 116, true);
    sheet.blit(ending.image(), 665, 5);

    // Review window at rest, with the dialog's tap areas outlined.
    Canvas review(320, 480, { 60, 60, 60, 255 });
    // This smaller canvas cuts the 128 x 128 picture down to the window itself, which is then
    // doubled around the centre (160, 216).
    Canvas window(118, 110);
    window.blit(reviewWindow, 0, 0);
    review.blit(window.image(), 160 - 118, 216 - 110, 2);
    // This box and the next are kCloseArea and kReviewArea from Pictures.cpp, written as centre
    // minus half the size.
    review.frame({ 254 - 12, 130 - 12, 24, 24 }, { 255, 0, 255, 255 });
    review.frame({ 160 - 94, 280 - 22, 188, 44 }, { 255, 0, 255, 255 });
    sheet.blit(review.image(), 995, 5);
    return sheet.release();
}

}

bool writePreview(PreviewInput const& input, std::filesystem::path const& folder, std::string& error)
{
    // With an error_code the call does not throw; a failure here is passed over, and the writes
    // below report their own.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    struct Enlarged {
        char const* name;
        int factor;
        Rgba ground { 0, 0, 0, 0 }; // white glyphs are shown on a dark ground
    };
    Rgba const dark { 40, 40, 60, 255 };
    // Entries that name no ground take the clear default.
    std::vector<Enlarged> pictures = {
        { "common_ui.png", 2 }, { "Default.png", 1 }, { "loading.png", 4 }, { "dot_font.png", 4, dark },
        { "dot_font_back.png", 4, dark }, { "main_dot.png", 2 },
    };
    std::vector<std::string> windows;
    for (auto const& language : input.languages)
        windows.push_back(language.table->find("ReviewRequestWindowName").value_or(""));
    // The entries keep raw pointers into these strings, so windows is filled completely first and
    // must not change while pictures is in use.
    for (std::string const& window : windows)
        pictures.push_back({ window.c_str(), 2 });

    for (Enlarged const& picture : pictures) {
        engine::Image image = engine::loadPng((input.assets / picture.name).string());
        if (image.empty()) {
            error = std::string("preview: cannot read ") + picture.name;
            return false;
        }
        // common_ui.png at factor 2 becomes common_ui_x2.png.
        std::string name = std::filesystem::path(picture.name).stem().string() + "_x" + std::to_string(picture.factor) + ".png";
        // blit skips clear pixels, so the ground shows wherever the picture is transparent.
        Canvas enlarged(image.width * picture.factor, image.height * picture.factor, picture.ground);
        enlarged.blit(image, 0, 0, picture.factor);
        if (!engine::savePng((folder / name).string(), enlarged.image())) {
            error = "preview: cannot write " + name;
            return false;
        }
    }
    for (size_t i = 0; i < input.languages.size(); ++i) {
        auto const& language = input.languages[i];
        // windows runs in the same order as input.languages, so one index serves both. The loop
        // above has already read each of these files once.
        engine::Image window = engine::loadPng((input.assets / windows[i]).string());
        std::string name = "texts_" + std::to_string(language.index) + ".png";
        if (!engine::savePng((folder / name).string(), textScreens(input.font, *language.table, window))) {
            error = "preview: cannot write " + name;
            return false;
        }
    }
    return true;
}

}
