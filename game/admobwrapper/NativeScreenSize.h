#pragma once
// The screen's size in pixels as the platform reports it.
namespace heist {

class Engine;

class NativeScreenSize {
 public:
  static float GetHeight(const Engine& engine);
  static float GetWidth(const Engine& engine);
};

}  // namespace heist
