#pragma once
// Sends the game's web requests. Requests wait first in, first out; one
// leaves the buffer per frame and runs on its own from then on, so several
// may be in flight. Each callback runs once, on the main thread.
#include "engine/core/Component.h"
#include "game/app/ConnectionRequest.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace heist {

class NetManager : public ComponentOf<NetManager> {
 public:
  static constexpr const char* kTypeName = "NetManager";

  // No fields: a clone starts with an empty buffer and nothing in flight.

  void AddRequest(std::unique_ptr<ConnectionRequest> request);
  // "?k=v&k2=v2" in entry order; an entry with an empty key gives its value
  // alone; no entries give "". Nothing is escaped: callers pass query text.
  static std::string Input2Arg(const ConnectionRequest::StringMap& map);

  void Update() override { ExecuteConnection(); }
  void ExecuteConnection();

  std::deque<std::unique_ptr<ConnectionRequest>> connectionBuffer;
  int32_t connextionCount = 0;

 private:
  void StartTransfer(std::shared_ptr<ConnectionRequest> request);
  void Complete(ConnectionRequest& request, long status, std::string body, const std::string& error);

  // Results that arrive after this component is gone are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace heist
