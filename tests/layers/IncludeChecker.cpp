#include "IncludeChecker.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace heist::test {
namespace {

// Longest prefixes first, so "engine/audio/sdl_mixer/x.h" is the mixer
// backend and not the audio layer.
constexpr std::array<const char*, 20> kLayers = {
    "engine/audio/sdl_mixer", "engine/platform/headless", "engine/platform/sdl", "engine/platform",
    "engine/core",            "engine/image",             "engine/physics",      "engine/assets",
    "engine/render",          "engine/ui",                "engine/anim",         "engine/audio",
    "engine/net",             "game/perf",                "game/collision",      "game",
    "sdk",                    "tools/stagecheck",         "tools/bot",           "tools"};

// Core files that may include one POSIX header, each with its reason.
const std::set<std::string>& CorePosixAllowList() {
  static const std::set<std::string> files = {
      // fsync before the rename of a saved file: the standard library can
      // flush a stream but not the disk cache.
      "engine/core/FileService.cpp",
  };
  return files;
}

enum class HeaderKind { Std, Glm, Fmt, Json, Sdl, Gl, Curl, Fontconfig, Posix, Other };

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

HeaderKind KindOf(std::string_view h) {
  static const std::set<std::string_view> c_std = {
      "assert.h", "ctype.h", "errno.h", "float.h", "inttypes.h", "limits.h", "locale.h", "math.h",
      "setjmp.h", "signal.h", "stdarg.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "string.h",
      "time.h",   "wchar.h", "wctype.h", "uchar.h", "stdbool.h", "iso646.h", "fenv.h"};
  static const std::set<std::string_view> posix = {
      "unistd.h", "fcntl.h", "dirent.h", "pthread.h", "dlfcn.h",  "poll.h",    "termios.h", "spawn.h",
      "sched.h",  "semaphore.h", "strings.h", "pwd.h", "grp.h", "syslog.h", "netdb.h", "glob.h", "libgen.h"};
  if (StartsWith(h, "glm/")) return HeaderKind::Glm;
  if (StartsWith(h, "fmt/")) return HeaderKind::Fmt;
  if (StartsWith(h, "nlohmann/")) return HeaderKind::Json;
  if (StartsWith(h, "SDL")) return HeaderKind::Sdl;
  if (StartsWith(h, "epoxy/") || StartsWith(h, "GL/") || StartsWith(h, "GLES") || StartsWith(h, "EGL/"))
    return HeaderKind::Gl;
  if (StartsWith(h, "curl/")) return HeaderKind::Curl;
  if (StartsWith(h, "fontconfig/")) return HeaderKind::Fontconfig;
  if (StartsWith(h, "sys/") || StartsWith(h, "netinet/") || StartsWith(h, "arpa/") || posix.count(h))
    return HeaderKind::Posix;
  if (c_std.count(h)) return HeaderKind::Std;
  if (h.find('/') == std::string_view::npos && h.find('.') == std::string_view::npos) return HeaderKind::Std;
  return HeaderKind::Other;
}

const char* NameOf(HeaderKind k) {
  switch (k) {
    case HeaderKind::Sdl: return "SDL";
    case HeaderKind::Gl: return "GL";
    case HeaderKind::Curl: return "curl";
    case HeaderKind::Fontconfig: return "fontconfig";
    case HeaderKind::Posix: return "POSIX";
    default: return "this";
  }
}

// The rule a system header include breaks in `layer`, or none.
std::optional<std::string> CheckSystem(const std::string& file, const std::string& layer, std::string_view header) {
  HeaderKind kind = KindOf(header);
  if (layer == "engine/core") {
    if (kind == HeaderKind::Std || kind == HeaderKind::Glm || kind == HeaderKind::Fmt || kind == HeaderKind::Json)
      return std::nullopt;
    if (kind == HeaderKind::Posix && CorePosixAllowList().count(file)) return std::nullopt;
    return std::string("engine/core uses only the standard library, glm, fmt and nlohmann-json");
  }
  if (StartsWith(layer, "engine/")) {
    // The backends that link a platform library PRIVATE are the only
    // engine code that may include its headers.
    static const std::map<std::string, std::set<HeaderKind>> users = {
        {"engine/image", {HeaderKind::Sdl}},
        {"engine/render", {HeaderKind::Sdl, HeaderKind::Gl, HeaderKind::Fontconfig}},
        {"engine/audio/sdl_mixer", {HeaderKind::Sdl}},
        {"engine/net", {HeaderKind::Curl}},
        {"engine/platform/sdl", {HeaderKind::Sdl}},
    };
    bool library = kind == HeaderKind::Sdl || kind == HeaderKind::Gl || kind == HeaderKind::Curl ||
                   kind == HeaderKind::Fontconfig;
    auto it = users.find(layer);
    if (library && (it == users.end() || !it->second.count(kind)))
      return fmt::format("{} does not link {}; only its backends include its headers", layer, NameOf(kind));
    return std::nullopt;
  }
  if (StartsWith(layer, "game")) {
    bool platform = kind == HeaderKind::Sdl || kind == HeaderKind::Gl || kind == HeaderKind::Curl ||
                    kind == HeaderKind::Fontconfig || kind == HeaderKind::Posix;
    if (!platform) return std::nullopt;
    return fmt::format("game code reaches {} only through the engine", NameOf(kind));
  }
  return std::nullopt;
}

// The rule a project include breaks from `file` in `layer`, or none.
std::optional<std::string> CheckProject(const std::string& file, const std::string& layer, std::string_view target) {
  const std::string to = IncludeChecker::LayerOf(target);
  if (to.empty() && StartsWith(target, "engine/")) return std::string("an engine folder with no layer");
  if (to.empty() || to == layer) return std::nullopt;  // a file of its own folder
  // The game library links no frame driver; the program picks them.
  if (layer == "game" && StartsWith(to, "engine/platform") && file != "game/main.cpp")
    return std::string("only game/main.cpp includes the frame drivers");
  const bool from_engine = StartsWith(layer, "engine/");
  if (from_engine && (StartsWith(to, "game") || to == "sdk"))
    return fmt::format("engine code must not include {} code", to == "sdk" ? "sdk" : "game");
  const auto& allowed = IncludeChecker::AllowedEdges();
  auto it = allowed.find(layer);
  if (it == allowed.end() || !it->second.count(to)) return fmt::format("{} may not include {}", layer, to);
  return std::nullopt;
}

// The target of an #include line and whether it is in angle brackets.
std::optional<std::pair<std::string, bool>> ParseInclude(std::string_view line) {
  auto skip = [&](size_t i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return i;
  };
  size_t i = skip(0);
  if (i >= line.size() || line[i] != '#') return std::nullopt;
  i = skip(i + 1);
  if (line.substr(i, 7) != "include") return std::nullopt;
  i = skip(i + 7);
  if (i >= line.size() || (line[i] != '<' && line[i] != '"')) return std::nullopt;
  const bool angle = line[i] == '<';
  const size_t end = line.find(angle ? '>' : '"', i + 1);
  if (end == std::string_view::npos || end == i + 1) return std::nullopt;
  return std::pair{std::string(line.substr(i + 1, end - i - 1)), angle};
}

bool IsProjectPath(std::string_view path) {
  for (std::string_view top : {"engine/", "game/", "sdk/", "tools/"})
    if (StartsWith(path, top)) return true;
  return false;
}

bool IsPlatform(HeaderKind k) {
  return k == HeaderKind::Sdl || k == HeaderKind::Gl || k == HeaderKind::Curl || k == HeaderKind::Fontconfig ||
         k == HeaderKind::Posix;
}

// A quoted include relative to the including file (a bare name or one
// starting with ./ or ../), as a path from the source root; any other
// include as written.
std::string Resolve(const std::string& file, const std::string& target, bool angle) {
  const bool relative =
      StartsWith(target, "./") || StartsWith(target, "../") || target.find('/') == std::string::npos;
  if (angle || !relative) return target;
  return (std::filesystem::path(file).parent_path() / target).lexically_normal().generic_string();
}

}  // namespace

