#pragma once
// The bot's input: one held arrow-key set per play frame. Keys move the
// player exactly 0.15 along each held axis per step (diagonals are not
// normalised), so a planned walk on a 0.15 lattice is the walk the game
// makes. The plan turns into the --input script the binary replays, with
// the scene's lead-in before play and the taps after the clear.
#include "engine/core/InputScript.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace heist {

class KeyPlan {
 public:
  // Held keys as bits.
  enum : uint8_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };
  // A tap (touch down, then up `hold` frames later) at screen pixels.
  struct Tap {
    long frame = 0;
    glm::vec2 pos{0.0f};
    long hold = 2;
  };
  // Where play sits inside the scene's own frames: play frame 1 is script
  // frame lead_in + 1; `start_taps` come before (tap to start), and
  // `clear_taps` count frames from the frame the clear was reached.
  struct Frame {
    long lead_in = 0;
    std::vector<Tap> start_taps;
    std::vector<Tap> clear_taps;
  };

  // The held-key bits for a step along lattice axes dx, dz in {-1, 0, 1}
  // (world +x is right, world +z is up the screen).
  static uint8_t Keys(int dx, int dz);
  static int DeltaX(uint8_t keys);
  static int DeltaZ(uint8_t keys);

  void Push(uint8_t keys) { keys_.push_back(keys); }
  void Append(const KeyPlan& other) { keys_.insert(keys_.end(), other.keys_.begin(), other.keys_.end()); }
  size_t size() const { return keys_.size(); }
  uint8_t at(size_t i) const { return keys_[i]; }
  void Truncate(size_t n) {
    if (n < keys_.size()) keys_.resize(n);
  }

  // Key events of play frame `i` (0-based): the change from the frame before.
  std::vector<InputEvent> EventsAt(size_t i) const;
  // The whole script; `clear_frame` is the play frame of the clear (1-based)
  // the clear taps count from, and every key is let go after the last frame.
  InputScript ToScript(const Frame& frame, long clear_frame) const;

 private:
  std::vector<uint8_t> keys_;
};

}  // namespace heist
