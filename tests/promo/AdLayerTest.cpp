/*
 * Checks when a banner layer has the host show or hide its banner, and when its timer rotates the
 * ad networks. A test builds a running layer with runLayer, switches it with SetShowAd, lets time
 * pass with layerFrames, then reads the recorded host calls and the mediation manager's position.
 * Showing waits for the layer's tick, so frames must pass before the request reaches the host.
 */
#include "PromoFixture.h"

#include "promo/AdLayer.h"
#include "promo/AdMediationManager.h"
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class AdLayerTest : public promo_testing::PromoFixture {
protected:
    // A title-like scene holding a banner layer, built with the given settings interval.
    AdLayer* runLayer(int refreshSeconds)
    {
        // Set before the layer is created, so that the layer picks it up as its m_adRefreshTime.
        settings().timeAdRefreshTime = refreshSeconds;
        AdLayer* layer = AdLayer::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer, 10);
        director().replaceScene(scene);
        director().step(1.0f / 60);
        return layer;
    }

    // Frames of the director only: the layer's scheduled tick runs, the mediation manager does not.
    void layerFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().step(1.0f / 60);
    }
};

}

TEST_F(AdLayerTest, TheBannerIsRequestedOnceUntilItIsHidden)
{
    AdLayer* layer = runLayer(30);
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(layer->getContentSize(), (engine::Size { 320, 480 }));

    layer->SetShowAd(true);
    layer->SetShowAd(true);
    EXPECT_EQ(layer->m_bannerState, AdLayer::BannerRequested);
    EXPECT_THAT(m_host.callsTo("showAdBanner"), IsEmpty()) << "the banner is asked for on the next tick";
    layerFrames(3);
    EXPECT_EQ(m_host.callsTo("showAdBanner").size(), 1u);
    EXPECT_EQ(layer->m_bannerState, AdLayer::BannerShown);
    EXPECT_TRUE(layer->IsShowAd());

    layer->SetShowAd(true);
    layerFrames(3);
    EXPECT_EQ(m_host.callsTo("showAdBanner").size(), 1u);

    layer->SetShowAd(false);
    EXPECT_EQ(layer->m_bannerState, AdLayer::BannerOff);
    // Hiding reaches the host at once, with no frame in between, unlike showing.
    EXPECT_EQ(m_host.callsTo("hideAdBanner").size(), 1u);
    layer->SetShowAd(true);
    layerFrames(1);
    EXPECT_EQ(m_host.callsTo("showAdBanner").size(), 2u);
}

TEST_F(AdLayerTest, TheTimerRotatesTheBannerOnlyWithAnIntervalAndSeveralNetworks)
{
    struct Case {
        char const* name;
        int refreshSeconds;
        std::vector<std::string> networks;
        // With a 2 s interval the position moves when the banner appears, then at about 2 s and 4
        // s, giving 3. It may pass the number of networks because wrapping is done by the
        // manager's own frames, which do not run here.
        int rotations; // in 5 s, counting the one when the banner appears
    };
    Case const cases[] = {
        { "every 2 s with two networks", 2, { "A", "B" }, 3 },
        { "interval 0 turns the timer off", 0, { "A", "B" }, 1 },
        { "one network has nothing to rotate to", 2, { "A" }, 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        ads()->m_adFuncs = c.networks;
        AdLayer* layer = runLayer(c.refreshSeconds);
        EXPECT_FLOAT_EQ(layer->m_adRefreshTime, static_cast<float>(c.refreshSeconds));
        layer->SetShowAd(true);
        layerFrames(300);
        EXPECT_EQ(ads()->m_currentAd, c.rotations);
    }
}

TEST_F(AdLayerTest, NoRotationWhileHiddenOrOffline)
{
    ads()->m_adFuncs = { "A", "B" };
    AdLayer* layer = runLayer(1);
    // 150 frames are 2.5 s, long enough for a 1 s timer to have fired twice.
    layerFrames(150);
    EXPECT_EQ(ads()->m_currentAd, 0) << "hidden";

    m_host.online = false;
    layer->SetShowAd(true);
    layerFrames(150);
    EXPECT_EQ(ads()->m_currentAd, 0) << "offline";
    EXPECT_THAT(m_host.callsTo("showAdBanner"), IsEmpty());
    // One call for 150 offline frames: hiding is not repeated on each tick.
    EXPECT_EQ(m_host.callsTo("hideAdBanner").size(), 1u) << "offline the host's banner is hidden";
}
