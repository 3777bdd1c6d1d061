#include "game/app/DataAccessUtil.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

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
  std::ifstream in(full_path, std::ios::binary);
  if (!in) {
    Log::Debug("SaveLoad/ReadReceiptFile/Exception=[" + ErrnoText(full_path) + "]");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    Log::Debug("SaveLoad/ReadReceiptFile/Exception=[" + full_path + ": read error]");
    return std::nullopt;
  }
  return ss.str();
}

}  // namespace heist
