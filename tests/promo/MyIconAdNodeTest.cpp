/*
 * Checks how a MyIconAdNode row is filled, laid out, refreshed and tapped. Tests write app lists
 * and icons into the caches directory through the fixture, load the catalogue from them and only
 * then build a row, because `create` already fills it. `UpdateIcon` draws a new selection; since
 * that is shuffled, the checks use sorted values or sets, or repeat the update many times. Touches
 * go straight to `ToucheBegan` and `ToucheEnded`, and their effect is read from the sprites and
 * from the calls the recording host has kept.
 */
#include "PromoFixture.h"

#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "promo/CAppInfoDownloadManager.h"
#include "promo/MyIconAdNode.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::describe;

namespace {

// Brings the 57-pixel normal icon to 50 units: 57 * 0.87718 = 49.999.
constexpr float kIconScale = 0.87718f;

class MyIconAdNodeTest : public promo_testing::PromoFixture {
protected:
    // A catalogue of apps "1".."n" in group 1, every icon on disk.
    void catalogueOf(int count)
    {
        std::vector<promo_testing::ListedApp> apps;
        for (int i = 1; i <= count; ++i) {
            std::string index = std::to_string(i);
            apps.push_back(listed(index, "app" + index));
            cacheIcons(index);
        }
        // Loading comes last, since it reads the list files from disk. With the old list empty,
        // every app comes from the new one.
        cacheLists({}, apps);
        loadCachedCatalogue();
    }

    // At most 4 icons with a gap of 23 between them, centred on x 160 and 32 below the top edge.
    // The last argument selects the group; with -1 the group 1 apps of `catalogueOf` are shown.
    MyIconAdNode* titleRow() { return MyIconAdNode::create({ 160, 32 }, 4, kIconScale, 23, -1); }

    static std::vector<float> centresX(MyIconAdNode const* node)
    {
        std::vector<float> xs;
        for (auto const& icon : node->m_icons)
            xs.push_back(icon->m_sprite->getPosition().x);
        // The order of `m_icons` need not run from left to right, so sorting makes the centres
        // comparable with an ascending list.
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    // The view point of an icon's centre, where a finger lands on it.
    static engine::Vec2 viewPointOf(MyIconAdNodeInfo const& icon)
    {
        return engine::Director::shared().convertToUI(icon.m_sprite->getPosition());
    }

    std::vector<std::string> openedURLs() const
    {
        std::vector<std::string> urls;
        for (auto const& call : m_host.callsTo("OpenURL"))
            urls.push_back(describe(call.arguments.at(0)));
        return urls;
    }
};

}

TEST_F(MyIconAdNodeTest, TheRowIsCentredOnItsPositionWithOneStepPerIcon)
{
    struct Case {
        int apps;
        std::vector<float> xs;
    };
    // One step is an icon plus a gap, 50 + 23 = 73. Two icons lie half a step either side of 160
    // (123.5 and 196.5), and four lie at 36.5 and 109.5 either side. Six apps give the same
    // centres as four because the row holds no more than 4.
    Case const cases[] = {
        { 1, { 160 } },
        { 2, { 123.5f, 196.5f } },
        { 4, { 50.5f, 123.5f, 196.5f, 269.5f } },
        { 6, { 50.5f, 123.5f, 196.5f, 269.5f } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apps << " apps");
        relaunch();
        // Clears the files of the previous case, so that only this case's lists and icons are on
        // disk when the catalogue loads.
        std::filesystem::remove_all(appInfo());
        catalogueOf(c.apps);
        MyIconAdNode* node = titleRow();
        std::vector<float> xs = centresX(node);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], c.xs[i], 0.01f);
        for (auto const& icon : node->m_icons) {
            // The row's y counts down from the top of a 480-high view, while sprite positions
            // count up from the bottom.
            EXPECT_FLOAT_EQ(icon->m_sprite->getPosition().y, 480 - 32);
            EXPECT_FLOAT_EQ(icon->m_sprite->getScale(), kIconScale);
            EXPECT_EQ(icon->m_sprite->getParent(), node);
            EXPECT_NEAR(icon->m_sprite->boundingBox().size.width, 50, 0.01f);
        }
    }
}

TEST_F(MyIconAdNodeTest, EachUpdateShufflesTheAppsAndShowsEveryOneOverTime)
{
    catalogueOf(6);
    // A fixed seed, set before the row is first filled, makes the 30 shuffles the same on every
    // run.
    engine::seedRandom(3);
    MyIconAdNode* node = titleRow();
    std::set<std::string> seen;
    // Keeps each row in its order, so the same four apps in another order count as a different
    // row, whereas `seen` ignores order.
    std::set<std::vector<std::string>> rows;
    for (int update = 0; update < 30; ++update) {
        node->UpdateIcon();
        std::vector<std::string> row;
        for (auto const& icon : node->m_icons)
            row.push_back(icon->m_appId);
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(std::set<std::string>(row.begin(), row.end()).size(), 4u) << "an app shows once per row";
        EXPECT_EQ(node->getChildrenCount(), 4u) << "old sprites are removed";
        seen.insert(row.begin(), row.end());
        rows.insert(row);
    }
    // A row shows 4 of the 6 apps, so reaching all six takes at least two different selections.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_GT(rows.size(), 1u);
}

