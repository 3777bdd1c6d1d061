#pragma once
// The home screen: a tap anywhere except on one of its named widgets
// closes it through ReturnCallBack.
#include "game/ui/SimpleUIBase.h"

#include <functional>

namespace heist {

class HomeTop : public ComponentOf<HomeTop, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "HomeTop";

  std::function<void()> ReturnCallBack = [] {};

  void Init() override { Setup(10); }
  void OnClickScreen(const std::vector<std::string>& hit_list) override;
};

}  // namespace heist
