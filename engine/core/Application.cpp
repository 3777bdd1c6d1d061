/*
 * Settles the process properties the game reads, taking defaults from the environment. The asset
 * root and language are set on construction, while the data directory is chosen and created only
 * when first asked for. Links pass a scheme check before reaching the opener.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>

namespace heist {
namespace {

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

Application::Application() : asset_root_(HEIST_DEFAULT_ASSET_ROOT), lang_(LanguageFromEnvironment()) {}

std::string Application::DefaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/heist";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/heist";
  return "./heist-data";
}

const std::string& Application::persistentDataPath() {
  if (data_path_.empty()) data_path_ = DefaultDataPath();
  if (!data_path_ready_) {
    std::error_code ec;
    std::filesystem::create_directories(data_path_, ec);
    if (ec) Log::Error("data directory '{}' cannot be created: {}", data_path_, ec.message());
    // Set even after a failure, so the error is logged once per set path and callers still get the
    // path.
    data_path_ready_ = true;
  }
  return data_path_;
}

// Trailing slashes go but a lone "/" stays: "saves//" becomes "saves". An empty path brings back
// the default.
void Application::SetPersistentDataPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  data_path_ = std::move(path);
  data_path_ready_ = false;
}

SystemLanguage Application::LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first non-empty variable decides alone: LC_ALL=en_US with LANG=ja_JP gives English.
    if (v && *v) return StartsWithNoCase(v, "ja") ? SystemLanguage::Japanese : SystemLanguage::English;
  }
  return SystemLanguage::English;
}

bool Application::IsWebUrl(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool Application::OpenURL(const std::string& url) {
  if (!IsWebUrl(url)) {
    Log::Warning("open link refused (not an http or https URL): {}", url);
    return false;
  }
  if (opener_) opener_(url);
  else Log::Info("open link: {}", url);
  return true;
}

void Application::SetLaunchOption(const std::string& key, std::string value) { launch_[key] = std::move(value); }

std::string Application::launchOption(const std::string& key) const {
  auto it = launch_.find(key);
  return it == launch_.end() ? std::string() : it->second;
}

}  // namespace heist
