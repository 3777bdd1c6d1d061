/*
 * Turns a text script of timed input into events on an Input, and writes such events back as text.
 * Load reads a file and hands it to Parse, which splits each line into words and has ParseEvent
 * build one event for the frame named first. Apply plays one frame's events: touch, mouse and key
 * changes go through ApplyEvent, while a focus change is returned to the caller. ToText and Save
 * write the grammar ParseEvent reads, so the two must change together. Input's BeginFrame has to
 * run before Apply in a frame, or touch phases and button edges come out wrong.
 */
#include "engine/core/InputScript.h"

#include "engine/core/FileService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace heist {
namespace {

// A line's words; every word of a line is read whole or the line fails.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  // Splits on any white space, so the '\r' of a CRLF line never ends up in a word.
  for (std::string w; in >> w;) words.push_back(std::move(w));
  return words;
}

bool ReadFloat(const std::string& word, float& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  // Overflow reads as infinity and is refused; underflow keeps the tiny value.
  const float v = std::strtof(word.c_str(), &end);
  // The whole word must be consumed: "12.5" passes, while "12px" stops at the p and fails. "nan"
  // is refused too.
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ReadInt(const std::string& word, int& out) {
  // Unlike strtof, from_chars takes no leading '+', and a value outside int fails instead of being
  // clamped.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

// `w` holds the words after the frame number.
std::optional<InputEvent> ParseEvent(const std::vector<std::string>& w, std::string& why) {
  const std::string device = w.size() > 0 ? w[0] : "";
  const std::string action = w.size() > 1 ? w[1] : "";
  // Counts the words the event has consumed, device and action included; the check at the end
  // refuses a line that has more.
  size_t used = 2;
  InputEvent e;
  if (device == "touch") {
    // The error returns below use the comma operator: they set `why`, then return nullopt.
    if (action == "down") e.kind = InputEvent::Kind::TouchDown;
    else if (action == "move") e.kind = InputEvent::Kind::TouchMove;
    else if (action == "up") e.kind = InputEvent::Kind::TouchUp;
    else return why = "touch action must be down, move or up", std::nullopt;
    if (w.size() < 4 || !ReadFloat(w[2], e.x) || !ReadFloat(w[3], e.y)) return why = "touch needs x and y", std::nullopt;
    used = 4;
    // The finger is optional; without it the event keeps its default index.
    if (w.size() > 4) {
      if (!ReadInt(w[4], e.index)) return why = fmt::format("finger '{}' is not a 32-bit integer", w[4]), std::nullopt;
      used = 5;
    }
  } else if (device == "mouse") {
    // Position of x in the line. A move has it right after the action; down and up have the button
    // first, so "mouse down 0 100 200" reads x at 3 and uses 5 words.
    size_t at = 2;
    if (action == "move") {
      e.kind = InputEvent::Kind::MouseMove;
    } else if (action == "down" || action == "up") {
      e.kind = action == "down" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
      if (w.size() < 3 || !ReadInt(w[2], e.index) || e.index < 0 || e.index > 2)
        return why = "mouse button must be 0, 1 or 2", std::nullopt;
      at = 3;
    } else {
      return why = "mouse action must be down, up or move", std::nullopt;
    }
    if (w.size() < at + 2 || !ReadFloat(w[at], e.x) || !ReadFloat(w[at + 1], e.y))
      return why = "mouse needs x and y", std::nullopt;
    used = at + 2;
  } else if (device == "key") {
    if (action == "down") e.kind = InputEvent::Kind::KeyDown;
    else if (action == "up") e.kind = InputEvent::Kind::KeyUp;
    else return why = "key action must be down or up", std::nullopt;
    // A missing name becomes empty text, which KeyFromName turns into None, so it fails like an
    // unknown key. The literal "none" is refused the same way.
    const std::string name = w.size() > 2 ? w[2] : "";
    e.key = KeyFromName(name);
    if (e.key == KeyCode::None) return why = fmt::format("unknown key '{}'", name), std::nullopt;
    used = 3;
  } else if (device == "focus") {
    if (action == "in") e.kind = InputEvent::Kind::FocusIn;
    else if (action == "out") e.kind = InputEvent::Kind::FocusOut;
    else return why = "focus must be in or out", std::nullopt;
  } else {
    return why = fmt::format("unknown device '{}'", device), std::nullopt;
  }
  if (w.size() > used) return why = fmt::format("unexpected '{}'", w[used]), std::nullopt;
  return e;
}

const char* KindText(InputEvent::Kind k) {
  switch (k) {
    case InputEvent::Kind::TouchDown: return "touch down";
    case InputEvent::Kind::TouchMove: return "touch move";
    case InputEvent::Kind::TouchUp: return "touch up";
    case InputEvent::Kind::MouseDown: return "mouse down";
    case InputEvent::Kind::MouseUp: return "mouse up";
    case InputEvent::Kind::MouseMove: return "mouse move";
    case InputEvent::Kind::KeyDown: return "key down";
    case InputEvent::Kind::KeyUp: return "key up";
    case InputEvent::Kind::FocusIn: return "focus in";
    case InputEvent::Kind::FocusOut: return "focus out";
  }
  return "";
}

}  // namespace

// Stops at the first bad line and returns no partial script.
std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so errors give the line as an editor
    // shows it.
    ++number;
    // A comment may also follow an event on the same line.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;  // only other white space, such as a form feed
    long frame = 0;
    auto [end, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), frame);
    // Refuses a partly numeric word such as "12a", where parsing ends before the word does, as
    // well as 0 and negative frames.
    if (ec != std::errc() || end != words[0].data() + words[0].size() || frame < 1) {
      error = fmt::format("line {}: expected a frame number of 1 or more", number);
      return std::nullopt;
    }
    // ParseEvent expects the device at index 0.
    words.erase(words.begin());
    std::string why;
    auto e = ParseEvent(words, why);
    if (!e) {
      error = fmt::format("line {}: {}", number, why);
      return std::nullopt;
    }
    script.Add(frame, *e);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::string why;
  auto text = FileService::ReadFile(path, &why, kMaxFileSize);
  if (!text) {
    error = fmt::format("{}: cannot read: {}", path, why);
    return std::nullopt;
  }
  auto s = Parse(*text, why);
  if (!s) error = fmt::format("{}: {}", path, why);
  return s;
}

