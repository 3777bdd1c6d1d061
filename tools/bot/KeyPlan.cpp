/*
 * Turns held-key sets into press and release events and places them, with the taps, on one script
 * timeline. EventsAt compares neighbouring frames, and ToScript shifts the results past the
 * lead-in.
 */
#include "tools/bot/KeyPlan.h"

namespace heist {

namespace {

struct Bit {
  uint8_t bit;
  KeyCode key;
};
constexpr Bit kBits[] = {{KeyPlan::kUp, KeyCode::Up},
                         {KeyPlan::kDown, KeyCode::Down},
                         {KeyPlan::kLeft, KeyCode::Left},
                         {KeyPlan::kRight, KeyCode::Right}};

void AddChange(uint8_t before, uint8_t after, std::vector<InputEvent>& out) {
  for (const Bit& b : kBits) {
    // A key held over several frames yields one press and one release, with nothing between.
    if ((before & b.bit) == (after & b.bit)) continue;
    InputEvent e;
    e.kind = (after & b.bit) ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = b.key;
    out.push_back(e);
  }
}

void AddTap(InputScript& script, const KeyPlan::Tap& tap, long frame) {
  InputEvent down;
  down.kind = InputEvent::Kind::TouchDown;
  down.x = tap.pos.x;
  down.y = tap.pos.y;
  InputEvent up = down;
  up.kind = InputEvent::Kind::TouchUp;
  script.Add(frame, down);
  script.Add(frame + tap.hold, up);
}

}  // namespace

uint8_t KeyPlan::Keys(int dx, int dz) {
  uint8_t k = 0;
  if (dz > 0) k |= kUp;
  if (dz < 0) k |= kDown;
  if (dx < 0) k |= kLeft;
  if (dx > 0) k |= kRight;
  return k;
}

// If opposite bits are both set, right wins here and down wins in DeltaZ; Keys never sets such a
// pair.
int KeyPlan::DeltaX(uint8_t keys) { return (keys & kRight) ? 1 : (keys & kLeft) ? -1 : 0; }
int KeyPlan::DeltaZ(uint8_t keys) { return (keys & kDown) ? -1 : (keys & kUp) ? 1 : 0; }

std::vector<InputEvent> KeyPlan::EventsAt(size_t i) const {
  std::vector<InputEvent> out;
  // Frames before the start and past the end count as no keys held.
  const uint8_t before = i == 0 ? 0 : (i - 1 < keys_.size() ? keys_[i - 1] : 0);
  const uint8_t after = i < keys_.size() ? keys_[i] : 0;
  AddChange(before, after, out);
  return out;
}

InputScript KeyPlan::ToScript(const Frame& frame, long clear_frame) const {
  InputScript script;
  for (const Tap& tap : frame.start_taps) AddTap(script, tap, tap.frame);
  // The extra pass at size() releases the last keys: with a lead-in of 100 and 3 key sets, steps
  // fall on frames 101 to 103 and the release on 104.
  for (size_t i = 0; i <= keys_.size(); ++i)
    for (const InputEvent& e : EventsAt(i)) script.Add(frame.lead_in + static_cast<long>(i) + 1, e);
  for (const Tap& tap : frame.clear_taps) AddTap(script, tap, frame.lead_in + clear_frame + tap.frame);
  return script;
}

}  // namespace heist
