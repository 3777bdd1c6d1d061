#pragma once
// The one declaration of a component type's fields. Loading a prefab entry
// and cloning a template both walk it, so a field is listed once:
//   const FieldList& Door::Fields() {
//     static const FieldList fields("open", &Door::open, "speed", &Door::speed_, &Door::texture_);
//     return fields;
//   }
// The arguments are read left to right:
//   "key", &C::member          read from that prefab key, copied to clones
//   "key", &C::member, Reader  read through `Reader(JsonFields&, key, member&)`
//                              instead of the plain JSON mapping, copied
//   &C::member                 no key: state set at run time (a texture, a
//                              clip) that a clone of a template keeps
//   OtherList                  the fields of a base component class
// Anything not listed starts at its default in a clone.
#include "engine/core/JsonFields.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace heist {

class Component;

class FieldList {
 public:
  FieldList() = default;
  template <typename... Args>
  explicit FieldList(Args&&... args) {
    Add(std::forward<Args>(args)...);
  }

  void Load(JsonFields& f, Component& into) const;
  void Copy(const Component& from, Component& to) const;
  // True when some entry reads this prefab key.
  bool Declares(std::string_view key) const;

 private:
  struct Entry {
    const char* key = nullptr;  // none for copy-only state
    std::function<void(JsonFields&, Component&)> load;
    std::function<void(const Component&, Component&)> copy;
  };

  template <typename C, typename M>
  static std::function<void(const Component&, Component&)> Copier(M C::*member) {
    return [member](const Component& from, Component& to) {
      static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
    };
  }

  void Add() {}

  template <typename C, typename M, typename... Rest>
  void Add(const char* key, M C::*member, void (*read)(JsonFields&, const char*, M&), Rest&&... rest) {
    entries_.push_back({key,
                        [key, member, read](JsonFields& f, Component& c) { read(f, key, static_cast<C&>(c).*member); },
                        Copier(member)});
    Add(std::forward<Rest>(rest)...);
  }

  template <typename C, typename M, typename... Rest>
  void Add(const char* key, M C::*member, Rest&&... rest) {
    entries_.push_back({key, [key, member](JsonFields& f, Component& c) { f.Field(key, static_cast<C&>(c).*member); },
                        Copier(member)});
    Add(std::forward<Rest>(rest)...);
  }

  template <typename C, typename M, typename... Rest>
  void Add(M C::*member, Rest&&... rest) {
    entries_.push_back({nullptr, nullptr, Copier(member)});
    Add(std::forward<Rest>(rest)...);
  }

  template <typename... Rest>
  void Add(const FieldList& base, Rest&&... rest) {
    entries_.insert(entries_.end(), base.entries_.begin(), base.entries_.end());
    Add(std::forward<Rest>(rest)...);
  }

  std::vector<Entry> entries_;
};

}  // namespace heist
