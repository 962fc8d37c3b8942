/*
 * Drives the new-game confirmation through an owner layer that ticks it, passes touches on and
 * records the buttons it reports. The node does not run by itself: its state, fade and growth
 * advance only when the owner's update calls tick. Opening therefore leaves it in its initial
 * state until the next frame, which the tests use to look at each stage. Button results come back
 * through the delegate, 0 for left and 1 for right, and removing the node is left to the owner.
 */
#include "dialogs/DialogTest.h"

#include "app/CCSpriteUnRetina.h"
#include "dialogs/NewGameConfirmNode.h"
#include "dialogs/NewGameConfirmNodeDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Stands in for the title page: adds the confirmation above itself, ticks it every frame, hands
// it every touch and records the buttons it reports.
class ConfirmOwner : public engine::Layer, public NewGameConfirmNodeDelegate {
public:
    static ConfirmOwner* create() { return engine::createAutoreleased<ConfirmOwner>(); }
    bool init() override
    {
        Layer::init();
        setTouchEnabled(true);
        scheduleUpdate();
        return true;
    }
    void open()
    {
        // The owner is both parent and delegate, so it has to outlive the node's reports.
        m_confirm = NewGameConfirmNode::create(this);
        addChild(m_confirm, 100);
    }
    void update(float dt) override
    {
        // Null until open() is called, and the scene already runs a frame before that. The touch
        // handlers make no such check, so touches may be sent only after open().
        if (m_confirm)
            m_confirm->tick(dt);
    }
    void ccTouchesBegan(engine::TouchList const& touches) override { m_confirm->TouchesBegan(touches); }
    void ccTouchesEnded(engine::TouchList const& touches) override { m_confirm->TouchesEnded(touches); }
    void NewGameConfirmNodeDelegatePushButton(int button) override { pushed.push_back(button); }

    NewGameConfirmNode* m_confirm { nullptr };
    std::vector<int> pushed;
};

class NewGameConfirmNodeTest : public testing_support::DialogTest {
protected:
    // Opens the confirmation on a running scene; it has not been ticked yet.
    NewGameConfirmNode* open()
    {
        // The scene runs first and the confirmation is added afterwards, so the frame spent on
        // entering doesn't tick it.
        m_owner = ConfirmOwner::create();
        auto* scene = engine::Scene::create();
        scene->addChild(m_owner);
        runScene(scene);
        m_owner->open();
        return m_owner->m_confirm;
    }
    void pressAndRelease(Vec2 down, Vec2 up)
    {
        touchDown(1, down.x, down.y);
        frames(1);
        // The highlight is sampled between press and release because the release hides it again;
        // the test reads the two copies later.
        m_highlightShownOnPress = m_owner->m_confirm->m_highlight->isVisible();
        m_highlightAtOnPress = m_owner->m_confirm->m_highlight->getPosition();
        touchUp(1, up.x, up.y);
        frames(1);
    }

    ConfirmOwner* m_owner { nullptr };
    bool m_highlightShownOnPress { false };
    Vec2 m_highlightAtOnPress;
};

// Centres of the two buttons in view points, 56 to either side of the window's centre at x 160.
// The other two points miss both buttons: one in the gap between 144 and 176, one above the top
// edge at 272.
constexpr Vec2 kLeft { 104, 297 };
constexpr Vec2 kRight { 216, 297 };
constexpr Vec2 kBetween { 160, 297 };
constexpr Vec2 kAbove { 104, 260 };

}

TEST_F(NewGameConfirmNodeTest, FirstTickFadesInTheDimAndGrowsTheWindow)
{
    NewGameConfirmNode* confirm = open();
    EXPECT_EQ(confirm->m_state, NewGameConfirmNode::StateInitShow);
    EXPECT_EQ(confirm->m_window->getPosition(), gl(160, 264));
    EXPECT_EQ(confirm->m_window->getScale(), 0);
    EXPECT_EQ(confirm->m_dimSprite->getOpacity(), 0);
    EXPECT_EQ(confirm->m_dimSprite->getParent(), confirm) << "the dim stays outside the batch";
    EXPECT_EQ(confirm->m_dimSprite->boundingBox(), engine::Rect(0, 0, 320, 480));
    EXPECT_EQ(confirm->m_batchNode->getParent(), confirm->m_window);
    EXPECT_FALSE(confirm->m_highlight->isVisible());

    // The first tick only moves the state on. Growth becomes visible with the second, where the
    // scale lies strictly between 0 and 1.
    frames(1);
    EXPECT_EQ(confirm->m_state, NewGameConfirmNode::StateShow);
    frames(1);
    float early = confirm->m_window->getScale();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 1);
    // A single long step ends the animation. Scale and opacity must stop at exactly 1 and 127
    // rather than overshoot, and the state stays the same.
    step(0.2f);
    EXPECT_EQ(confirm->m_window->getScale(), 1);
    EXPECT_EQ(confirm->m_dimSprite->getOpacity(), 127);
    EXPECT_EQ(confirm->m_state, NewGameConfirmNode::StateShow);
}

