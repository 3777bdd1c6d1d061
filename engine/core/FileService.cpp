#include "engine/core/FileService.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>  // fsync: the standard library can flush a stream but not the disk cache
#define HEIST_HAVE_FSYNC 1
#endif

namespace heist {
namespace {

namespace fs = std::filesystem;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

const char* KindName(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    default: return "not a plain file";
  }
}

bool SyncToDisk(std::FILE* f) {
#ifdef HEIST_HAVE_FSYNC
  return ::fsync(::fileno(f)) == 0;
#else
  (void)f;
  return true;
#endif
}

// Writes all of `data` to a new file at `path` and flushes it to the disk.
bool WriteAndSync(const std::string& path, std::string_view data, std::string* error) {
  // What an interrupted write left there goes first: a file, or a link that
  // would carry the write to whatever it points at. The new file is then
  // created exclusively, which also never follows a link put there since.
  std::error_code ec;
  const fs::file_status left = fs::symlink_status(path, ec);
  if (!ec && (fs::is_regular_file(left) || fs::is_symlink(left))) fs::remove(path, ec);
  std::FILE* f = std::fopen(path.c_str(), "wbx");
  if (!f) {
    SetError(error, std::strerror(errno));
    return false;
  }
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = ok && std::fflush(f) == 0 && SyncToDisk(f);
  int saved = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) SetError(error, std::strerror(saved ? saved : EIO));
  return ok;
}

}  // namespace

std::optional<std::string> FileService::ReadFile(const std::string& path, std::string* error, std::uintmax_t limit) {
  std::error_code ec;
  // Checked before opening: opening a FIFO would block until a writer comes.
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    SetError(error, ec ? ec.message() : std::strerror(ENOENT));
    return std::nullopt;
  }
  if (!fs::is_regular_file(st)) {
    SetError(error, fmt::format("not a regular file ({})", KindName(st.type())));
    return std::nullopt;
  }
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    SetError(error, ec.message());
    return std::nullopt;
  }
  if (size > limit) {
    SetError(error, fmt::format("larger than the limit of {} bytes ({} bytes)", limit, size));
    return std::nullopt;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    SetError(error, std::strerror(errno));
    return std::nullopt;
  }
  // Read in pieces up to the limit: the file may grow after the size check.
  std::string text;
  text.reserve(static_cast<size_t>(size));
  char buf[16384];
  bool over = false;
  for (;;) {
    size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n == 0) break;
    if (text.size() + n > limit) {
      over = true;
      break;
    }
    text.append(buf, n);
  }
  bool failed = std::ferror(f) != 0;
  int saved = errno;
  std::fclose(f);
  if (over) {
    SetError(error, fmt::format("larger than the limit of {} bytes (grew while read)", limit));
    return std::nullopt;
  }
  if (failed) {
    SetError(error, std::strerror(saved ? saved : EIO));
    return std::nullopt;
  }
  return text;
}

bool FileService::WriteFileAtomic(const std::string& path, std::string_view data, std::string* error) {
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (!ec && fs::exists(st) && !fs::is_regular_file(st)) {
    SetError(error, fmt::format("not a regular file ({})", KindName(st.type())));
    return false;
  }
  const std::string tmp = path + ".tmp";
  std::string why;
  if (!WriteAndSync(tmp, data, &why)) {
    std::remove(tmp.c_str());
    SetError(error, "temporary file: " + why);
    return false;
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    SetError(error, ec.message());
    return false;
  }
  return true;
}

}  // namespace heist
