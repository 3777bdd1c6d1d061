/*
 * Answers the component's field query with one shared empty list.
 */
#include "sdk/ads/AdsHostHook.h"

#include "engine/core/FieldList.h"

namespace heist::ads {

const FieldList& AdsHostHook::Fields() {
  static const FieldList fields;
  return fields;
}

}  // namespace heist::ads
