// World-to-screen projection and screen rays, without GL.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace heist {
namespace {

// Checks a camera's projection in both directions, and which camera the engine treats as its main
// one, using only numbers and no drawing. Each test starts with a 540 x 960 screen and one camera
// tilted down at the origin. World points go to pixels plus a depth, pixels go back to rays, and
// later tests add rival cameras to see which one wins.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.input().SetScreen(540, 960);
    engine_.scenes().CreateScene("Camera");
    GameObject* go = engine_.CreateGameObject("Camera");
    // 6 up and 8 back give a 6-8-10 triangle, so the origin is exactly 10 from the camera and
    // forward is (0, -0.6, 0.8).
    go->transform().SetPosition({0, 6, -8});
    go->transform().LookAt({0, 0, 0});
    cam_ = go->AddComponent<Camera>();
  }
  Engine engine_;
  Camera* cam_ = nullptr;
};

TEST_F(CameraTest, PointOnTheAxisMapsToTheCentreAtItsDistance) {
  glm::vec3 p = cam_->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(p.x, 270.0f, 1e-3f);
  EXPECT_NEAR(p.y, 480.0f, 1e-3f);
  EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, WorldAxesShowTheWayThePlayerExpects) {
  glm::vec3 centre = cam_->WorldToScreenPoint({0, 0, 0});
  EXPECT_GT(cam_->WorldToScreenPoint({1, 0, 0}).x, centre.x + 10) << "+X is to the right";
  EXPECT_GT(cam_->WorldToScreenPoint({0, 1, 0}).y, centre.y + 10) << "+Y is up";
  EXPECT_GT(cam_->WorldToScreenPoint({0, 0, 1}).y, centre.y + 10) << "+Z is away, higher on screen";
  // The offset from the camera is (0, 0, -12), which along forward is -9.6. The negative sign is
  // how callers recognise a point behind the view.
  EXPECT_LT(cam_->WorldToScreenPoint({0, 6, -20}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, FieldOfViewIsVertical) {
  // A point at the top edge of a 60-degree view: tan(30) * distance up.
  GameObject* go = engine_.CreateGameObject("Level");
  auto* level = go->AddComponent<Camera>();
  // This camera stays at its default position, facing +Z. The height is about 2.89 at distance 5.
  // Were the 60 degrees horizontal, the point would land at y = 750 instead of 960.
  glm::vec3 p = level->WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 5.0f, 5});
  EXPECT_NEAR(p.y, 960.0f, 0.01f);
  EXPECT_NEAR(p.x, 270.0f, 0.01f);
}

TEST_F(CameraTest, ScreenRaysGoBackThroughTheirPixels) {
  Ray centre = cam_->ScreenPointToRay({270, 480, 0});
  EXPECT_NEAR(glm::dot(centre.direction, cam_->transform()->forward()), 1.0f, 1e-5f);
  for (glm::vec3 px : {glm::vec3(10, 20, 0), glm::vec3(500, 900, 0), glm::vec3(270, 100, 0)}) {
    Ray r = cam_->ScreenPointToRay(px);
    // The distance 7 is arbitrary, as every point along one ray projects to the same pixel.
    glm::vec3 back = cam_->WorldToScreenPoint(r.origin + r.direction * 7.0f);
    EXPECT_NEAR(back.x, px.x, 0.05f);
    EXPECT_NEAR(back.y, px.y, 0.05f);
  }
}

TEST_F(CameraTest, AnEmptyScreenGivesFiniteAnswers) {
  // A minimised window reports a 0 x 0 drawable; the game still asks.
  engine_.input().SetScreen(0, 0);
  glm::vec3 p = cam_->WorldToScreenPoint({0, 0, 0});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // Depth does not depend on the screen size, so it is still exactly checkable here.
  EXPECT_NEAR(p.z, 10.0f, 1e-4f);
  Ray r = cam_->ScreenPointToRay({0, 0, 0});
  EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.direction.x));
  EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheLowestDepthEnabledCamera) {
  GameObject* go = engine_.CreateGameObject("Overlay");
  auto* overlay = go->AddComponent<Camera>();
  overlay->depth = -1;
  EXPECT_EQ(Camera::Main(engine_), overlay);
  overlay->SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine_), cam_);
}

// Main is asked every frame, so the engine keeps the camera list: each
// step here comes after a call that would have filled it.
TEST_F(CameraTest, MainFollowsCamerasComingAndGoing) {
  GameObject* go = engine_.CreateGameObject("Second");
  auto* second = go->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(engine_), cam_) << "equal depths: scene order";
  go->transform().SetAsFirstSibling();
  EXPECT_EQ(Camera::Main(engine_), second) << "moved first";
  // A plain field write runs no setter, so the order cannot be fixed when the list is built.
  second->depth = 3;
  EXPECT_EQ(Camera::Main(engine_), cam_) << "depth written directly";
  cam_->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(engine_), second) << "first one deactivated";
  // No frame runs before the next query: a destroyed camera must drop out at once, and the other
  // is inactive.
  engine_.Destroy(second);
  EXPECT_EQ(Camera::Main(engine_), nullptr) << "destroyed";
  cam_->gameObject()->SetActive(true);
  engine_.Frame(1.0f / 60.0f);
  EXPECT_EQ(Camera::Main(engine_), cam_);
  EXPECT_EQ(Camera::AllCameras(engine_), (std::vector<Camera*>{cam_}));
}

}  // namespace
}  // namespace heist
