/*
 * Maps type names to factories in one table shared by the whole process, which Register fills and
 * Create reads to build a component from its name.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <map>

namespace heist {
namespace {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
  // Built on first use, so registering works even during static initialisation.
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
  return table;
}

}  // namespace

bool ComponentRegistry::Register(std::string name, Factory factory) {
  // A duplicate keeps the first factory; name may already be moved from, so the log reads
  // it->first.
  auto [it, fresh] = Table().emplace(std::move(name), std::move(factory));
  if (!fresh) Log::Error("component type '{}' registered twice", it->first);
  return fresh;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, f] : Table()) out.push_back(name);
  return out;
}

}  // namespace heist
