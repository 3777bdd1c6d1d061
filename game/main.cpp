// heist: the game, its headless runner and its developer entry points.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateHash.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "engine/platform/sdl/SdlScreenshotSession.h"
#include "engine/platform/sdl/WindowDriver.h"
#include "game/app/ReleaseVersion.h"
#include "game/app/RemoteHost.h"
#include "game/develop/GameComponents.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Exit status for a rejected option value, a replay script that does not load, a log file that
// does not open or an unknown scene name; a completed run returns 0.
constexpr int kUsageError = 2;
// Frames, not seconds: a script whose last event is on frame 300 stops at 420. That makes two
// seconds only at the default dt of 1/60; with --dt 0.1 the same tail covers 12 simulated seconds.
constexpr long kReplayTailFrames = 120;
constexpr const char* kVersion = heist::ReleaseVersion::VERSION;

// Exactly three conversions must succeed. The fourth, `extra`, exists only to catch trailing text:
// "1080x1920" fills three and passes, "1080x1920p" fills four and "1080x" two, so both are
// rejected. w and h are written only on success.
bool ParseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  // Both bounds are inclusive. Since %d accepts a sign, this is also what turns away negative
  // sizes.
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}

// A requested name is returned unchecked, so the caller has to test that it exists. Otherwise the
// first registered name in the list wins, and an empty result means none of them is registered.
std::string FirstScene(const heist::SceneManager& scenes, const std::string& requested) {
  if (!requested.empty()) return requested;
  // The splash starts the game once it exists; until then a launch goes
  // straight to the game's own scene.
  for (const char* name : {"NUVSplash", "MainScene", "MapCheck"})
    if (scenes.Exists(name)) return name;
  return "";
}

}  // namespace