TEST_F(NewGameConfirmNodeTest, ReportsAButtonOnlyWhenPressedAndReleasedOnIt)
{
    struct Case {
        char const* what;
        Vec2 down;
        Vec2 up;
        bool highlighted;
        Vec2 highlightAt;
        std::vector<int> pushed;
    };
    // The left button spans 64 to 144 and the right 176 to 256, both from 272 to 322 with edges
    // included, so a press in one corner and a release in the opposite one still counts. Sliding
    // from one button to the other reports neither. The highlight positions are relative to the
    // window, hence -56 and 56.
    Case const cases[] {
        { "left", kLeft, kLeft, true, { -56, -25 }, { 0 } },
        { "right", kRight, kRight, true, { 56, -25 }, { 1 } },
        { "left button's corners count", { 64, 272 }, { 144, 322 }, true, { -56, -25 }, { 0 } },
        { "right button's corners count", { 256, 322 }, { 176, 272 }, true, { 56, -25 }, { 1 } },
        { "left, released on the right", kLeft, kRight, true, { -56, -25 }, {} },
        { "right, released on the left", kRight, kLeft, true, { 56, -25 }, {} },
        { "left, released outside", kLeft, kAbove, true, { -56, -25 }, {} },
        { "between the buttons", kBetween, kBetween, false, {}, {} },
        { "outside, released on a button", kAbove, kLeft, false, {}, {} },
        { "just left of the left button", { 63, 297 }, { 63, 297 }, false, {}, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new owner for each case starts with an empty list of reported buttons, so nothing
        // carries over.
        NewGameConfirmNode* confirm = open();
        frames(1);
        m_host.calls.clear();
        pressAndRelease(c.down, c.up);
        EXPECT_EQ(m_highlightShownOnPress, c.highlighted);
        if (c.highlighted) {
            EXPECT_EQ(m_highlightAtOnPress, c.highlightAt);
        }
        EXPECT_EQ(m_owner->pushed, c.pushed);
        // The sound goes with the report: a press that lights a button but is released elsewhere
        // stays silent.
        EXPECT_EQ(m_host.effectsPlayed(), c.pushed.empty() ? std::vector<std::string>() : std::vector<std::string> { "se00" });
        EXPECT_FALSE(confirm->m_highlight->isVisible());
        EXPECT_EQ(confirm->getParent(), m_owner) << "the node never removes itself";
    }
}

TEST_F(NewGameConfirmNodeTest, TextLinesStandEighteenPointsApartAboveTheCentre)
{
    struct Case {
        char const* first;
        char const* second;
        float contentScale;
        std::vector<std::string> texts;
        std::vector<Vec2> positions;
    };
    // Two lines sit 9 points above and below height 32, at 41 and 23. A single line takes 32
    // itself, whichever of the two texts it is, and an empty text gets no label.
    Case const cases[] {
        { "Start a new game?", "Saved progress will be lost.", 1, { "Start a new game?", "Saved progress will be lost." },
            { { 0, 41 }, { 0, 23 } } },
        { "Start a new game?", "", 1, { "Start a new game?" }, { { 0, 32 } } },
        { "", "Saved progress will be lost.", 2, { "Saved progress will be lost." }, { { 0, 32 } } },
        { "", "", 1, {}, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.first << "\" \"" << c.second << '"');
        m_host.localized["NewGameConfirm1"] = c.first;
        m_host.localized["NewGameConfirm2"] = c.second;
        // Set before opening, since the labels take their scale when they are made: a factor of 2
        // gives scale 4, while the positions stay as they were.
        director().setContentScaleFactor(c.contentScale);
        NewGameConfirmNode* confirm = open();
        std::vector<std::string> texts;
        std::vector<Vec2> positions;
        for (engine::LabelBMFont* label : labelsOf(confirm->m_window)) {
            texts.push_back(label->getString());
            positions.push_back(label->getPosition());
            EXPECT_EQ(label->getZOrder(), 10);
            EXPECT_EQ(label->getScale(), 2 * c.contentScale);
            EXPECT_EQ(label->getColor(), (engine::Color3B { 255, 255, 255 }));
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(positions, c.positions);
        // The batch and every font page are kept for texture reload.
        EXPECT_EQ(confirm->m_needTextures.size(), 1 + c.texts.size());
    }
}

TEST_F(NewGameConfirmNodeTest, ButtonsWorkWhileTheWindowGrows)
{
    NewGameConfirmNode* confirm = open();
    frames(1);
    // The touch goes to the button's place at full size although the window is still smaller, so
    // the hit areas don't grow along with it.
    touchDown(1, kRight.x, kRight.y);
    frames(1);
    touchUp(1, kRight.x, kRight.y);
    frames(1);
    // Confirms that the press and release were over before the window had finished growing;
    // otherwise the test would prove nothing.
    EXPECT_LT(confirm->m_window->getScale(), 1);
    EXPECT_THAT(m_owner->pushed, ElementsAre(1));
}
