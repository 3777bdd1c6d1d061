#pragma once
// A hidden GL window and a renderer for tests, on the offscreen video
// driver unless SDL_VIDEODRIVER names another. Failing to get a context
// fails the test: render checks must never pass by skipping.
#include "engine/core/Engine.h"
#include "engine/platform/sdl/GlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace heist::test {

inline std::string OutputPath(const std::string& file) {
  std::filesystem::create_directories(HEIST_TEST_OUTPUT);
  return std::string(HEIST_TEST_OUTPUT) + "/" + file;
}

// Pixel at (x, y) with y counted from the bottom, as screen points are;
// -1s off the image, which match no colour.
inline glm::ivec4 PixelAt(const Texture& t, int x, int y_from_bottom) {
  if (x < 0 || y_from_bottom < 0 || x >= t.width || y_from_bottom >= t.height) return glm::ivec4(-1);
  int row = t.height - 1 - y_from_bottom;
  size_t i = (static_cast<size_t>(row) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
  return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2], t.pixels[i + 3]};
}

inline bool Near(const glm::ivec4& got, const glm::ivec4& want, int tolerance = 12) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tolerance) return false;
  return true;
}

inline std::string Show(const glm::ivec4& c) {
  return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
}

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 480;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GlWindow::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.visible = false;
    o.resizable = false;
    ASSERT_TRUE(window_.Open(o)) << "no GL context from the offscreen video driver";
    renderer_ = std::make_unique<Renderer>();
    ASSERT_TRUE(renderer_->Init());
    engine_.input().SetScreen(kWidth, kHeight);
    engine_.scenes().CreateScene("Render");
  }
  void TearDown() override {
    engine_.Shutdown();
    renderer_.reset();
    window_.Close();
  }

  // A camera behind (-Z) and above the origin, looking at it.
  Camera* AddCamera(const glm::vec3& at = {0, 5, -8}, const glm::vec4& clear = {0, 0, 0, 1}) {
    GameObject* go = engine_.CreateGameObject("Camera");
    go->transform().SetPosition(at);
    go->transform().LookAt({0, 0, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->clear_color = clear;
    return cam;
  }
  MeshRenderer* AddMesh(const std::string& mesh, const glm::vec3& at, const glm::vec4& color, bool lit = false) {
    GameObject* go = engine_.CreateGameObject(mesh);
    go->transform().SetPosition(at);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = mesh;
    mr->color = color;
    mr->lit = lit;
    return mr;
  }
  Texture Draw() {
    renderer_->RenderScene(engine_, kWidth, kHeight);
    return renderer_->ReadPixels(kWidth, kHeight);
  }
  glm::ivec4 At(const Texture& frame, const Camera* cam, const glm::vec3& world) {
    glm::vec3 p = cam->WorldToScreenPoint(world, {kWidth, kHeight});
    return PixelAt(frame, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  GlWindow window_;
  std::unique_ptr<Renderer> renderer_;
  Engine engine_;
};

}  // namespace heist::test