// Works in a fixed order: parse the options, reject bad values, build the engine, hand it the
// settings, load the first scene, then let one driver run the frames. Option values are checked
// before the engine exists, so a mistyped one costs no start-up; only the scene name has to wait,
// because the engine's scene manager is what knows the names.
int main(int argc, char** argv) {
  using heist::Application;
  using heist::Log;
  // Must come before any scene loads, because prefab files refer to component types by their
  // registered names.
  heist::RegisterAllComponents();

  CLI::App app{"Heist: a maze stealth puzzle game", "heist"};
  bool headless = false, state_hash = false, develop = false;
  // -1 stands for "not given". The option's own check refuses negative numbers, so a user cannot
  // enter it, and 0 remains a real frame count.
  long frames = -1;
  float dt = 1.0f / 60.0f;
  std::string screen = "1080x1920", window = "540x960", data_dir, log_file, lang, input_file, record_file,
              scene, stage, screenshot, remote_host, assets, ads_file, ui_screen;
  long screenshot_frame = 1;
  app.add_flag("--headless", headless, "Run without window or audio device");
  app.add_option("--frames", frames, "Quit after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--dt", dt, "Headless frame delta in seconds")->check(CLI::Range(0.0001f, 1.0f));
  app.add_option("--screen", screen, "Headless screen size WxH");
  app.add_option("--window", window, "Window size WxH");
  app.add_option("--data-dir", data_dir, "Directory for saved progress");
  app.add_option("--log", log_file, "Also write the log to FILE");
  app.add_option("--lang", lang, "System language")->check(CLI::IsMember({"ja", "en"}));
  app.add_option("--input", input_file, "Replay scripted input from FILE");
  app.add_option("--record", record_file, "Write this session's input to FILE");
  app.add_option("--scene", scene, "First scene to load");
  app.add_option("--stage", stage, "Stage id to build or play");
  app.add_option("--ui-screen", ui_screen, "Screen the UICheck scene opens");
  app.add_option("--screenshot", screenshot, "Write a PNG of one frame to FILE");
  app.add_option("--screenshot-frame", screenshot_frame, "Frame of the screenshot")->check(CLI::PositiveNumber);
  app.add_option("--remote-host", remote_host, "Base URL of the remote file host");
  app.add_option("--assets", assets, "Packaged asset root");
  app.add_option("--ads", ads_file, "Ad network simulation (JSON) for the ads SDK stand-in");
  app.add_flag("--develop", develop, "Developer build: the developer top and the debug menu");
  app.add_flag("--state-hash", state_hash, "Log a hash of the scene trees after the last frame");
  app.set_version_flag("--version", kVersion);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // Help and version requests derive from ParseError in CLI11, so they need their own handlers
    // ahead of the general one; otherwise --help would end with the usage error status. Here exit
    // prints the text and yields 0.
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called for the message it prints; the library's own code is dropped so that every parse
    // error ends with the same status.
    app.exit(e);
    return kUsageError;
  }

  // The range check lets a NaN through, as every comparison with it is false.
  if (!std::isfinite(dt)) {
    std::fprintf(stderr, "heist: --dt must be a number of seconds in [0.0001, 1], got %g\n", static_cast<double>(dt));
    return kUsageError;
  }
  // Normalize serves only as a test here: an empty result means unusable. The launch option set
  // further down receives the text as typed.
  if (!remote_host.empty() && heist::RemoteHost::Normalize(remote_host).empty()) {
    std::fprintf(stderr, "heist: --remote-host must be an http, https or file URL or an absolute path, got '%s'\n",
                 remote_host.c_str());
    return kUsageError;
  }

  heist::RunOptions options;
  options.dt = dt;
  options.frames = frames;
  options.screenshot_path = screenshot;
  options.screenshot_frame = screenshot_frame;
  options.record_path = record_file;
  if (!ParseSize(screen, options.screen_width, options.screen_height)) {
    std::fprintf(stderr, "heist: --screen must be WxH, got '%s'\n", screen.c_str());
    return kUsageError;
  }
  // Checked in headless runs too, so a malformed --window stops the program even when no window
  // would open.
  if (!ParseSize(window, options.window_width, options.window_height)) {
    std::fprintf(stderr, "heist: --window must be WxH, got '%s'\n", window.c_str());
    return kUsageError;
  }
  if (!input_file.empty()) {
    std::string error;
    options.input = heist::InputScript::Load(input_file, error);
    if (!options.input) {
      std::fprintf(stderr, "heist: --input: %s\n", error.c_str());
      return kUsageError;
    }
  }
  // A headless replay without --frames ends two seconds after the script's
  // last event instead of running on with nobody at the keys.
  if (headless && options.input && options.frames < 0) options.frames = options.input->lastFrame() + kReplayTailFrames;
  if (!log_file.empty() && !Log::OpenFile(log_file)) return kUsageError;

  long ran = 0;
  {
    // The enclosing block ends the engine's life before the log file is closed, so anything logged
    // during its destruction can still reach the file.
    heist::Engine engine;
    Application& application = engine.application();
    if (!data_dir.empty()) application.SetPersistentDataPath(data_dir);
    if (!assets.empty()) application.SetAssetRoot(assets);
    if (!lang.empty())
      application.SetSystemLanguage(lang == "ja" ? heist::SystemLanguage::Japanese : heist::SystemLanguage::English);
    if (!stage.empty()) application.SetLaunchOption("stage", stage);
    if (!ui_screen.empty()) application.SetLaunchOption("ui-screen", ui_screen);
    if (!remote_host.empty()) application.SetLaunchOption("remote-host", remote_host);
    if (!ads_file.empty()) application.SetLaunchOption("ads", ads_file);
    // A script's frames only mean the same thing on every run when web
    // results arrive on fixed frames.
    if (options.input || !record_file.empty()) engine.SetLockstep(true);
    // The ads stand-in counts its latencies in frames when headless.
    if (headless) application.SetLaunchOption("headless", "1");
    // Without it no developer screen or menu of the game is reachable.
    if (develop) application.SetLaunchOption("develop", "1");

    std::string first = FirstScene(engine.scenes(), scene);
    if (!scene.empty() && !engine.scenes().Exists(scene)) {
      std::fprintf(stderr, "heist: --scene: no scene named '%s'\n", scene.c_str());
      return kUsageError;
    }

    Log::Info("engine start: heist {} ({}{}, data {})", kVersion, headless ? "headless" : "window",
              develop ? ", develop" : "", application.persistentDataPath());
    // Reached with an empty name only when no --scene was given and no default scene is
    // registered; the drivers then run a bare scene.
    if (first.empty()) engine.scenes().CreateScene("Empty");
    else engine.scenes().LoadScene(first);
    if (!headless) ran = heist::WindowDriver(options).Run(engine);
    // Also the fallback when the window driver returns a negative count; `ran` is then replaced by
    // the headless driver's count.
    if (headless || ran < 0) ran = heist::HeadlessDriver(options, heist::SdlScreenshotSession::Create).Run(engine);
    // Taken before Shutdown, while the scene trees are still as the last frame left them.
    if (state_hash) Log::Info("state hash: {} after {} frames", heist::StateHash::Hex(heist::StateHash::Of(engine)), ran);
    engine.Shutdown();
    Log::Info("engine stop: {} frames", ran);
  }
  Log::CloseFile();
  return 0;
}
