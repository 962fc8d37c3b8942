#pragma once

#include "app/NativePostDelegate.h"
#include "app/TextureUpdateWrapper.h"
#include "app/TrackedTouch.h"
#include "engine/scene/Layer.h"

#include <string>

class AdMediationManager;
class CAppInfoDownloadManager;
class TextureUpdateManager;

// Base of every full-screen layer: a colour layer that takes key events, follows one finger,
// steps the background services each frame, remembers the looping music so it resumes after the
// application returns to the foreground, and asks the host to confirm quitting on the back key.
// Derived screens set their colour, enable touches and schedule `tick` in their initialisation.
class LayerBase : public engine::LayerColor, public TextureUpdateWrapper, public NativePostDelegate {
public:
    LayerBase();

    // Does nothing here; screens that follow touches of their own override it.
    virtual void TouchCancel();
    // The end of a post this screen started; does nothing here.
    virtual void SendTweetEnd(int result);
    void NativePostDelegatePostEnd(int result) override;
    virtual void applicationDidEnterBackground();
    // Plays the remembered looping music again.
    virtual void applicationWillEnterForeground();
    // Steps the texture reload registry, the ad mediation settings and the promoted-app
    // catalogue, in that order. A screen that overrides it calls it first.
    virtual void tick(float dt);

    // The touch of `touches` to act on, or null: the followed touch when it is in the list, or,
    // while no touch is followed and `allowNew` is set, the first touch, which is then followed.
    engine::Touch* GetTouch(engine::TouchList const& touches, bool allowNew);
    void ClearTouchCache();
    // A tune played once is not remembered, so only looping music resumes.
    void PlayBGM(char const* name, bool loop);
    void StopBGM();

    void ccTouchesBegan(engine::TouchList const& touches) override;
    void ccTouchesMoved(engine::TouchList const& touches) override;
    // Forgets the followed touch when it ended, or when the list is empty.
    void ccTouchesEnded(engine::TouchList const& touches) override;
    // The same as touches ended, through the virtual handler.
    void ccTouchesCancelled(engine::TouchList const& touches) override;
    // Whatever the key (the phone's back key), the host asks whether to quit.
    void keyReleased(int keyCode) override;

    engine::Touch* GetTrackedTouch() const { return m_touch.get(); }
    std::string const& GetCurrentBGM() const { return m_bgm; }

protected:
    // The singletons, taken at construction; not owned.
    TextureUpdateManager* m_textureUpdateManager { nullptr };
    CAppInfoDownloadManager* m_appInfoDownloadManager { nullptr };
    AdMediationManager* m_adMediationManager { nullptr };

private:
    TrackedTouch m_touch;
    std::string m_bgm;
};
