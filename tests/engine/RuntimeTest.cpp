/*
 * Checks the lifetime of the engine's services, which exist only while a Runtime object does. The
 * tests open a scope, use the services through their shared accessors, and look at what is left
 * once the scope has closed. A node that calls services while it leaves and while it is destroyed
 * shows in which order things are torn down. The death tests cover having no runtime and having
 * two.
 */
#include "engine/app/Runtime.h"

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Says when it is destroyed.
class Marker : public Object {
public:
    // The flag is held by reference and written in the destructor, so it must outlive the object.
    explicit Marker(bool& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~Marker() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

// A node that uses the services as it leaves and as it goes, as the game's nodes do (a texture
// let go of, an object handed to the pool), and writes down what it saw.
class LeavingNode : public Node {
public:
    // The journal and the flag are written while the runtime is being destroyed, so the caller
    // must declare both outside its scope.
    static LeavingNode* create(std::vector<std::string>* journal, bool* handedOverGone)
    {
        auto* node = new LeavingNode();
        node->m_journal = journal;
        node->m_handedOverGone = handedOverGone;
        node->autorelease();
        return node;
    }

    void onExit() override
    {
        m_journal->push_back("exit, " + std::to_string(TextureCache::shared().count()) + " textures");
        Node::onExit();
    }
    ~LeavingNode() override
    {
        // Nothing was stored under this key; the call only has to find the cache still there.
        TextureCache::shared().removeTextureForKey("none.png");
        (new Marker(*m_handedOverGone))->autorelease();
        m_journal->push_back("destroyed, root " + FileUtils::shared().resourceRoot());
    }

private:
    std::vector<std::string>* m_journal { nullptr };
    bool* m_handedOverGone { nullptr };
};

}

TEST(Runtime, ItsScenesLeaveAndGoWhileEveryServiceIsStillThere)
{
    std::vector<std::string> journal;
    bool handedOverGone = false;
    {
        Runtime runtime;
        FileUtils::shared().setResourceRoot("/assets");
        Scene* scene = Scene::create();
        scene->addChild(LeavingNode::create(&journal, &handedOverGone));
        Director::shared().runWithScene(scene);
        Director::shared().step(1.0f / 60);
        // Nothing may have left yet, so the lines checked below come from the end of the scope.
        ASSERT_TRUE(journal.empty());
    }
    // The root is still "/assets" in the destructor, so the settings of the services outlast the
    // nodes too.
    EXPECT_EQ(journal, (std::vector<std::string> { "exit, 0 textures", "destroyed, root /assets" }));
    EXPECT_TRUE(handedOverGone) << "what was handed to the pool while the engine went was released";
}

TEST(Runtime, TheNextRuntimeKeepsNothingOfTheLast)
{
    std::vector<std::string> firstLines;
    {
        Runtime runtime;
        setLogSink([&](std::string const& line) { firstLines.push_back(line); });
        FileUtils::shared().setSearchPaths({ "hd" });
        Director::shared().setContentScaleFactor(2);
        // One step makes the frame count nonzero, so the zero expected below means something.
        Director::shared().step(1.0f / 60);
        log("first");
    }
    Runtime runtime;
    log("second");
    EXPECT_EQ(firstLines, std::vector<std::string> { "first" }) << "a sink goes with its runtime";
    EXPECT_TRUE(FileUtils::shared().searchPaths().empty());
    EXPECT_FLOAT_EQ(Director::shared().getContentScaleFactor(), 1);
    EXPECT_EQ(Director::shared().frameCount(), 0u);
}

TEST(RuntimeDeathTest, AServiceAskedForWithNoRuntimeStopsTheProcessWithAMessage)
{
    // EXPECT_DEATH runs the statement in a child process and matches the pattern against its error
    // output.
    EXPECT_DEATH(Director::shared(), "no runtime alive");
    EXPECT_DEATH(AutoreleasePool::shared(), "no runtime alive");
}

TEST(RuntimeDeathTest, ASecondRuntimeWhileOneLivesStopsTheProcessWithAMessage)
{
    EXPECT_DEATH(
        {
            Runtime first;
            Runtime second;
        },
        "a second runtime");
}
