/*
 * Walks the entries in the order they were declared to fill, clone or look up a component's
 * fields.
 */
#include "engine/core/FieldList.h"

namespace heist {

void FieldList::Load(JsonFields& f, Component& into) const {
  for (const Entry& e : entries_) {
    // Entries without a key have no loader.
    if (e.load) e.load(f, into);
  }
}

void FieldList::Copy(const Component& from, Component& to) const {
  for (const Entry& e : entries_) e.copy(from, to);
}

bool FieldList::Declares(std::string_view key) const {
  for (const Entry& e : entries_) {
    if (e.key && key == e.key) return true;
  }
  return false;
}

}  // namespace heist
