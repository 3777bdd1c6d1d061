/*
 * Reads the size from the engine's input at each call; the const_cast serves only to reach
 * input(), and nothing is written.
 */
#include "game/admobwrapper/NativeScreenSize.h"

#include "engine/core/Engine.h"

namespace heist {

float NativeScreenSize::GetHeight(const Engine& engine) {
  return static_cast<float>(const_cast<Engine&>(engine).input().screenHeight);
}

float NativeScreenSize::GetWidth(const Engine& engine) {
  return static_cast<float>(const_cast<Engine&>(engine).input().screenWidth);
}

}  // namespace heist
