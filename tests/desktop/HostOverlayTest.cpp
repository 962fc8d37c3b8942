/*
 * Checks the overlay drawn over the game in two ways: overlayPartAt must name the part under a
 * view point, and HostOverlay::draw must colour the matching pixels and leave the others clear.
 * Both kinds of test build their input with banner and question, so the same content is used for
 * presses and for pictures. Points are in a view of 320 by 480, while the drawn image is 640 by
 * 960 pixels.
 */
#include "HostOverlay.h"

#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace {

using desktop::OverlayContent;
using desktop::OverlayPart;

OverlayContent banner(bool shown, std::optional<int> popup = std::nullopt)
{
    OverlayContent content;
    content.ads.network = "performEventAdMob";
    content.ads.bannerShown = shown;
    content.ads.popupType = popup;
    content.adLabel = "Ad space";
    return content;
}

// Starts from a shown banner and a popup, so the tests can see that the question takes precedence
// over both.
OverlayContent question()
{
    OverlayContent content = banner(true, 1);
    content.quit = OverlayContent::Question { "Quit the game?", "Yes", "No" };
    return content;
}

TEST(HostOverlay, PressesOutsideTheBandReachTheGameUnlessAQuestionIsAsked)
{
    struct Case {
        char const* name;
        OverlayContent content;
        float x, y;
        OverlayPart part;
    };
    // The band starts at y 430 with the edge included: 430 is the banner, 429.9 the game. While a
    // question is asked, a point off its two buttons gives QuitVeil, even at (250, 450), where the
    // popup would otherwise answer.
    Case const cases[] = {
        { "hidden banner", banner(false), 100, 460, OverlayPart::None },
        { "on the banner", banner(true), 100, 460, OverlayPart::Banner },
        { "top edge of the band", banner(true), 100, 430, OverlayPart::Banner },
        { "just above the band", banner(true), 100, 429.9f, OverlayPart::None },
        { "the game above a banner", banner(true), 160, 200, OverlayPart::None },
        { "on the popup", banner(true, 3), 250, 450, OverlayPart::Popup },
        { "popup without banner", banner(false, 3), 250, 450, OverlayPart::Popup },
        { "beside the popup, no banner", banner(false, 3), 100, 450, OverlayPart::None },
        { "yes", question(), 100, 260, OverlayPart::QuitYes },
        { "no", question(), 200, 260, OverlayPart::QuitNo },
        { "the question covers the rest", question(), 160, 40, OverlayPart::QuitVeil },
        { "even the popup", question(), 250, 450, OverlayPart::QuitVeil },
    };
    for (Case const& c : cases)
        EXPECT_EQ(desktop::overlayPartAt(c.content, { c.x, c.y }), c.part) << c.name;
}

class HostOverlayDrawTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // A frame of 640 by 960 at scale 2 is 320 by 480 points; alphaAt relies on that factor
        // when it doubles its coordinates.
        director().setFrameSize({ 640, 960 });
        director().setContentScaleFactor(2);
    }

    // How many colours a row of frame pixels holds.
    static size_t coloursInRow(engine::Image const& image, int y)
    {
        // Red, green and blue are packed into one number and alpha is left out, so pixels that
        // differ only in alpha count as one colour.
        std::set<uint32_t> colours;
        for (int x = 0; x < image.width; ++x) {
            uint8_t const* p = image.pixel(x, y);
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
        return colours.size();
    }

    // The alpha of the overlay at a view point.
    static int alphaAt(engine::Image const& image, float x, float y) { return image.pixel(int(x * 2), int(y * 2))[3]; }
};

TEST_F(HostOverlayDrawTest, TheBannerIsDrawnOnlyInItsBandAndTheQuestionOverAll)
{
    desktop::HostOverlay overlay;
    EXPECT_TRUE(overlay.empty(banner(false)));
    EXPECT_FALSE(overlay.empty(banner(true)));

    engine::Image const& strip = overlay.draw(banner(true));
    ASSERT_EQ(strip.width, 640);
    ASSERT_EQ(strip.height, 960);
    // View point (2, 478) is pixel (4, 956), near the bottom of the band; y 429 is pixel row 858,
    // just above the band's first row, 860.
    EXPECT_GT(alphaAt(strip, 2, 478), 200);
    EXPECT_EQ(alphaAt(strip, 2, 429), 0);
    EXPECT_EQ(alphaAt(strip, 160, 100), 0);
    // The label is written in the strip: it holds more than one colour.
    EXPECT_GT(coloursInRow(strip, 910), 1u);

    // draw returns a reference, so the checks on the strip are finished before the next picture is
    // drawn.
    engine::Image const& asked = overlay.draw(question());
    EXPECT_GT(alphaAt(asked, 160, 100), 0);
    // This point lies on the yes button, which has to be nearly opaque; the veil elsewhere only
    // has to be visible.
    EXPECT_GT(alphaAt(asked, 100, 260), 200);
}

TEST_F(HostOverlayDrawTest, TheNoticeIsWrittenAboveTheBandAndLeavesTheRestClear)
{
    desktop::HostOverlay overlay;
    OverlayContent content;
    content.notice = "Copied to the clipboard";
    ASSERT_FALSE(overlay.empty(content));
    engine::Image const& shown = overlay.draw(content);
    EXPECT_GT(alphaAt(shown, 160, 406), 200);
    // Pixel row 812 is view y 406, the height probed above, so the extra colours come from the
    // notice's text.
    EXPECT_GT(coloursInRow(shown, 812), 1u);
    EXPECT_EQ(alphaAt(shown, 160, 440), 0);
    EXPECT_EQ(alphaAt(shown, 160, 300), 0);
    // A press on the notice is the game's.
    EXPECT_EQ(desktop::overlayPartAt(content, { 160, 406 }), OverlayPart::None);
}

}
