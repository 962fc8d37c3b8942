#pragma once

#include "app/LayerBase.h"

// The first screen: the splash picture alone for half a second, then the loading mark; the game's
// class loads what it needs on the next frame and hands over on the frame after. It uses the
// engine's per-frame update and leaves the background services alone.
//
// State        each update                                    what leaves it
// Init         nothing                                        always, to Waiting
// Waiting      nothing                                        the splash's half second
// FadeOutEnd   shows the loading mark                         always, to CacheFile
// CacheFile    `tickStateCacheFile`                           always, to ReplaceScene
// ReplaceScene `tickStateReplaceScene`                        always, to Waiting
class LaunchLayerBase : public LayerBase {
public:
    enum State {
        StateWaiting = 0,
        StateInit = 1,
        StateFadeOutEnd = 2,
        StateCacheFile = 3,
        StateReplaceScene = 4,
    };

    virtual void tickStateCacheFile(float dt);
    virtual void tickStateReplaceScene(float dt);
    // The splash has stood for its time.
    void FadeOutEnd();

    void update(float dt) override;

    int32_t m_state { StateInit };

protected:
    // Builds the white layer with the splash and starts its timer.
    bool InitLaunch();
};
