#pragma once

namespace engine {

// The key codes layers receive in `keyReleased` for the phone's two hardware keys. Every host maps
// its own keys (Escape, the Android back key) to these.
inline constexpr int kKeyCodeBack = 6;
inline constexpr int kKeyCodeMenu = 15;

}
