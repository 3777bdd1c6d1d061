#include "game/app/DataAccessUtil.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace heist {
namespace {

std::string ErrnoText(const std::string& path) { return path + ": " + std::strerror(errno); }

// Writes all of `data` to a new file and flushes it to the disk.
bool WriteAll(const std::string& path, const std::string& data, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText(path);
    return false;
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText(path);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = ErrnoText(path);
    return false;
  }
  return true;
}

bool ReadAll(const std::string& path, std::string& data, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText(path);
    return false;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText(path);
      ::close(fd);
      return false;
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

std::string DataAccessUtil::ToAppPath(const std::string& path) {
  const std::string& base = Application::persistentDataPath();
  if (!path.empty() && path.front() == '/') return base + path;
  return base + "/" + path;
}

bool DataAccessUtil::WriteTextFile(const std::string& full_path, const std::string& write_data) {
  std::string tmp = full_path + ".tmp";
  std::string error;
  if (!WriteAll(tmp, write_data, error)) {
    std::remove(tmp.c_str());
    Log::Debug("SaveLoad/WriteReceiptSaveFile/Exception=[" + error + "]");
    return false;
  }
  if (std::rename(tmp.c_str(), full_path.c_str()) != 0) {
    error = ErrnoText(full_path);
    std::remove(tmp.c_str());
    Log::Debug("SaveLoad/WriteReceiptSaveFile/Exception=[" + error + "]");
    return false;
  }
  return true;
}

std::optional<std::string> DataAccessUtil::ReadTextFile(const std::string& full_path) {
  // Plain reads, so a failing one (a folder where the file should be, an I/O
  // error) is an error and not an empty or cut-short text.
  std::string data, error;
  if (!ReadAll(full_path, data, error)) {
    Log::Debug("SaveLoad/ReadReceiptFile/Exception=[" + error + "]");
    return std::nullopt;
  }
  return data;
}

}  // namespace heist
