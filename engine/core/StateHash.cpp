/*
 * Feeds the scene trees into one running hash, the persistent scene first. Order matters
 * throughout: changing what is fed, or when, changes every result and breaks comparison with
 * stored hashes.
 */
#include "engine/core/StateHash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <cstring>
#include <string_view>

namespace heist {
namespace {

class Fnv {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      // FNV-1a mixes the byte in before multiplying; swapping the two steps would give plain
      // FNV-1.
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  // Length first, so "ab"+"c" and "a"+"bc" differ.
  void Text(std::string_view s) {
    uint64_t n = s.size();
    Bytes(&n, sizeof n);
    Bytes(s.data(), s.size());
  }
  void Floats(const float* v, int n) {
    for (int i = 0; i < n; ++i) {
      uint32_t bits;
      // Copying the bits keeps 0.0 and -0.0 apart, although they compare equal.
      std::memcpy(&bits, &v[i], sizeof bits);
      Bytes(&bits, sizeof bits);
    }
  }
  void Count(int n) { Bytes(&n, sizeof n); }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

void Walk(const Transform& t, Fnv& h) {
  const GameObject& obj = t.gameObject();
  h.Text(obj.name());
  h.Count(obj.activeSelf() ? 1 : 0);
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  const float pos[3] = {p.x, p.y, p.z};
  const float rot[4] = {q.x, q.y, q.z, q.w};
  h.Floats(pos, 3);
  h.Floats(rot, 4);
  // The child count marks where this object's subtree ends, so A holding B differs from A followed
  // by a sibling B.
  h.Count(t.childCount());
  for (int i = 0; i < t.childCount(); ++i) Walk(*t.GetChild(i), h);
}

void Hash(const Scene& scene, Fnv& h) {
  h.Text(scene.name());
  h.Count(scene.rootCount());
  // Walks the raw root list, so destroyed roots that are still listed count too, in line with
  // rootCount.
  for (const auto& root : scene.roots()) Walk(root->transform(), h);
}

}  // namespace

uint64_t StateHash::Of(Engine& engine) {
  Fnv h;
  Hash(engine.scenes().persistentScene(), h);
  for (const auto& scene : engine.scenes().scenes()) Hash(*scene, h);
  return h.value();
}

std::string StateHash::Hex(uint64_t hash) { return fmt::format("{:016x}", hash); }

}  // namespace heist
