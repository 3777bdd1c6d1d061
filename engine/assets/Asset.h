#pragma once
// A loaded packaged asset. Every kind derives from Asset, so callers hold
// one pointer type and ask for the kind they expect with As<T>():
//   TextAsset     (".json")        the file's text
//   TemplateAsset (".prefab.json") a detached object tree for Instantiate
//   TextureAsset  (".png")         RGBA pixels on the CPU
//   ValueAsset<T>                  any other kind a module registers
//                                  (animator controllers, audio clips)
#include <memory>
#include <string>

namespace heist {

class Asset {
 public:
  virtual ~Asset() = default;

  // The resource path it was loaded from ("mapparts/wall_01") and the
  // name of its kind ("template", "text", "texture" or a registered one).
  std::string path;
  std::string kind;

  // This asset as `T`, or none when it is another kind.
  template <typename T>
  T* As() {
    return dynamic_cast<T*>(this);
  }
  template <typename T>
  const T* As() const {
    return dynamic_cast<const T*>(this);
  }
};

using AssetPtr = std::shared_ptr<Asset>;

// Wraps a value of a module's own type so that module needs no Asset
// subclass: ValueAsset<AnimatorController>, ValueAsset<AudioClip>.
template <typename T>
class ValueAsset : public Asset {
 public:
  explicit ValueAsset(std::shared_ptr<T> v = nullptr) : value(std::move(v)) {}
  std::shared_ptr<T> value;
};

}  // namespace heist
