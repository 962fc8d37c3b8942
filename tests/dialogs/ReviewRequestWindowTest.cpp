#include "dialogs/DialogTest.h"

#include "app/CCSpriteUnRetina.h"
#include "dialogs/ReviewRequestWindow.h"
#include "dialogs/ReviewRequestWindowDelegate.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

using engine::Rect;
using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Stands in for the game screen: while the window is open every touch goes to it and nothing
// else; otherwise touches reach the screen below, which records them. On the result it only
// forgets the window.
class ReviewOwner : public engine::Layer, public ReviewRequestWindowDelegate {
public:
    static ReviewOwner* create() { return engine::createAutoreleased<ReviewOwner>(); }
    bool init() override
    {
        Layer::init();
        // Without this the layer would get no touches and could pass none on to the window.
        setTouchEnabled(true);
        return true;
    }
    void open()
    {
        // The child list keeps the window alive; m_window only says where touches go. The owner
        // has to be in the running scene before this is called.
        m_window = ReviewRequestWindow::create(this);
        addChild(m_window, 20);
    }
    void ccTouchesBegan(engine::TouchList const& touches) override
    {
        if (m_window)
            m_window->TouchesBegan(touches);
        else
            below.push_back("down");
    }
    void ccTouchesEnded(engine::TouchList const& touches) override
    {
        if (m_window)
            m_window->TouchesEnded(touches);
        else
            below.push_back("up");
    }
    void ReviewRequestWindowDelegateResult(int result) override
    {
        // The window is deliberately not removed here: the tests check that it leaves by itself.
        // From the next touch on, touches are recorded in below.
        results.push_back(result);
        m_window = nullptr;
    }

    ReviewRequestWindow* m_window { nullptr };
    std::vector<int> results;
    std::vector<std::string> below;
};

class ReviewRequestWindowTest : public testing_support::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The index is the language number, so language 0 gets the first picture and 1 the second.
        // The store address is made by putting AppID in place of %s.
        m_host.localizedByIndex[{ "ReviewRequestWindowName", 0 }] = "review_window_ja.png";
        m_host.localizedByIndex[{ "ReviewRequestWindowName", 1 }] = "review_window_en.png";
        m_host.localized["AppURLFormatGoogle"] = "market://details?id=%s";
        m_host.localized["AppID"] = "com.example.room";
    }

    // Opens the window over a running stand-in screen; the entry animation has not moved yet.
    ReviewRequestWindow* open()
    {
        m_owner = ReviewOwner::create();
        auto* scene = engine::Scene::create();
        scene->addChild(m_owner);
        runScene(scene);
        m_owner->open();
        m_host.calls.clear();
        return m_owner->m_window;
    }
    bool windowOpen() const
    {
        // Searches the children instead of asking m_window, which the owner clears on the answer
        // whether or not the window has really left.
        for (engine::Node* child : m_owner->getChildren()) {
            if (dynamic_cast<ReviewRequestWindow*>(child))
                return true;
        }
        return false;
    }
    // The sprite cut as the window picture.
    static CCSpriteUnRetina* windowSprite(ReviewRequestWindow* window)
    {
        // The cast relies on the batch holding only sprites of this class. The picture is known by
        // its cut, and null means that none has it.
        for (engine::Node* child : window->m_batchNode->getChildren()) {
            auto* sprite = static_cast<CCSpriteUnRetina*>(child);
            if (sprite->getTextureRect() == Rect(0, 0, 118, 110))
                return sprite;
        }
        return nullptr;
    }
    std::vector<std::string> pagesOpened() const
    {
        std::vector<std::string> urls;
        for (auto const& call : m_host.callsTo("OpenURL"))
            urls.push_back(testing_support::describe(call.arguments.front()));
        return urls;
    }

    ReviewOwner* m_owner { nullptr };
};

// kClose and kReview are the middles of the two buttons, for example (242 + 266) / 2 = 254.
// kInside lies on the picture but on neither button.
constexpr Vec2 kClose { 254, 130 };
constexpr Vec2 kReview { 160, 280 };
constexpr Vec2 kInside { 160, 180 };

}

