#pragma once
// Process properties the game reads: where saved files live, the packaged
// asset root, the system language, and requests to quit or open a link.
#include <functional>
#include <string>
#include <string_view>

namespace heist {

enum class SystemLanguage { Japanese, English };

class Application {
 public:
  // Directory for saved files; created on first use. Default:
  // $XDG_DATA_HOME/heist or ~/.local/share/heist.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static std::string DefaultDataPath();

  // Root folder of packaged assets ("mapdata/0001" lives under it).
  static const std::string& assetRoot();
  static void SetAssetRoot(std::string path);

  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(SystemLanguage lang);
  // From LANG / LC_ALL / LC_MESSAGES: "ja..." is Japanese, anything else English.
  static SystemLanguage LanguageFromEnvironment();

  static void Quit();
  static bool quitRequested();
  static void ResetQuit();

  // Opens a web link. Only http and https URLs are accepted; others are
  // refused with a log line. The opener is set by the platform backend
  // (headless only logs); it must not go through a shell.
  using LinkOpener = std::function<void(const std::string& url)>;
  static bool OpenURL(const std::string& url);
  static void SetLinkOpener(LinkOpener opener);
  static bool IsWebUrl(std::string_view url);

  // Named values from the command line (e.g. "stage", "remote-host") for
  // game code that starts from them; empty when not given.
  static void SetLaunchOption(const std::string& key, std::string value);
  static std::string launchOption(const std::string& key);
};

}  // namespace heist
