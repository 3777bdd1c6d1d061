#pragma once
// Movement speeds of the characters, in world units per game step (60 steps
// a second), so the figures in brackets are units per second.
namespace heist {

struct AppConfig {
  static constexpr float MoveSpeed_Max = 0.18333334f;  // 11
  static constexpr float MoveSpeed_Hi = 0.15f;         // 9
  static constexpr float MoveSpeed_Mid = 0.13333334f;  // 8
  static constexpr float MoveSpeed_Low = 0.11666667f;  // 7
};

}  // namespace heist
