#pragma once
// The one declaration of a component type's fields. Loading a prefab entry
// and cloning a template both walk it, so a field is listed once:
//   const FieldList& Door::Fields() {
//     static const FieldList fields{{"open", &Door::open}, {"speed", &Door::speed_}};
//     return fields;
//   }
// `{"key", &C::member}` is read from the prefab key and copied to clones;
// `{"key", &C::member, Reader}` reads through the given function instead of
// the plain JSON mapping; `{&C::member}` has no key: state set at run time
// (a texture, a clip) that a clone of a template keeps. Anything not listed
// starts at its default in a clone.
#include "engine/core/JsonFields.h"

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace heist {

class Component;

class FieldList {
 public:
  struct Entry {
    template <typename C, typename M>
    Entry(const char* k, M C::*member)
        : key(k),
          load([k, member](JsonFields& f, Component& c) { f.Field(k, static_cast<C&>(c).*member); }),
          copy(Copier(member)) {}

    template <typename C, typename M>
    Entry(const char* k, M C::*member, void (*read)(JsonFields&, const char*, M&))
        : key(k),
          load([k, member, read](JsonFields& f, Component& c) { read(f, k, static_cast<C&>(c).*member); }),
          copy(Copier(member)) {}

    template <typename C, typename M>
    Entry(M C::*member) : copy(Copier(member)) {}

    const char* key = nullptr;  // none for copy-only state
    std::function<void(JsonFields&, Component&)> load;
    std::function<void(const Component&, Component&)> copy;

   private:
    template <typename C, typename M>
    static std::function<void(const Component&, Component&)> Copier(M C::*member) {
      return [member](const Component& from, Component& to) {
        static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
      };
    }
  };

  FieldList() = default;
  FieldList(std::initializer_list<Entry> entries) : entries_(entries) {}
  // The fields of a base component class first, then these.
  FieldList(const FieldList& base, std::initializer_list<Entry> entries);

  void Load(JsonFields& f, Component& into) const;
  void Copy(const Component& from, Component& to) const;
  // True when some entry reads this prefab key.
  bool Declares(std::string_view key) const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace heist
