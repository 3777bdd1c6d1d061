#pragma once
// The character check view: loads the player template, shows it at the
// origin facing the camera, and "ButtonTest" gives the model's head part
// the mesh of a spare head under "SrcParts". It is a screen like any other,
// so its button and its set-up wait while screens are locked.
#include "game/chara/BasicCharacter.h"
#include "game/ui/SimpleUIBase.h"

#include <string>

namespace heist {

class CharCheck : public ComponentOf<CharCheck, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "CharCheck";

  void Init() override;
  void Step() override;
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
