#include "game/app/DataAccessUtil.h"

#include "engine/core/Engine.h"
#include "engine/core/FileService.h"
#include "engine/core/Log.h"

namespace heist {

std::string DataAccessUtil::ToAppPath(Engine& engine, const std::string& path) {
  const std::string& base = engine.application().persistentDataPath();
  if (!path.empty() && path.front() == '/') return base + path;
  return base + "/" + path;
}

bool DataAccessUtil::WriteTextFile(const std::string& full_path, const std::string& write_data) {
  std::string error;
  if (!FileService::WriteFileAtomic(full_path, write_data, &error)) {
    Log::Debug("SaveLoad/WriteReceiptSaveFile/Exception=[" + full_path + ": " + error + "]");
    return false;
  }
  return true;
}

std::optional<std::string> DataAccessUtil::ReadTextFile(const std::string& full_path) {
  // A folder where the file should be or a failing read is an error, not an
  // empty or cut-short text.
  std::string error;
  std::optional<std::string> data = FileService::ReadFile(full_path, &error);
  if (!data) Log::Debug("SaveLoad/ReadReceiptFile/Exception=[" + full_path + ": " + error + "]");
  return data;
}

}  // namespace heist
