#pragma once
// Places packaged templates as children of its own object when it wakes,
// in list order, so that a scene file names a screen by its template
// instead of repeating it. Each instance keeps its template's name. Prefab
// field: "templates" (asset paths such as "ui/FrontScreen"). A template that
// does not load is one log line naming it; the others are still placed.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace heist {

class SceneTemplates : public ComponentOf<SceneTemplates> {
 public:
  static constexpr const char* kTypeName = "SceneTemplates";
  static const FieldList& Fields();

  void Awake() override;

  std::vector<std::string> templates;
};

}  // namespace heist
