#pragma once
// The application's own code module as run-time lookups see it: types by
// full name, each with its public class-wide factories and functions and
// its public per-instance fields. An optional outside SDK binding adds its
// types here when it is linked in; without one, every lookup misses, which
// is how the code finds that the SDK is absent.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace heist {

class RuntimeTypeRegistry {
 public:
  struct Object {
    std::map<std::string, std::string> fields;
  };
  // An SDK initialiser takes a completion callback (success, message).
  using InitCallback = std::function<void(bool success, const std::string& message)>;
  struct Type {
    std::map<std::string, std::function<std::shared_ptr<Object>()>> factories;
    std::set<std::string> fields;
    std::map<std::string, std::function<void(const InitCallback&)>> initialisers;
  };

  static void Register(const std::string& name, Type type) { Types()[name] = std::move(type); }
  static void Unregister(const std::string& name) { Types().erase(name); }
  static const Type* Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
  }

 private:
  static std::map<std::string, Type>& Types() {
    static std::map<std::string, Type> types;
    return types;
  }
};

}  // namespace heist