std::string IncludeViolation::ToString() const { return fmt::format("{}:{}: #include {}: {}", file, line, include, rule); }

std::string IncludeChecker::LayerOf(std::string_view path) {
  for (const char* layer : kLayers) {
    std::string_view l = layer;
    if (path.size() > l.size() && StartsWith(path, l) && path[l.size()] == '/') return std::string(l);
  }
  return "";
}

const std::map<std::string, std::set<std::string>>& IncludeChecker::AllowedEdges() {
  // The PUBLIC links of each library in engine/, game/ and sdk/ CMakeLists.
  static const std::map<std::string, std::set<std::string>> edges = [] {
    const std::set<std::string> engine = {"engine/core",  "engine/image", "engine/physics", "engine/assets",
                                          "engine/render", "engine/ui",   "engine/anim",    "engine/audio",
                                          "engine/net"};
    std::map<std::string, std::set<std::string>> e = {
        {"engine/core", {}},
        {"engine/image", {"engine/core"}},
        {"engine/physics", {"engine/core"}},
        {"engine/assets", {"engine/core", "engine/image"}},
        {"engine/render", {"engine/core", "engine/image", "engine/assets", "engine/physics"}},
        {"engine/ui", {"engine/core", "engine/image", "engine/render"}},
        {"engine/anim", {"engine/core", "engine/assets"}},
        {"engine/audio", {"engine/core", "engine/assets"}},
        {"engine/audio/sdl_mixer", {"engine/core", "engine/audio"}},
        {"engine/net", {"engine/core", "engine/image"}},
        {"engine/platform", {"engine/core"}},
        {"engine/platform/headless", {"engine/core", "engine/platform"}},
        {"engine/platform/sdl",
         {"engine/core", "engine/platform", "engine/render", "engine/ui", "engine/audio", "engine/audio/sdl_mixer"}},
        {"sdk", {"engine/core", "engine/ui"}},
        {"game/perf", {"engine/core"}},
        {"game/collision", {"engine/core", "engine/physics", "game/perf"}},
    };
    // The game and its program (game/main.cpp picks the frame drivers).
    std::set<std::string> game = engine;
    game.insert({"sdk", "game/perf", "game/collision", "engine/platform", "engine/platform/headless",
                 "engine/platform/sdl"});
    e["game"] = game;
    // Build-time generators may use the engine, never the game.
    std::set<std::string> tools = engine;
    tools.insert("sdk");
    e["tools"] = tools;
    // The stage checker is a validator, not a generator: it reads the stages
    // through the game's own loaders so it sees exactly what the game sees.
    std::set<std::string> stagecheck = tools;
    stagecheck.insert({"game", "game/perf", "game/collision"});
    e["tools/stagecheck"] = stagecheck;
    // The bot plays the game itself, through its scenes and input.
    e["tools/bot"] = stagecheck;
    return e;
  }();
  return edges;
}

