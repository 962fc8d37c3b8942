/*
 * Decides which part of the host's overlay a press lands on, and paints that overlay into a
 * picture of its own. Both work from the same content and share the boxes of the ads and buttons,
 * given in view points; the drawing helpers turn y over for the scene. Drawing builds a node tree
 * for the one call, with later children on top, renders it, and remembers the content so that an
 * equal one gets the finished picture back. The hit test does not depend on anything having been
 * drawn.
 */
#include "HostOverlay.h"

#include "app/DesignScreen.h"
#include "engine/base/Ref.h"
#include "engine/label/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace desktop {

namespace {

constexpr char const* kFont = "dot_font.fnt";
constexpr engine::Color4B kBannerColor { 40, 40, 48, 230 };
constexpr engine::Color4B kPopupColor { 120, 40, 40, 240 };
constexpr engine::Color4B kNoticeColor { 16, 16, 24, 220 };
constexpr engine::Color4B kVeilColor { 0, 0, 0, 160 };
constexpr engine::Color4B kQuestionColor { 24, 24, 32, 255 };
constexpr engine::Color4B kButtonColor { 70, 70, 90, 255 };
constexpr float kDesignHeight = design_screen::kHeight;

// The right and lower edges are outside: the banner band, at y 430 and 50 high, takes 430 but not
// 480. Two boxes that touch therefore never both claim a point.
bool contains(engine::Rect const& box, engine::Vec2 point)
{
    return point.x >= box.origin.x && point.x < box.origin.x + box.size.width && point.y >= box.origin.y
        && point.y < box.origin.y + box.size.height;
}

// A box given in view points (y down) as a colour layer in scene points (y up).
void addBox(engine::Node& root, engine::Rect const& box, engine::Color4B color)
{
    engine::LayerColor* layer = engine::LayerColor::create(color, box.size.width, box.size.height);
    // The layer is placed by its lower edge. For the popup box, at y 434 and 42 high, that is 480
    // - 434 - 42 = 4 points above the bottom of the scene.
    layer->setPosition(box.origin.x, kDesignHeight - box.origin.y - box.size.height);
    root.addChild(layer);
}

// One line of text centred in a box given in view points; `size` is points per font pixel.
void addText(engine::Node& root, std::string const& text, engine::Rect const& box, float size)
{
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kFont, engine::TextAlignment::Center);
    // Without a label the text is left out and its box still shows.
    if (!label)
        return;
    if (engine::Texture* texture = label->getTexture())
        texture->setAliasTexParameters();
    // At a content scale of 2, a `size` of 2 makes a label scale of 4.
    label->setScale(size * engine::Director::shared().getContentScaleFactor());
    label->setPosition(box.origin.x + box.size.width / 2, kDesignHeight - box.origin.y - box.size.height / 2);
    root.addChild(label);
}

}

OverlayPart overlayPartAt(OverlayContent const& content, engine::Vec2 viewPoint)
{
    if (content.quit) {
        if (contains(kQuitYesButton, viewPoint))
            return OverlayPart::QuitYes;
        if (contains(kQuitNoButton, viewPoint))
            return OverlayPart::QuitNo;
        return OverlayPart::QuitVeil;
    }
    // The popup box lies wholly inside the banner band, so it must be asked first; the other way
    // round, a press at (200, 440) would count as the banner while both show. The notice isn't
    // tested, so a press on it gives `None`.
    if (content.ads.popupType && contains(kPopupBox, viewPoint))
        return OverlayPart::Popup;
    if (content.ads.bannerShown && contains(kBannerBand, viewPoint))
        return OverlayPart::Banner;
    return OverlayPart::None;
}

bool HostOverlay::empty(OverlayContent const& content) const
{
    return !content.ads.bannerShown && !content.ads.popupType && content.notice.empty() && !content.quit;
}

engine::Image const& HostOverlay::draw(OverlayContent const& content)
{
    // `m_drawn` is empty until the first picture is finished, so the first call draws even when
    // the content shows nothing.
    if (m_drawn && *m_drawn == content)
        return m_renderer.framebuffer();
    engine::Ref<engine::Node> root(engine::Node::create());
    if (content.ads.bannerShown) {
        addBox(*root, kBannerBand, kBannerColor);
        addText(*root, content.adLabel, kBannerBand, 2);
    }
    if (content.ads.popupType) {
        addBox(*root, kPopupBox, kPopupColor);
        addText(*root, content.adLabel, kPopupBox, 1);
    }
    if (!content.notice.empty()) {
        addBox(*root, kNoticeBox, kNoticeColor);
        addText(*root, content.notice, kNoticeBox, 2);
    }
    if (content.quit) {
        // Added after the ads and the notice so that the veil dims them too; the question's panel
        // and then its buttons go over the veil.
        addBox(*root, { 0, 0, 320, kDesignHeight }, kVeilColor);
        addBox(*root, { 30, 170, 260, 126 }, kQuestionColor);
        addText(*root, content.quit->text, { 30, 180, 260, 56 }, 2);
        addBox(*root, kQuitYesButton, kButtonColor);
        addText(*root, content.quit->yes, kQuitYesButton, 2);
        addBox(*root, kQuitNoButton, kButtonColor);
        addText(*root, content.quit->no, kQuitNoButton, 2);
    }
    engine::Director const& director = engine::Director::shared();
    m_renderer.beginFrame({ director.getWinSize(), director.getContentScaleFactor(), { 0, 0, 0, 0 } });
    root->visit(m_renderer, engine::AffineTransform::identity());
    m_renderer.endFrame();
    // Set once the picture is finished, since the test at the top relies on it describing what the
    // framebuffer holds.
    m_drawn = content;
    return m_renderer.framebuffer();
}

}
