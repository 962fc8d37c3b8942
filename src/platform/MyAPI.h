#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <string>

namespace engine {
class Node;
}

// The game's free functions for sound, hit tests, small files and every call into the host.
// Sound names are base names without extension; the files are "<name>.ogg".
namespace MyAPI {

// Sound, gated by the settings' sound and music switches.
void PlayEffectAsync(char const* name, bool loop);
unsigned int PlayEffect(char const* name, bool loop);
void PreloadEffect(char const* name);
void PlayBackgroundMusic(char const* name, bool loop);
void StopBackgroundMusic();

// Small files. `WriteFile` creates one directory level and replaces the file only when every byte
// was written, so a failed write keeps the previous file.
bool IsFileExist(char const* path);
bool WriteFile(char const* directory, char const* fileName, void const* data, size_t length);
void GetMD5String(char const* path, std::string& out);

bool IsLangJapanese();

// Touch tests against a sprite's rectangle in its parent's space; all four edges count as inside.
bool IsHit(engine::Node const* sprite, engine::Vec2 const& point);
bool IsHit(engine::Node const* sprite, engine::Vec2 const& point, engine::Rect const& margin);

// Forwarders to the ad mediation settings; they do nothing while offline.
void RotateAd();
void RotateAdRandom();
int GetRandomPopupAdType();

// Calls into the host activity. A host method that cannot be found is skipped: outputs stay as
// they were, the network counts as online and an app as installed. A null text goes to the host as null.
void GetString(char const* key, std::string& out, int index);
void GetCachesPath(std::string& out);
bool IsInternetConnection();
void SelectViewAd(char const* name);
void ShowAdView(bool show, float duration);
void ShowPopupAdView(int type);
void HideAdViewAnimate();
void OpenURLPopup(char const* url);
void OpenAppStore(char const* appId, char const* url);
void ShowAppReviewScreen();
void PlayEffectAsyncCore(char const* file, bool loop);
void SendShareText(char const* text, char const* image);
bool IsInstalledApp(char const* name);
void ShowQuitMessageBox();
void SetGLViewPoint(int x1, int y1, int x2, int y2);

// Built from localized texts, without a host method of their own. The store link format is
// returned as the host gave it; fill it with `FormatText`, never with printf.
void GetAppURL(std::string& out);
void GetReviewURL(std::string& out);
void GetAppStoreLinkFormat(int store, std::string& out);

// Fixed answers on this platform.
bool IsSoundPlayEnable();
bool IsEnableDownloadSSPSetting();
void GetURLScheme(std::string& out);
// The platform's icon-ad views do not exist here: no view is made (id 0) and nothing is shown.
int MakeIconAdView(int kind, engine::Vec2 const& position, int iconCount, bool vertical, int width, int height);
void ShowHideIconAdView(int id, bool show);
void DestroyIconAdView(int id);
void InitMask();

}

namespace MyAPILocal {
// The localized text for `key` in the player's chosen language.
void GetString(char const* key, std::string& out);
}
