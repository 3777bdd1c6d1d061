#pragma once
// The character check view: loads the player template, shows it at the
// origin facing the camera, and "ButtonTest" gives the model's head part
// the mesh of a spare head under "SrcParts".
#include "engine/core/Component.h"
#include "game/chara/BasicCharacter.h"

#include <string>

namespace heist {

class CharCheck : public ComponentOf<CharCheck> {
 public:
  static constexpr const char* kTypeName = "CharCheck";

  void Start() override;
  void Update() override;
  // The head swap; true when a head part was found and given the mesh.
  bool ButtonTest();
  static const FieldList& Fields();

  bool bIsSetting = true;
  Transform* UIRoot = nullptr;
  BasicCharacter character;
  GameObject* head = nullptr;
  std::string parts_pos_name = "Ani_00_head";
  std::string src_obj_name = "Ani_01_head";

 private:
  void ShowModel();
};

}  // namespace heist