void InputScript::ApplyEvent(const InputEvent& e, Input& input) {
  auto find = [&](int id) {
    return std::find_if(input.touches.begin(), input.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
  };
  glm::vec2 pos{e.x, e.y};
  switch (e.kind) {
    case InputEvent::Kind::TouchDown: {
      auto it = find(e.index);
      // A second down for a finger still in the list restarts that touch, so an id never appears
      // twice.
      if (it == input.touches.end()) input.touches.push_back({e.index, pos, TouchPhase::Began});
      else *it = {e.index, pos, TouchPhase::Began};
      break;
    }
    case InputEvent::Kind::TouchMove:
      // A move or up for a finger that is not down is ignored.
      if (auto it = find(e.index); it != input.touches.end()) {
        it->position = pos;
        // A finger that goes down and moves within one frame stays Began, so the game still sees
        // the touch start, at the moved position.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      }
      break;
    case InputEvent::Kind::TouchUp:
      if (auto it = find(e.index); it != input.touches.end()) {
        it->position = pos;
        // The touch stays in the list for this frame so the game can see it end; the next
        // BeginFrame removes it.
        it->phase = TouchPhase::Ended;
      }
      break;
    case InputEvent::Kind::MouseDown:
      input.mousePosition = pos;
      input.SetMouseButton(e.index, true);
      break;
    case InputEvent::Kind::MouseUp:
      input.mousePosition = pos;
      input.SetMouseButton(e.index, false);
      break;
    case InputEvent::Kind::MouseMove: input.mousePosition = pos; break;
    case InputEvent::Kind::KeyDown: input.SetKey(e.key, true); break;
    case InputEvent::Kind::KeyUp: input.SetKey(e.key, false); break;
    // Input holds no focus state; Apply picks these events out before calling here.
    case InputEvent::Kind::FocusIn:
    case InputEvent::Kind::FocusOut: break;
  }
}

std::optional<bool> InputScript::Apply(long frame, Input& input) const {
  auto it = events_.find(frame);
  if (it == events_.end()) return std::nullopt;
  // Stays empty when the frame has no focus event. With several, the last wins: "focus out" then
  // "focus in" gives true.
  std::optional<bool> focus;
  for (const auto& e : it->second) {
    if (e.kind == InputEvent::Kind::FocusIn) focus = true;
    else if (e.kind == InputEvent::Kind::FocusOut) focus = false;
    else ApplyEvent(e, input);
  }
  return focus;
}

std::string InputScript::ToText() const {
  std::string out = "# heist input script: <frame> <device> <action> ...\n";
  for (const auto& [frame, list] : events_) {
    for (const auto& e : list) {
      out += fmt::format("{} {}", frame, KindText(e.kind));
      // Positions as the shortest text that reads back as the same float, so
      // a recorded session replays exactly.
      switch (e.kind) {
        // The word order must be the one ParseEvent reads: a touch puts its finger after the
        // position, a mouse button goes before it.
        case InputEvent::Kind::TouchDown:
        case InputEvent::Kind::TouchMove:
        case InputEvent::Kind::TouchUp: out += fmt::format(" {} {} {}", e.x, e.y, e.index); break;
        case InputEvent::Kind::MouseDown:
        case InputEvent::Kind::MouseUp: out += fmt::format(" {} {} {}", e.index, e.x, e.y); break;
        case InputEvent::Kind::MouseMove: out += fmt::format(" {} {}", e.x, e.y); break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: out += fmt::format(" {}", KeyName(e.key)); break;
        // Focus lines are already complete with the text from KindText.
        default: break;
      }
      out += "\n";
    }
  }
  return out;
}

bool InputScript::Save(const std::string& path, std::string& error) const {
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    error = fmt::format("{}: cannot write: {}", path, std::strerror(errno));
    return false;
  }
  out << ToText();
  // Closing flushes the buffered text, so a write that fails only then is still caught by the
  // check below.
  out.close();
  if (!out) {
    error = fmt::format("{}: write failed", path);
    return false;
  }
  return true;
}

}  // namespace heist
