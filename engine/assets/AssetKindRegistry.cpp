#include "engine/assets/AssetKindRegistry.h"

#include "engine/assets/BuiltinAssetKinds.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace heist {
namespace {

// Compound extensions come before ".json" so "x.prefab.json" is never read
// as the text asset "x.prefab".
constexpr std::array<const char*, 6> kTryOrder = {".prefab.json", ".anim.json", ".wav", ".ogg", ".json", ".png"};

void Put(std::vector<AssetKind>& kinds, AssetKind kind);

struct Store {
  Store() {
    for (auto& k : BuiltinAssetKinds::All()) Put(kinds, std::move(k));
  }
  std::mutex mutex;
  std::vector<AssetKind> kinds;  // registration order
};

void Put(std::vector<AssetKind>& kinds, AssetKind kind) {
  auto it = std::find_if(kinds.begin(), kinds.end(), [&](const AssetKind& k) { return k.extension == kind.extension; });
  if (it != kinds.end())
    *it = std::move(kind);
  else
    kinds.push_back(std::move(kind));
}

// Built on first use, so modules may register from their static
// initialisers whatever the order of translation units.
Store& store() {
  static Store s;
  return s;
}

int Rank(const std::string& extension) {
  auto it = std::find(kTryOrder.begin(), kTryOrder.end(), extension);
  return static_cast<int>(it - kTryOrder.begin());
}

}  // namespace

bool AssetKindRegistry::Register(AssetKind kind) {
  if (kind.extension.empty() || kind.extension.front() != '.' || !kind.decode) return false;
  Store& s = store();
  std::lock_guard lock(s.mutex);
  Put(s.kinds, std::move(kind));
  return true;
}

bool AssetKindRegistry::Has(const std::string& extension) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  return std::any_of(s.kinds.begin(), s.kinds.end(), [&](const AssetKind& k) { return k.extension == extension; });
}

std::vector<AssetKind> AssetKindRegistry::Kinds() {
  Store& s = store();
  std::vector<AssetKind> out;
  {
    std::lock_guard lock(s.mutex);
    out = s.kinds;
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const AssetKind& a, const AssetKind& b) { return Rank(a.extension) < Rank(b.extension); });
  return out;
}

}  // namespace heist
