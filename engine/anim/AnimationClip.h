#pragma once
// A named clip of keyed values on the animated object and its descendants.
// Each curve keys one property of the object at `path` (relative to the
// animated object, "" for the object itself): local position, local
// rotation as Euler degrees (interpolated per angle, so 0 to 360 spins a
// whole turn), local scale, or the active flag (held from one key to the
// next). Events call a named method with an int on the animated object.
#include "engine/core/JsonFields.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace heist {

class Transform;

enum class AnimProperty { Position, Rotation, Scale, Active };
enum class AnimEase { Linear, EaseInOut };

struct AnimKey {
  float time = 0.0f;        // seconds from the clip start
  glm::vec3 value{0.0f};    // the active flag keys use value.x (0 off, else on)
};

struct AnimCurve {
  std::string path;  // "" is the animated object itself
  AnimProperty property = AnimProperty::Position;
  AnimEase ease = AnimEase::Linear;
  std::vector<AnimKey> keys;  // sorted by time

  // The value at `t` seconds: held before the first and after the last key.
  glm::vec3 Evaluate(float t) const;
};

struct AnimEvent {
  float time = 0.0f;  // seconds from the clip start
  std::string method;
  int arg = 0;
};

// One occurrence of an event due in a window of state time.
struct AnimEventHit {
  double at = 0.0;  // state time (seconds since the state began) it falls on
  const AnimEvent* event = nullptr;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;  // seconds; a looping clip repeats with this period
  bool loop = false;
  std::vector<AnimCurve> curves;
  std::vector<AnimEvent> events;  // sorted by time

  // Clip-local time for `state_time` seconds since the clip started: wraps
  // when looping, holds at the end otherwise.
  float ClipTime(double state_time) const;
  // Writes every curve at clip time `t` onto the subtree of `root`. Paths
  // that name no object are skipped and reported in `missing` once each.
  void Apply(Transform& root, float t, std::vector<std::string>* missing = nullptr) const;
  // Event occurrences with state time in (from, to], or [from, to] when
  // `include_from`, in time order. A looping clip repeats its events each
  // cycle; a huge step is capped so it cannot flood the receivers.
  void EventsIn(double from, double to, bool include_from, std::vector<AnimEventHit>& out) const;

  // Reads {"name", "length", "loop", "ease", "curves": [...], "events": [...]};
  // none with `error` set on a fault. "length" defaults to the last key or
  // event time.
  static std::optional<AnimationClip> Parse(const Json& node, std::string& error);
};

}  // namespace heist
