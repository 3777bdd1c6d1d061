#pragma once
// The app's store ids for the review requester.
#include <string>

namespace heist {

class AppReviewConfig {
 public:
  // The App Store id of the app; start-up replaces it with the remote
  // setting apple_id. Only digits make a store address (see
  // AppReviewRequester::StoreReviewURL).
  static inline std::string iOSAppleStoreId = "1605327981";
};

}  // namespace heist