TEST_F(ReviewRequestWindowTest, EachLanguageHasItsOwnPicture)
{
    for (int language : { 0, 1 }) {
        SCOPED_TRACE(language);
        // The window picks its picture while it is created, so the language has to be set first.
        CSettings::sharedSettings()->m_language = language;
        ReviewRequestWindow* window = open();
        char const* file = language == 0 ? "review_window_ja.png" : "review_window_en.png";
        // The cache hands out the same texture for the same file, so comparing pointers is enough
        // to tell the pictures apart.
        EXPECT_EQ(window->m_batchNode->getTexture(), engine::TextureCache::shared().addImage(file));
        EXPECT_THAT(window->m_needTextures, ElementsAre(window->m_batchNode->getTexture()));
    }
}

TEST_F(ReviewRequestWindowTest, SlidesUpOverADarkeningScreen)
{
    ReviewRequestWindow* window = open();
    auto const& sprites = window->m_batchNode->getChildren();
    ASSERT_EQ(sprites.size(), 4u);
    // First in the batch, so the dark sheet lies behind the picture and the highlights.
    engine::Node* dim = sprites[0];
    CCSpriteUnRetina* picture = windowSprite(window);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(dim->getColor(), (engine::Color3B { 0, 0, 0 }));
    EXPECT_EQ(dim->boundingBox(), Rect(0, 0, 320, 480));
    EXPECT_EQ(dim->getOpacity(), 0);
    // The picture starts one screen height below its final place, at 264 - 480 = -216, fully out
    // of sight.
    EXPECT_EQ(picture->getPosition(), Vec2(160, 264 - 480));
    // The highlights are already at their final places while the picture is still below the
    // screen, so they do not slide with it. Measured from the top, the close box runs from 480 -
    // 362 = 118 to 142.
    for (auto [highlight, box] : { std::pair { window->m_closeHighlight, Rect(242, 338, 24, 24) },
             std::pair { window->m_reviewHighlight, Rect(66, 178, 188, 44) } }) {
        EXPECT_EQ(highlight->boundingBox(), box);
        EXPECT_EQ(highlight->getOpacity(), 127);
        EXPECT_FALSE(highlight->isVisible());
    }

    step(0.1f);
    // Only somewhere between start and end is asked for, which leaves the shape of the movement
    // open. The slide is over after 0.3 seconds in all.
    EXPECT_GT(picture->getPositionY(), 264 - 480);
    EXPECT_LT(picture->getPositionY(), 264);
    step(0.2f);
    EXPECT_EQ(picture->getPosition(), gl(160, 216));
    EXPECT_EQ(picture->boundingBox().size, engine::Size(236, 220));
    EXPECT_EQ(dim->getOpacity(), 127);
}

