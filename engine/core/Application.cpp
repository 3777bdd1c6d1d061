#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace heist {
namespace {

struct AppState {
  std::string data_path;
  bool data_path_ready = false;
  std::string asset_root = HEIST_DEFAULT_ASSET_ROOT;
  SystemLanguage lang = Application::LanguageFromEnvironment();
  std::atomic<bool> quit{false};
  Application::LinkOpener opener;
  std::map<std::string, std::string> launch;
};

AppState& State() {
  static AppState s;
  return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string Application::DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/heist";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/heist";
  return "./heist-data";
}

const std::string& Application::persistentDataPath() {
  auto& s = State();
  if (s.data_path.empty()) s.data_path = DefaultDataPath();
  if (!s.data_path_ready) {
    std::error_code ec;
    std::filesystem::create_directories(s.data_path, ec);
    if (ec) Log::Error("data directory '{}' cannot be created: {}", s.data_path, ec.message());
    s.data_path_ready = true;
  }
  return s.data_path;
}

void Application::SetPersistentDataPath(std::string path) {
  auto& s = State();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  s.data_path = std::move(path);
  s.data_path_ready = false;
}

const std::string& Application::assetRoot() { return State().asset_root; }
void Application::SetAssetRoot(std::string path) { State().asset_root = std::move(path); }

SystemLanguage Application::systemLanguage() { return State().lang; }
void Application::SetSystemLanguage(SystemLanguage lang) { State().lang = lang; }

SystemLanguage Application::LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return StartsWithNoCase(v, "ja") ? SystemLanguage::Japanese : SystemLanguage::English;
  }
  return SystemLanguage::English;
}

void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }
void Application::ResetQuit() { State().quit = false; }

bool Application::IsWebUrl(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool Application::OpenURL(const std::string& url) {
  if (!IsWebUrl(url)) {
    Log::Warning("open link refused (not an http or https URL): {}", url);
    return false;
  }
  auto& s = State();
  if (s.opener) s.opener(url);
  else Log::Info("open link: {}", url);
  return true;
}

void Application::SetLaunchOption(const std::string& key, std::string value) {
  State().launch[key] = std::move(value);
}

std::string Application::launchOption(const std::string& key) {
  auto& l = State().launch;
  auto it = l.find(key);
  return it == l.end() ? std::string() : it->second;
}

void Application::SetLinkOpener(LinkOpener opener) { State().opener = std::move(opener); }

}  // namespace heist
