#pragma once
// Scripted input: per frame, touch, mouse and key events at screen pixels
// (origin bottom-left). Text format, one event per line, '#' comments:
//   <frame> touch down|move|up <x> <y> [finger]
//   <frame> mouse down|up <button> <x> <y>
//   <frame> mouse move <x> <y>
//   <frame> key down|up <name>        (up down left right w a s d space escape return)
//   <frame> focus in|out
// Frames count from 1, the first frame the engine runs; events of frame N
// are in the input state during frame N. The recorder writes the same format.
#include "engine/core/Input.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace heist {

struct InputEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, MouseDown, MouseUp, MouseMove, KeyDown, KeyUp, FocusIn, FocusOut };
  Kind kind = Kind::TouchDown;
  float x = 0, y = 0;
  int index = 0;  // finger id or mouse button
  KeyCode key = KeyCode::None;
};

class InputScript {
 public:
  // Parses script text; on a fault, nullopt and `error` names the line.
  static std::optional<InputScript> Parse(const std::string& text, std::string& error);
  // Reads a regular file of at most kMaxFileSize bytes.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
  static constexpr uint64_t kMaxFileSize = 64ull << 20;

  void Add(long frame, const InputEvent& e) { events_[frame].push_back(e); }
  // Applies frame `frame`'s events to `input` (after Input::BeginFrame).
  // Returns the focus change of that frame, if any.
  std::optional<bool> Apply(long frame, Input& input) const;
  long lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }
  bool empty() const { return events_.empty(); }

  std::string ToText() const;
  bool Save(const std::string& path, std::string& error) const;

  static void ApplyEvent(const InputEvent& e, Input& input);

 private:
  std::map<long, std::vector<InputEvent>> events_;
};

}  // namespace heist
