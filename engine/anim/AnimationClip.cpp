/*
 * Turns a JSON clip description into keyframe curves and timed events, and samples them onto a
 * transform tree. Parse stops at the first bad entry, and its message gains a curve and a clip
 * prefix on the way out. In playback, ClipTime folds a running state time into the clip and Apply
 * poses the tree at that folded time. EventsIn takes the unfolded state time instead, so it can
 * tell one loop pass from the next.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace heist {
namespace {

// Enough for any sane frame; a stall over a tiny looping clip would
// otherwise send thousands of calls at once.
constexpr int kMaxHitsPerWindow = 64;

// Expects u in 0..1. The eased curve is flat at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, while
// 0.5 stays 0.5.
float Ease(AnimEase ease, float u) {
  if (ease == AnimEase::EaseInOut) return u * u * (3.0f - 2.0f * u);
  return u;
}

std::optional<AnimProperty> PropertyByName(const std::string& s) {
  if (s == "position") return AnimProperty::Position;
  if (s == "rotation") return AnimProperty::Rotation;
  if (s == "scale") return AnimProperty::Scale;
  if (s == "active") return AnimProperty::Active;
  return std::nullopt;
}

std::optional<AnimEase> EaseByName(const std::string& s) {
  if (s == "linear") return AnimEase::Linear;
  if (s == "easeInOut") return AnimEase::EaseInOut;
  return std::nullopt;
}

bool ParseKey(const Json& node, AnimProperty property, AnimKey& key, std::string& error) {
  JsonFields f(node);
  f.Field("time", key.time);
  // Read raw because the expected type depends on the property: a boolean for active, a vector for
  // the rest.
  const Json* v = f.Raw("value");
  if (!f.ok()) {
    error = f.error();
    return false;
  }
  if (!v) {
    error = "key without a value";
    return false;
  }
  if (property == AnimProperty::Active) {
    if (!v->is_boolean()) {
      error = "an active key needs a boolean value";
      return false;
    }
    key.value = glm::vec3(v->get<bool>() ? 1.0f : 0.0f);
    return true;
  }
  // JsonFields reads named members, so the bare value is wrapped in a one-member object to reuse
  // its vector parsing and error text.
  Json holder = {{"value", *v}};
  JsonFields vf(holder);
  vf.Field("value", key.value);
  if (!vf.ok()) {
    error = vf.error();
    return false;
  }
  return true;
}

bool ParseCurve(const Json& node, AnimEase default_ease, AnimCurve& curve, std::string& error) {
  JsonFields f(node);
  std::string property, ease;
  f.Field("path", curve.path);
  f.Field("property", property);
  f.Field("ease", ease);
  if (!f.ok()) {
    error = f.error();
    return false;
  }
  auto prop = PropertyByName(property);
  if (!prop) {
    error = fmt::format("curve '{}': unknown property '{}' (position, rotation, scale or active)", curve.path,
                        property);
    return false;
  }
  curve.property = *prop;
  curve.ease = default_ease;
  if (!ease.empty()) {
    auto e = EaseByName(ease);
    if (!e) {
      error = fmt::format("curve '{}': unknown ease '{}' (linear or easeInOut)", curve.path, ease);
      return false;
    }
    curve.ease = *e;
  }
  const Json* keys = f.Raw("keys");
  // Parse takes keys.back() of each curve when it derives the length, so an empty list must fail
  // here.
  if (!keys || !keys->is_array() || keys->empty()) {
    error = fmt::format("curve '{}': 'keys' must be a non-empty list", curve.path);
    return false;
  }
  for (const Json& k : *keys) {
    AnimKey key;
    if (!ParseKey(k, curve.property, key, error)) {
      error = fmt::format("curve '{}': {}", curve.path, error);
      return false;
    }
    curve.keys.push_back(key);
  }
  // Evaluate's binary search needs this order. Stability lets two keys at one time make a jump:
  // mid-curve, the value runs up to the first and continues from the second.
  std::stable_sort(curve.keys.begin(), curve.keys.end(),
                   [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
  return true;
}

}  // namespace

glm::vec3 AnimCurve::Evaluate(float t) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // After the two clamps t lies strictly between the first and last key times, so next is neither
  // begin() nor end() and next - 1 is valid.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.time; });
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  // On/off states step: the earlier key holds until the next key's time is reached.
  if (property == AnimProperty::Active) return a.value;
  float span = b.time - a.time;
  float u = span > 0.0f ? (t - a.time) / span : 1.0f;
  // Rotation is blended per Euler component, not by the shortest way: 350 to 10 turns back through
  // 180, whereas 350 to 370 turns 20 forward.
  return a.value + (b.value - a.value) * Ease(ease, u);
}

// With length 2, state time 5 gives 1 when looping and 2 otherwise; a looping clip at exactly 4 is
// back at 0. The early return also keeps a zero length out of fmod.
float AnimationClip::ClipTime(double state_time) const {
  if (length <= 0.0f || state_time <= 0.0) return 0.0f;
  if (loop) return static_cast<float>(std::fmod(state_time, static_cast<double>(length)));
  return static_cast<float>(std::min(state_time, static_cast<double>(length)));
}

// Writes local values in curve order, so a later curve for the same target and property wins;
// whatever has no curve keeps its current value. Unresolved paths are skipped and, if a list is
// given, added once even when that list is reused across calls.
void AnimationClip::Apply(Transform& root, float t, std::vector<std::string>* missing) const {
  for (const AnimCurve& c : curves) {
    Transform* target = root.Find(c.path);
    if (!target) {
      if (missing && std::find(missing->begin(), missing->end(), c.path) == missing->end())
        missing->push_back(c.path);
      continue;
    }
    glm::vec3 v = c.Evaluate(t);
    switch (c.property) {
      case AnimProperty::Position: target->SetLocalPosition(v); break;
      case AnimProperty::Rotation: target->SetLocalEulerAngles(v); break;
      case AnimProperty::Scale: target->SetLocalScale(v); break;
      case AnimProperty::Active: target->gameObject().SetActive(v.x != 0.0f); break;
    }
  }
}

// The window is open at from and closed at to, so adjoining windows report a shared edge once;
// include_from lets a first window catch an event at its very start. Hits are appended to out and
// point into this clip's events, which must outlive them.
void AnimationClip::EventsIn(double from, double to, bool include_from, std::vector<AnimEventHit>& out) const {
  size_t first = out.size();
  if (to < from) return;
  bool repeats = loop && length > 0.0f;
  for (const AnimEvent& e : events) {
    double te = e.time;
    if (te < 0.0 || te > length) continue;
    if (!repeats) {
      if ((te > from || (include_from && te == from)) && te <= to) out.push_back({te, &e});
      continue;
    }
    double period = length;
    // First pass at or after from: with length 2, an event at 0.5 and from 3, ceil(1.25) = 2 gives
    // 4.5. Without the clamp, an event at the clip's end with from 0 would get pass -1 and land at
    // time 0.
    double k = std::max(0.0, std::ceil((from - te) / period));
    for (int n = 0; n < kMaxHitsPerWindow; ++n, k += 1.0) {
      double at = te + k * period;
      if (at > to) break;
      if (at < from || (at == from && !include_from)) continue;
      out.push_back({at, &e});
    }
  }
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                   [](const AnimEventHit& a, const AnimEventHit& b) { return a.at < b.at; });
  // The loop limit applies per event, so several events can still exceed it together. Cutting
  // after the sort keeps the earliest hits.
  if (out.size() - first > static_cast<size_t>(kMaxHitsPerWindow))
    out.resize(first + static_cast<size_t>(kMaxHitsPerWindow));
}

std::optional<AnimationClip> AnimationClip::Parse(const Json& node, std::string& error) {
  AnimationClip clip;
  JsonFields f(node);
  std::string ease;
  bool has_length = f.Has("length");
  f.Field("name", clip.name);
  f.Field("length", clip.length);
  f.Field("loop", clip.loop);
  f.Field("ease", ease);
  if (!f.ok()) {
    error = fmt::format("clip '{}': {}", clip.name, f.error());
    return std::nullopt;
  }
  if (clip.name.empty()) {
    error = "clip without a name";
    return std::nullopt;
  }
  AnimEase default_ease = AnimEase::Linear;
  if (!ease.empty()) {
    auto e = EaseByName(ease);
    if (!e) {
      error = fmt::format("clip '{}': unknown ease '{}' (linear or easeInOut)", clip.name, ease);
      return std::nullopt;
    }
    default_ease = *e;
  }
  if (const Json* curves = f.Raw("curves")) {
    if (!curves->is_array()) {
      error = fmt::format("clip '{}': 'curves' is not a list", clip.name);
      return std::nullopt;
    }
    for (const Json& c : *curves) {
      AnimCurve curve;
      if (!ParseCurve(c, default_ease, curve, error)) {
        error = fmt::format("clip '{}': {}", clip.name, error);
        return std::nullopt;
      }
      clip.curves.push_back(std::move(curve));
    }
  }
  if (const Json* events = f.Raw("events")) {
    if (!events->is_array()) {
      error = fmt::format("clip '{}': 'events' is not a list", clip.name);
      return std::nullopt;
    }
    for (const Json& e : *events) {
      AnimEvent ev;
      JsonFields ef(e);
      ef.Field("time", ev.time);
      ef.Field("method", ev.method);
      ef.Field("arg", ev.arg);
      if (!ef.ok() || ev.method.empty()) {
        error = fmt::format("clip '{}': event: {}", clip.name, ef.ok() ? "no method name" : ef.error());
        return std::nullopt;
      }
      clip.events.push_back(std::move(ev));
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  // Only an absent length is derived, from the latest key or event: keys up to 1.5 and an event at
  // 2 give 2. A given length stands even if shorter, and EventsIn then skips events beyond it.
  if (!has_length) {
    for (const AnimCurve& c : clip.curves) clip.length = std::max(clip.length, c.keys.back().time);
    for (const AnimEvent& e : clip.events) clip.length = std::max(clip.length, e.time);
  }
  // The negated comparison also rejects NaN, which a plain "< 0" test would let through.
  if (!(clip.length >= 0.0f) || !std::isfinite(clip.length)) {
    error = fmt::format("clip '{}': length must be a finite number of seconds, not negative", clip.name);
    return std::nullopt;
  }
  return clip;
}

}  // namespace heist
