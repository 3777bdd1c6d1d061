#pragma once
// What the screens and start-up ask of the application flow: a stage start,
// the next stage, the same stage again, and one more failure counted before a
// retry. The application state machine on the scene object "App" answers it
// (a component there that also derives from this class); callers find it
// with Find().
#include <string_view>

namespace heist {

class Engine;

class ScreenAppLink {
 public:
  virtual ~ScreenAppLink() = default;

  // Starts the current stage from its set-up (start-up, the developer top
  // and the progress reset call it); `b_home` asks for the home screen.
  virtual void StartGame(bool b_home) = 0;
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
