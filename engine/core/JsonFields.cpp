/*
 * Parses JSON text and copies members of one object into typed variables, reporting trouble
 * through strings rather than exceptions. ParseJson runs the parser with exceptions off and, when
 * the caller wants warnings, with a callback that spots repeated keys. JsonFields then borrows the
 * parsed object by reference, so that value must outlive it. The Field overloads here look up a
 * key, check its type and range, and write the output only on success. The first error sticks
 * while later fields are still read, so a caller can read everything and test ok() once.
 */
#include "engine/core/JsonFields.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace heist {

namespace {

// Follows the parser's events to know the path of each key and the keys an
// object already holds.
class DuplicateKeyWatch {
 public:
  explicit DuplicateKeyWatch(std::vector<std::string>& warnings) : warnings_(warnings) {}

  // Keeps one frame per open object or array. For {"a":[{"x":1},{"x":2,"x":3}]} the end of the
  // first inner object moves the array's index to 1, so the second "x" there is reported as
  // '/a/1/x'.
  bool operator()(int /*depth*/, Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start: frames_.push_back({true, {}, {}, 0}); break;
      case Json::parse_event_t::array_start: frames_.push_back({false, {}, {}, 0}); break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        // Pop first: the finished container counts as an element of the one around it, which must
        // be on top when ElementDone runs.
        if (!frames_.empty()) frames_.pop_back();
        ElementDone();
        break;
      case Json::parse_event_t::key: Key(parsed.is_string() ? parsed.get<std::string>() : parsed.dump()); break;
      case Json::parse_event_t::value: ElementDone(); break;
    }
    // True keeps the element; false would make the parser drop it from the result.
    return true;
  }

 private:
  // `keys` and `key` serve objects, `index` serves arrays; each is the step this container adds to
  // a path.
  struct Frame {
    bool object;
    std::set<std::string> keys;
    std::string key;
    size_t index;
  };

  // A failed insert means the key was already seen in this same object; equal keys in sibling or
  // nested objects have their own frames.
  void Key(std::string key) {
    if (frames_.empty()) return;
    Frame& top = frames_.back();
    if (!top.keys.insert(key).second) warnings_.push_back(fmt::format("duplicate key '{}'", Path(key)));
    top.key = std::move(key);
  }
  void ElementDone() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
  }
  // Leaves out the innermost frame, because `last` is the key being read there and is not stored
  // in that frame yet.
  std::string Path(const std::string& last) const {
    std::string out;
    for (size_t i = 0; i + 1 < frames_.size(); ++i)
      out += frames_[i].object ? "/" + frames_[i].key : fmt::format("/{}", frames_[i].index);
    return out + "/" + last;
  }

  std::vector<std::string>& warnings_;
  std::vector<Frame> frames_;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, std::vector<std::string>* warnings) {
  Json j;
  if (warnings) {
    // Collected apart from the caller's list, so text that turns out to be invalid adds no
    // duplicate-key warnings.
    std::vector<std::string> found;
    DuplicateKeyWatch watch(found);
    j = Json::parse(text.begin(), text.end(), std::ref(watch), false);
    if (!j.is_discarded()) warnings->insert(warnings->end(), found.begin(), found.end());
  } else {
    j = Json::parse(text.begin(), text.end(), nullptr, false);
  }
  if (j.is_discarded()) {
    if (error) {
      // Re-run with exceptions only to get the parser's position message.
      try {
        Json unused = Json::parse(text.begin(), text.end());
        (void)unused;
      } catch (const Json::exception& e) {
        *error = e.what();
      }
      if (error->empty()) *error = "not valid JSON";
    }
    return std::nullopt;
  }
  return j;
}

// A non-object is an error from the start. Has and Raw test for it again, so later Field calls
// find nothing and leave their outputs alone.
JsonFields::JsonFields(const Json& object) : object_(object) {
  if (!object_.is_object()) error_ = fmt::format("expected an object, got {}", object_.type_name());
}

bool JsonFields::Has(const char* key) const {
  return object_.is_object() && object_.contains(key);
}