TEST_F(MyIconAdNodeTest, InstalledAppsAreNeverShownAndOfflineTheRowIsEmpty)
{
    catalogueOf(3);
    // The host is asked about full package names, while the catalogue entry holds just the last
    // part, "app2".
    m_host.installed = { "jp.co.kestrowe.app2" };
    MyIconAdNode* node = titleRow();
    // A single update could miss the installed app by luck of the shuffle, hence the repetition.
    // Three listed apps less one installed leave two icons each time.
    for (int update = 0; update < 20; ++update) {
        node->UpdateIcon();
        ASSERT_EQ(node->m_icons.size(), 2u);
        for (auto const& icon : node->m_icons)
            EXPECT_NE(icon->m_appId, "app2");
    }

    // The row still holds two icons here, so the update has to take away existing sprites and not
    // merely add none.
    m_host.online = false;
    node->UpdateIcon();
    EXPECT_THAT(node->m_icons, IsEmpty());
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(MyIconAdNodeTest, AnIconThatDoesNotLoadLeavesAGapAndIsNotReadAgainUntilItChanges)
{
    catalogueOf(2);
    // Overwrites the file after the catalogue has loaded, so the app stays listed while its
    // picture cannot be decoded.
    writeFile(appInfo() / "app_icon_1.png", "not a picture");
    engine::TextureCache& textures = engine::TextureCache::shared();
    // Starts with no cached textures, so both icons must be read from disk and the count below is
    // exact.
    textures.removeAllTextures();
    uint64_t decodes = textures.decodeCount();
    MyIconAdNode* node = titleRow();
    ASSERT_EQ(node->m_icons.size(), 1u);
    EXPECT_EQ(node->m_icons[0]->m_appId, "app2");
    float x = node->m_icons[0]->m_sprite->getPosition().x;
    // The shuffle decides which of the two places app2 gets, so either is accepted. A row laid out
    // again for a single icon would put it at 160 instead.
    EXPECT_TRUE(std::abs(x - 123.5f) < 0.01f || std::abs(x - 196.5f) < 0.01f) << x;
    // Both files were read once: the good picture stays cached, the broken one is remembered.
    EXPECT_EQ(textures.decodeCount(), decodes + 2);

    for (int refresh = 0; refresh < 5; ++refresh)
        node->UpdateIcon();
    EXPECT_EQ(node->m_icons.size(), 1u);
    EXPECT_EQ(textures.decodeCount(), decodes + 2) << "the broken picture was decoded again";

    writeFile(appInfo() / "app_icon_1.png", iconsOf("1").normal);
    node->UpdateIcon();
    EXPECT_EQ(node->m_icons.size(), 2u) << "the repaired picture was not read";
    // One more decode than before: the repaired file is read and the good picture still comes from
    // the cache.
    EXPECT_EQ(textures.decodeCount(), decodes + 3);
}

TEST_F(MyIconAdNodeTest, ARowForOneGroupShowsOnlyThatGroup)
{
    cacheLists({}, { listed("1", "one", "1"), listed("2", "two", "2"), listed("3", "three", "2") });
    for (char const* index : { "1", "2", "3" })
        cacheIcons(index);
    loadCachedCatalogue();
    // The last argument restricts the row to group 2, which leaves two of the three apps for the
    // four places.
    MyIconAdNode* ending = MyIconAdNode::create({ 160, 312 }, 4, kIconScale, 23, 2);
    std::vector<std::string> ids;
    for (auto const& icon : ending->m_icons)
        ids.push_back(icon->m_appId);
    std::sort(ids.begin(), ids.end());
    EXPECT_THAT(ids, ElementsAre("three", "two"));
    EXPECT_FLOAT_EQ(ending->m_icons[0]->m_sprite->getPosition().y, 480 - 312);
}

TEST_F(MyIconAdNodeTest, ATapOpensTheStoreOnlyWhenItEndsOnThePressedIcon)
{
    enum class End {
        OnPressed,
        OnOther,
        Cancel,
    };
    struct Case {
        char const* name;
        bool downOnIcon;
        End end;
        bool opens;
    };
    Case const cases[] = {
        { "down and up on one icon", true, End::OnPressed, true },
        { "up on another icon", true, End::OnOther, false },
        { "cancelled", true, End::Cancel, false },
        { "down beside the icons, up on one", false, End::OnPressed, false },
    };
    catalogueOf(2);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the URLs and sounds of the previous case, as the checks below expect exact lists
        // of calls.
        m_host.calls.clear();
        MyIconAdNode* node = titleRow();
        ASSERT_EQ(node->m_icons.size(), 2u);
        MyIconAdNodeInfo& first = *node->m_icons[0];
        MyIconAdNodeInfo& second = *node->m_icons[1];

        // With two icons, 160 is the middle of the gap: the icons end at 148.5 and begin again at
        // 171.5, so this finger misses both.
        engine::Touch down(1, c.downOnIcon ? viewPointOf(first) : engine::Vec2 { 160, 32 }, 480);
        node->ToucheBegan({ &down });
        // A pressed icon is darkened to half brightness; white means that no press was taken.
        EXPECT_EQ(first.m_sprite->getColor(), (c.downOnIcon ? engine::Color3B { 128, 128, 128 } : engine::Color3B { 255, 255, 255 }));

        engine::Touch up(1, c.end == End::OnOther ? viewPointOf(second) : viewPointOf(first), 480);
        // An empty touch list stands for a cancelled touch: the press ends without a point at
        // which it could open anything.
        node->ToucheEnded(c.end == End::Cancel ? engine::TouchList {} : engine::TouchList { &up });

        // However the touch ended, the tint and the pressed icon must be gone, or the next touch
        // would start from a stale press.
        EXPECT_EQ(first.m_sprite->getColor(), (engine::Color3B { 255, 255, 255 }));
        EXPECT_FALSE(node->m_pressedIcon);
        if (c.opens) {
            EXPECT_THAT(openedURLs(), ElementsAre(first.m_url));
            EXPECT_EQ(first.m_url, "https://store.example/details?id=" + first.m_appId);
            ASSERT_EQ(m_host.callsTo("PlayEffectAsync").size(), 1u);
            EXPECT_THAT(describe(m_host.callsTo("PlayEffectAsync")[0].arguments), ElementsAre("0", "se00.ogg"));
        } else {
            EXPECT_THAT(openedURLs(), IsEmpty());
            EXPECT_THAT(m_host.callsTo("PlayEffectAsync"), IsEmpty());
        }
    }
}