TEST_F(ReviewRequestWindowTest, ButtonsActOnlyWhenPressedAndReleasedOnThem)
{
    struct Case {
        char const* what;
        Vec2 down;
        Vec2 up;
        std::vector<int> results;
        bool toStore;
    };
    // The close button covers (242, 118) to (266, 142), the review button (66, 258) to (254, 302);
    // both reach 16 points further down only.
    Case const cases[] {
        { "close", kClose, kClose, { 0 }, false },
        { "review", kReview, kReview, { 1 }, true },
        { "close, at the foot of its reach", { 254, 158 }, { 266, 158 }, { 0 }, false },
        { "review, at the corners of its reach", { 66, 258 }, { 254, 318 }, { 1 }, true },
        { "review, released outside", kReview, kInside, {}, false },
        { "close, released on review", kClose, kReview, {}, false },
        { "inside the window, off both buttons", kInside, kInside, {}, false },
        { "outside the window", { 10, 460 }, { 10, 460 }, {}, false },
        { "below the close button's reach", { 254, 160 }, { 254, 160 }, {}, false },
        { "right of the close button", { 267, 130 }, { 267, 130 }, {}, false },
        { "above the review button", { 160, 257 }, { 160, 257 }, {}, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ReviewRequestWindow* window = open();
        // Lets the slide finish, so that these cases test the areas alone. Taps during the slide
        // have their own test.
        step(0.3f);
        touchDown(1, c.down.x, c.down.y);
        frames(1);
        touchUp(1, c.up.x, c.up.y);
        frames(1);
        // The edges belong to the reach: the close button ends at 142, and 142 + 16 = 158 still
        // counts while 160 does not.
        EXPECT_EQ(m_owner->results, c.results);
        EXPECT_EQ(m_host.effectsPlayed(), c.results.empty() ? std::vector<std::string>() : std::vector<std::string> { "se00" });
        EXPECT_EQ(pagesOpened(), c.toStore ? std::vector<std::string> { "market://details?id=com.example.room" }
                                           : std::vector<std::string>());
        EXPECT_EQ(windowOpen(), c.results.empty());
        EXPECT_THAT(m_owner->below, IsEmpty()) << "nothing reaches the screen below while the window is open";
        // After an answer the window has been removed and may be destroyed, so its members are
        // read only while it is still among the children.
        if (c.results.empty() && windowOpen()) {
            EXPECT_FALSE(window->m_closeHighlight->isVisible());
            EXPECT_FALSE(window->m_reviewHighlight->isVisible());
            EXPECT_EQ(window->m_pushSprite, nullptr);
        }
    }
}

TEST_F(ReviewRequestWindowTest, PressShowsTheHighlightOfThatButton)
{
    ReviewRequestWindow* window = open();
    touchDown(1, kClose.x, kClose.y);
    frames(1);
    EXPECT_TRUE(window->m_closeHighlight->isVisible());
    EXPECT_FALSE(window->m_reviewHighlight->isVisible());
    // The pressed button is remembered by its highlight sprite, and the release is compared with
    // that.
    EXPECT_EQ(window->m_pushSprite, window->m_closeHighlight);
}

TEST_F(ReviewRequestWindowTest, ButtonsWorkWhileTheWindowSlidesIn)
{
    ReviewRequestWindow* window = open();
    CCSpriteUnRetina* picture = windowSprite(window);
    touchDown(1, kReview.x, kReview.y);
    frames(1);
    touchUp(1, kReview.x, kReview.y);
    // The release is handled in the next frame, so this is the last moment at which the picture
    // can be read. Just one frame of the slide has passed.
    EXPECT_LT(picture->getPositionY(), 264 - 100) << "still far below its place";
    frames(1);
    EXPECT_THAT(m_owner->results, ElementsAre(1));
    EXPECT_FALSE(windowOpen());
}

TEST_F(ReviewRequestWindowTest, FollowsTheFirstFingerOnly)
{
    ReviewRequestWindow* window = open();
    touchDown(1, kReview.x, kReview.y);
    frames(1);
    // The second finger goes down and up on the close button while the first still holds review.
    // Neither may close the window or end the first press.
    touchDown(2, kClose.x, kClose.y);
    frames(1);
    EXPECT_FALSE(window->m_closeHighlight->isVisible());
    touchUp(2, kClose.x, kClose.y);
    frames(1);
    EXPECT_THAT(m_owner->results, IsEmpty());
    EXPECT_TRUE(window->m_reviewHighlight->isVisible());
    touchUp(1, kReview.x, kReview.y);
    frames(1);
    EXPECT_THAT(m_owner->results, ElementsAre(1));
}

TEST_F(ReviewRequestWindowTest, AfterAMissTheNextFingerIsFollowed)
{
    ReviewRequestWindow* window = open();
    tap(kInside.x, kInside.y, 1);
    // The finger has to be forgotten even though it pressed no button, or the window would ignore
    // the next one.
    EXPECT_EQ(window->GetTrackedTouch(), nullptr);
    tap(kClose.x, kClose.y, 2);
    EXPECT_THAT(m_owner->results, ElementsAre(0));
}

TEST_F(ReviewRequestWindowTest, WithoutItsPictureTheFirstTapClosesIt)
{
    // Cleared before opening, so no picture name is found and the window has no batch and no
    // buttons. Since it takes every touch, it has to answer a tap anywhere, or the screen below
    // would stay blocked.
    m_host.localizedByIndex.clear();
    ReviewRequestWindow* window = open();
    EXPECT_EQ(window->m_batchNode, nullptr);
    tap(kInside.x, kInside.y);
    EXPECT_THAT(m_owner->results, ElementsAre(0));
    EXPECT_FALSE(windowOpen());
    EXPECT_THAT(pagesOpened(), IsEmpty());
    tap(kInside.x, kInside.y);
    // One pair only: the tap that closed the window was not also passed to the screen below.
    EXPECT_THAT(m_owner->below, ElementsAre("down", "up"));
}
