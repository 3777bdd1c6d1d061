#pragma once
// What the screens ask of the application flow: the next stage, the same
// stage again, and one more failure counted before a retry. The application
// state machine on the scene object "App" answers it (a component there
// that also derives from this class); screens find it with Find().
#include <string_view>

namespace heist {

class Engine;

class ScreenAppLink {
 public:
  virtual ~ScreenAppLink() = default;

  virtual void NextStage() = 0;
  virtual void RestartStage() = 0;
  // The retry button counts a failure, so that repeated retries reach the
  // offer to skip the stage.
  virtual void AddGameoverCount() = 0;

  // The link on the active object "App", or none (with one log line naming
  // `who` and the call it could not make).
  static ScreenAppLink* Find(Engine& engine, std::string_view who, std::string_view call);
};

}  // namespace heist
