#pragma once
// The screen of the scene "ErrorScene", loaded when start-up cannot reach
// the remote settings or an ad fails fatally: it says so and offers one
// button, "ButtonEndApp", that ends the application.
#include "game/ui/SimpleUIBase.h"

namespace heist {

class ErrorScene : public ComponentOf<ErrorScene, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "ErrorScene";

  void Init() override;
  void OnButtonEndApp();
};

}  // namespace heist