std::vector<IncludeViolation> IncludeChecker::CheckText(const std::string& file, std::string_view text) {
  std::vector<IncludeViolation> out;
  const std::string layer = LayerOf(file);
  if (layer.empty()) {
    // A new engine folder needs its library and its row in AllowedEdges
    // before its edges can be checked.
    if (StartsWith(file, "engine/")) out.push_back({file, 0, "", "an engine folder with no layer"});
    return out;
  }
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    auto parsed = ParseInclude(line);
    if (!parsed) continue;
    const auto& [target, system] = *parsed;
    // The compiler finds a header by its path, whatever the brackets: a
    // quoted "SDL.h" is SDL and <game/...> is the game, and a quoted path
    // that climbs out of its folder is checked where it lands.
    auto rule = (system || IsPlatform(KindOf(target))) && !IsProjectPath(target)
                    ? CheckSystem(file, layer, target)
                    : CheckProject(file, layer, Resolve(file, target, system));
    if (rule) out.push_back({file, number, system ? "<" + target + ">" : "\"" + target + "\"", *rule});
  }
  return out;
}

std::vector<IncludeViolation> IncludeChecker::CheckTree(const std::filesystem::path& root, int* files) {
  namespace fs = std::filesystem;
  std::vector<IncludeViolation> out;
  int read = 0;
  for (const char* top : {"engine", "game", "sdk", "tools"}) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) {
      std::ifstream in(p, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ++read;
      auto found = CheckText(fs::relative(p, root).generic_string(), text);
      out.insert(out.end(), found.begin(), found.end());
    }
  }
  if (files) *files = read;
  return out;
}

}  // namespace heist::test
