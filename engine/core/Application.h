#pragma once
// Process properties the game reads: where saved files live, the packaged
// asset root, the system language, the launch options, and requests to quit
// or open a link. Each Engine holds its own (engine.application()), so two
// engines in one process never see each other's.
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace heist {

enum class SystemLanguage { Japanese, English };

class Application {
 public:
  // Asset root of this checkout, language from the environment, the
  // default data directory.
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Directory for saved files; created on first use. Default:
  // $XDG_DATA_HOME/heist or ~/.local/share/heist.
  const std::string& persistentDataPath();
  void SetPersistentDataPath(std::string path);
  static std::string DefaultDataPath();

  // Root folder of packaged assets ("mapdata/0001" lives under it).
  const std::string& assetRoot() const { return asset_root_; }
  void SetAssetRoot(std::string path) { asset_root_ = std::move(path); }

  SystemLanguage systemLanguage() const { return lang_; }
  void SetSystemLanguage(SystemLanguage lang) { lang_ = lang; }
  // From LANG / LC_ALL / LC_MESSAGES: "ja..." is Japanese, anything else English.
  static SystemLanguage LanguageFromEnvironment();

  // Atomic: a platform callback on another thread may ask to quit.
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  void ResetQuit() { quit_ = false; }

  // Opens a web link. Only http and https URLs are accepted; others are
  // refused with a log line. The opener is set by the platform backend
  // (headless only logs); it must not go through a shell.
  using LinkOpener = std::function<void(const std::string& url)>;
  bool OpenURL(const std::string& url);
  void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
  static bool IsWebUrl(std::string_view url);

  // Named values from the command line (e.g. "stage", "remote-host") for
  // game code that starts from them; empty when not given.
  void SetLaunchOption(const std::string& key, std::string value);
  std::string launchOption(const std::string& key) const;

 private:
  std::string data_path_;
  bool data_path_ready_ = false;
  std::string asset_root_;
  SystemLanguage lang_;
  std::atomic<bool> quit_{false};
  LinkOpener opener_;
  std::map<std::string, std::string, std::less<>> launch_;
};

}  // namespace heist