// The pointer leads into the borrowed object. A key whose value is null still counts as present,
// so the typed readers report it as a wrong type instead of keeping the default silently.
const Json* JsonFields::Raw(const char* key) const {
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

const Json* JsonFields::Lookup(const char* key) { return Raw(key); }

// Keeps the first message only; later ones are dropped, so the reported fault is the earliest in
// reading order.
void JsonFields::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

void JsonFields::WrongType(const char* key, const char* expected, const Json& got) {
  Fail(fmt::format("field '{}': expected {}, got {}", key, expected, got.type_name()));
}

void JsonFields::Field(const char* key, bool& out) {
  const Json* v = Lookup(key);
  if (!v) return;
  if (v->is_boolean()) out = v->get<bool>();
  else WrongType(key, "a boolean", *v);
}

namespace {

// An integer that fits T. Values above the signed 64-bit range are held
// unsigned and would wrap to negatives if read as signed.
template <typename T>
bool FitsInteger(const Json& v, T& out) {
  // The caller has checked that v is an integer. With T = int, 3000000000 is held unsigned and
  // exceeds 2147483647, so it is refused here; -5 is held signed and takes the path below.
  if (v.is_number_unsigned()) {
    uint64_t x = v.get<uint64_t>();
    if (x > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(x);
    return true;
  }
  int64_t x = v.get<int64_t>();
  if (x < std::numeric_limits<T>::min() || x > std::numeric_limits<T>::max()) return false;
  out = static_cast<T>(x);
  return true;
}

}  // namespace

void JsonFields::Field(const char* key, int& out) {
  const Json* v = Lookup(key);
  if (!v) return;
  // Accepts signed and unsigned integers, but not 3.0, which the parser stores as a floating-point
  // number.
  if (!v->is_number_integer()) return WrongType(key, "an integer", *v);
  int x = 0;
  if (FitsInteger(*v, x)) out = x;
  else Fail(fmt::format("field '{}': {} is out of range", key, v->dump()));
}

void JsonFields::Field(const char* key, int64_t& out) {
  const Json* v = Lookup(key);
  if (!v) return;
  if (!v->is_number_integer()) return WrongType(key, "an integer", *v);
  int64_t x = 0;
  if (FitsInteger(*v, x)) out = x;
  else Fail(fmt::format("field '{}': {} is out of range", key, v->dump()));
}

// Clamps before narrowing, since converting a finite double outside float's range is undefined.
// 1e39 becomes about 3.4e38 with a warning, not an error; an infinity or NaN passes through as it
// is.
float JsonFields::ToFloat(const char* key, const Json& v) {
  const double d = v.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isfinite(d) && std::fabs(d) > kMax) {
    warnings_.push_back(fmt::format("field '{}': {} is beyond float range; read as {}", key, v.dump(),
                                    d > 0 ? "the largest float" : "the lowest float"));
    return d > 0 ? static_cast<float>(kMax) : static_cast<float>(-kMax);
  }
  return static_cast<float>(d);
}

void JsonFields::Field(const char* key, float& out) {
  const Json* v = Lookup(key);
  if (!v) return;
  // Integers count as numbers too, so 2 reads as 2.0.
  if (v->is_number()) out = ToFloat(key, *v);
  else WrongType(key, "a number", *v);
}

void JsonFields::Field(const char* key, double& out) {
  const Json* v = Lookup(key);
  if (!v) return;
  if (v->is_number()) out = v->get<double>();
  else WrongType(key, "a number", *v);
}

void JsonFields::Field(const char* key, std::string& out) {
  const Json* v = Lookup(key);
  if (!v) return;
  if (v->is_string()) out = v->get<std::string>();
  else WrongType(key, "a string", *v);
}

// The length must match exactly: two numbers for a vec3 are an error, not a partial fill.
template <typename T>
bool JsonFields::FloatArray(const char* key, T& out, int n) {
  const Json* v = Lookup(key);
  if (!v) return false;
  if (!v->is_array() || static_cast<int>(v->size()) != n) {
    Fail(fmt::format("field '{}': expected an array of {} numbers", key, n));
    return false;
  }
  // Filled as a copy so the result is all or nothing: [1, "a", 3] fails at element 1 and `out`
  // keeps all its old components.
  T tmp = out;
  for (int i = 0; i < n; ++i) {
    if (!(*v)[i].is_number()) {
      Fail(fmt::format("field '{}': element {} is not a number", key, i));
      return false;
    }
    tmp[i] = ToFloat(key, (*v)[i]);
  }
  out = tmp;
  return true;
}

void JsonFields::Field(const char* key, glm::vec2& out) { FloatArray(key, out, 2); }
void JsonFields::Field(const char* key, glm::vec3& out) { FloatArray(key, out, 3); }
void JsonFields::Field(const char* key, glm::vec4& out) { FloatArray(key, out, 4); }

// Replaces the whole vector or leaves it untouched: an empty array clears `out`, while the first
// bad element stops the read and discards what was gathered.
void JsonFields::Field(const char* key, std::vector<int>& out) {
  const Json* v = Lookup(key);
  if (!v) return;
  if (!v->is_array()) return WrongType(key, "an array", *v);
  std::vector<int> tmp;
  for (const auto& e : *v) {
    if (!e.is_number_integer()) return Fail(fmt::format("field '{}': element is not an integer", key));
    int x = 0;
    if (!FitsInteger(e, x)) return Fail(fmt::format("field '{}': element {} is out of range", key, e.dump()));
    tmp.push_back(x);
  }
  out = std::move(tmp);
}

// Elements go through ToFloat, so each oversized one is clamped and adds its own warning under the
// field's key.
void JsonFields::Field(const char* key, std::vector<float>& out) {
  const Json* v = Lookup(key);
  if (!v) return;
  if (!v->is_array()) return WrongType(key, "an array", *v);
  std::vector<float> tmp;
  for (const auto& e : *v) {
    if (!e.is_number()) return Fail(fmt::format("field '{}': element is not a number", key));
    tmp.push_back(ToFloat(key, e));
  }
  out = std::move(tmp);
}

// Same all-or-nothing rule; numbers are not turned into strings.
void JsonFields::Field(const char* key, std::vector<std::string>& out) {
  const Json* v = Lookup(key);
  if (!v) return;
  if (!v->is_array()) return WrongType(key, "an array", *v);
  std::vector<std::string> tmp;
  for (const auto& e : *v) {
    if (!e.is_string()) return Fail(fmt::format("field '{}': element is not a string", key));
    tmp.push_back(e.get<std::string>());
  }
  out = std::move(tmp);
}

}  // namespace heist
