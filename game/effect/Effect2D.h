#pragma once
// A set of named 2D screen effects (its direct children) of which at most
// one is shown. A name no child has ("none" is used so) hides them all.
#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace heist {

class Transform;

class Effect2D : public ComponentOf<Effect2D> {
 public:
  static constexpr const char* kTypeName = "Effect2D";

  // Direct children by name, filled when the object wakes.
  std::map<std::string, Transform*, std::less<>> effects;

  void Awake() override;
  void StartEffect(std::string_view effect_name);
};

}  // namespace heist
