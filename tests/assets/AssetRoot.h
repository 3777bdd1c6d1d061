#pragma once
// A throw-away asset root for one test: files written by the test, and
// the engines that should read them pointed at it with Use.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace heist::test {

class AssetRoot {
 public:
  AssetRoot() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("heist-assets-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "root");
  }
  ~AssetRoot() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  AssetRoot(const AssetRoot&) = delete;
  AssetRoot& operator=(const AssetRoot&) = delete;

  // Writes `text` at `relative` (with its extension) under the root.
  std::string Write(const std::string& relative, const std::string& text) const {
    auto file = root() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::filesystem::path root() const { return dir_ / "root"; }
  // Points `engine` at this root; returns it for use in initialisers.
  Engine& Use(Engine& engine) const {
    engine.application().SetAssetRoot(root().string());
    return engine;
  }
  // Beside the root, not under it: what an escaping path would reach.
  std::filesystem::path outside() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// A small template: a root with one child carrying a collider.
inline std::string SmallPrefab(const std::string& name) {
  return R"({"name":")" + name + R"(","position":[1,0,2],"children":[{"name":"body","components":[
      {"type":"BoxCollider","center":[0,0.5,0],"size":[1,2,3]}]}]})";
}

}  // namespace heist::test
