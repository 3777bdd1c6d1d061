/*
 * Stands in for a system share dialog by writing the shared text and image to files under the
 * persistent data folder. Open first settles what can be shared, then makes the folder, picks a
 * free name and writes each part. A bad image costs only the image: the text is still shared.
 */
#include "sdk/os/ShareSheet.h"

#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <filesystem>
#include <string_view>

namespace heist::sdk {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// substr stops at the end of the string, so one shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string ShareSheet::LocalPath(const std::string& stream) {
  if (StartsWith(stream, "file://")) return stream.substr(7);
  if (StartsWith(stream, "/")) return stream;
  Log::Warning("share: image '{}' is not a local file address; shared without it", stream);
  return {};
}

// A number is free only when neither extension uses it, so text and image of one share can have
// the same name. Gaps are filled: with 0001 and 0003 taken, it returns share_0002. Past 9999 the
// number just grows longer.
std::string ShareSheet::FreeBaseName(const std::string& dir) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::string base = fmt::format("share_{:04}", n);
    if (!std::filesystem::exists(dir + "/" + base + ".txt", ec) &&
        !std::filesystem::exists(dir + "/" + base + ".png", ec))
      return base;
  }
}

ShareSheet::Result ShareSheet::Open(Engine& engine, const Intent& intent) {
  Result result;
  std::string image;
  if (!intent.stream.empty()) {
    const std::string source = LocalPath(intent.stream);
    std::string error;
    std::optional<std::string> data;
    if (!source.empty()) data = FileService::ReadFile(source, &error, kMaxImageBytes);
    if (!source.empty() && !data)
      Log::Warning("share: {}: cannot read: {}; shared without the image", source, error);
    else if (data && !StartsWith(*data, kPngSignature))
      Log::Warning("share: {}: not a PNG image; shared without it", source);
    else if (data)
      image = std::move(*data);
  }
  // Tested before the folder is made, so an empty share leaves nothing on disk.
  if (intent.text.empty() && image.empty()) {
    Log::Warning("share: nothing to share (no text and no image)");
    return result;
  }
  const std::string dir = engine.application().persistentDataPath() + "/share";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::Error("share: {}: cannot create the folder: {}", dir, ec.message());
    return result;
  }
  const std::string base = dir + "/" + FreeBaseName(dir);
  std::string error;
  if (!intent.text.empty()) {
    if (FileService::WriteFileAtomic(base + ".txt", intent.text, &error))
      result.text_path = base + ".txt";
    else
      Log::Error("share: {}.txt: cannot write: {}", base, error);
  }
  if (!image.empty()) {
    if (FileService::WriteFileAtomic(base + ".png", image, &error))
      result.image_path = base + ".png";
    else
      Log::Error("share: {}.png: cannot write: {}", base, error);
  }
  // One written part is enough for success, so a caller that needs the image must check image_path
  // as well.
  result.ok = !result.text_path.empty() || !result.image_path.empty();
  if (result.ok)
    Log::Info("share ({}): text {}, image {}", intent.type, result.text_path.empty() ? "none" : result.text_path,
              result.image_path.empty() ? "none" : result.image_path);
  return result;
}

}  // namespace heist::sdk
