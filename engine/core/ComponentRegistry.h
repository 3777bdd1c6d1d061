#pragma once
// Component types by the names prefab files use. Types register themselves
// at start-up with HEIST_REGISTER_COMPONENT(Type) in their .cpp file.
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
  // A new default component of that type, or none for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace heist

#define HEIST_REGISTER_COMPONENT_CAT2(a, b) a##b
#define HEIST_REGISTER_COMPONENT_CAT(a, b) HEIST_REGISTER_COMPONENT_CAT2(a, b)
#define HEIST_REGISTER_COMPONENT(Type)                                                      \
  static const bool HEIST_REGISTER_COMPONENT_CAT(heist_registered_, __LINE__) =             \
      ::heist::ComponentRegistry::Register(Type::kTypeName, [] { return std::make_unique<Type>(); })
