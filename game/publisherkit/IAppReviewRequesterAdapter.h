#pragma once
// How the review requester asks the player before it opens the store.
#include <functional>

namespace heist {

class IAppReviewRequesterAdapter {
 public:
  virtual ~IAppReviewRequesterAdapter() = default;
  // Asks the player; calls `onConfirm` only if they agree.
  virtual void ShowReviewConfirm(std::function<void()> onConfirm) = 0;
};

}  // namespace heist
