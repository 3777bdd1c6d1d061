#pragma once
// Mapping from JSON objects to plain records: a missing key keeps the
// record's default, an unknown key is ignored, and a value of the wrong type
// leaves the field as it was and records an error the caller can read.
// Nothing here throws.
#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace heist {

using Json = nlohmann::json;

// Parses text; nullopt and `error` set when it is not JSON. A key given
// twice in one object keeps its last value, as JSON readers do, but each
// repeat adds "duplicate key '<path>'" to `warnings` when given, so the
// caller can name its file.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr,
                              std::vector<std::string>* warnings = nullptr);

class JsonFields {
 public:
  explicit JsonFields(const Json& object);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Values read with a loss the caller should report, such as a number
  // beyond float range (read as the largest float of its sign).
  const std::vector<std::string>& warnings() const { return warnings_; }
  bool Has(const char* key) const;
  const Json* Raw(const char* key) const;

  void Field(const char* key, bool& out);
  void Field(const char* key, int& out);
  void Field(const char* key, int64_t& out);
  void Field(const char* key, float& out);
  void Field(const char* key, double& out);
  void Field(const char* key, std::string& out);
  void Field(const char* key, glm::vec2& out);
  void Field(const char* key, glm::vec3& out);
  void Field(const char* key, glm::vec4& out);
  void Field(const char* key, std::vector<int>& out);
  void Field(const char* key, std::vector<float>& out);
  void Field(const char* key, std::vector<std::string>& out);

  template <typename E>
    requires std::is_enum_v<E>
  void Field(const char* key, E& out) {
    int v = static_cast<int>(out);
    Field(key, v);
    out = static_cast<E>(v);
  }

  // Records a failure found by the caller's own checks.
  void Fail(std::string message);

 private:
  const Json* Lookup(const char* key);
  void WrongType(const char* key, const char* expected, const Json& got);
  template <typename T>
  bool FloatArray(const char* key, T& out, int n);
  float ToFloat(const char* key, const Json& v);

  const Json& object_;
  std::string error_;
  std::vector<std::string> warnings_;
};

}  // namespace heist
