/*
 * Passes a tap that hit no indexed widget to ReturnCallBack, if one is set.
 */
#include "game/ui/HomeTop.h"

namespace heist {

void HomeTop::OnClickScreen(const std::vector<std::string>& hit_list) {
  if (hit_list.empty() && ReturnCallBack) ReturnCallBack();
}

}  // namespace heist
