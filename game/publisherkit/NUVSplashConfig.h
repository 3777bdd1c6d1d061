#pragma once
// The two scenes the splash knows by name: its own, unloaded at the end,
// and the one it loads behind the logo.
namespace heist {

struct NUVSplashConfig {
  static constexpr const char* SplashSceneName = "NUVSplash";
  static constexpr const char* NextSceneName = "MainScene";
};

}  // namespace heist