TEST_F(MyIconAdNodeTest, AHiddenRowTakesNoPress)
{
    catalogueOf(1);
    MyIconAdNode* node = titleRow();
    node->setVisible(false);
    // The finger is exactly on the icon, so being hidden is the only reason left for refusing the
    // press.
    engine::Touch touch(1, viewPointOf(*node->m_icons[0]), 480);
    EXPECT_FALSE(node->ToucheBegan({ &touch }));
    EXPECT_FALSE(node->ToucheEnded({ &touch }));
    EXPECT_FALSE(node->m_pressedIcon);
    EXPECT_THAT(openedURLs(), IsEmpty());
}

TEST_F(MyIconAdNodeTest, ARowBuiltAfterAnIconWasReplacedShowsTheNewPicture)
{
    // The cached normal icon is an older, smaller picture that no longer matches its digest.
    std::vector<promo_testing::ListedApp> const list { listed("1", "one") };
    cacheLists({}, list);
    cacheIcons("1");
    // Must follow `cacheIcons`, which would otherwise overwrite the old picture. The list keeps
    // the digest of the 57-pixel one.
    writeFile(appInfo() / "app_icon_1.png", iconPicture(30, 9));
    loadCachedCatalogue();
    // Building this row also loads the old picture into the texture cache; without that, the last
    // check could not tell whether a stale texture was dropped.
    EXPECT_NEAR(titleRow()->m_icons.at(0)->m_sprite->boundingBox().size.width, 30 * kIconScale, 0.01f);

    m_server.serve(std::string(kAppInfoPath) + kOldList, appList({}));
    m_server.serve(std::string(kAppInfoPath) + kNewList, appList(list));
    // Only the normal icon is served, because the cached hd icon still matches its digest.
    m_server.serve(std::string(kAppInfoPath) + "app_icon_1.png", iconsOf("1").normal);
    CAppInfoDownloadManager* catalogue = CAppInfoDownloadManager::sharedAppInfoDownloadManager();
    catalogue->Init();
    runUntil([&] { return catalogue->m_state == CAppInfoDownloadManager::StateIdle; });
    // Proves that the replacement was really downloaded before the new row is judged.
    ASSERT_EQ(m_server.requestCount(std::string(kAppInfoPath) + "app_icon_1.png"), 1u);

    EXPECT_NEAR(titleRow()->m_icons.at(0)->m_sprite->boundingBox().size.width, 57 * kIconScale, 0.01f)
        << "the picture cached under the icon's path was not dropped";
}
