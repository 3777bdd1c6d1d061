#pragma once
// A result screen that offers "RestartStage" once its entry animation (the
// animator on its own object) has finished.
#include "game/ui/SimpleUIBase.h"

namespace heist {

class Dead : public ComponentOf<Dead, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "Dead";

  void Init() override;
  void Step() override;
  void OnRestartStage();
};

}  // namespace heist
