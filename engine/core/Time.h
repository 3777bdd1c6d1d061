#pragma once
// Frame timing as the game reads it. The frame driver advances it once per
// frame; game code only reads it.
namespace heist {

struct Time {
  float deltaTime = 0.0f;          // scaled duration of the last frame, seconds
  float unscaledDeltaTime = 0.0f;  // real duration of the last frame, seconds
  float timeScale = 1.0f;
  double time = 0.0;                // scaled seconds since start
  double unscaledTime = 0.0;        // unscaled seconds since start
  double realtimeSinceStartup = 0.0;
  double timeSinceLevelLoad = 0.0;  // scaled seconds since the last single scene load
  long frameCount = 0;
  int targetFrameRate = -1;  // -1: as fast as the platform presents

  // Advances by one frame of `unscaled_dt` real seconds.
  void Advance(float unscaled_dt) {
    unscaledDeltaTime = unscaled_dt;
    deltaTime = unscaled_dt * timeScale;
    time += deltaTime;
    unscaledTime += unscaled_dt;
    realtimeSinceStartup += unscaled_dt;
    timeSinceLevelLoad += deltaTime;
    ++frameCount;
  }
};

}  // namespace heist
