#pragma once
// Component types by the names prefab files use. Each folder lists its types
// in one Register...Components() function (engine/ui/UiComponents.h and the
// like); start-up calls them all through RegisterAllComponents().
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static bool Register(std::string name, Factory factory);
  // Registers each type under its kTypeName; false when any name was taken.
  template <typename... T>
  static bool Add() {
    bool fresh = true;
    ((fresh = Register(T::kTypeName, [] { return std::make_unique<T>(); }) && fresh), ...);
    return fresh;
  }
  // A new default component of that type, or none for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace heist
