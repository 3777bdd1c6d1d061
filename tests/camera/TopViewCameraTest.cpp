/*
 * Checks a follow camera whose anchor trails a target through a dead zone, and whose placement is
 * that anchor plus an offset and animated heights. Some tests call the camera's methods directly,
 * others assign a target and step engine frames so that the animations, the field of view and the
 * event blend advance together. The fixture leaves the camera without a target until a test
 * assigns one. The system lock is shared through KUpdater rather than owned by the engine, so it
 * is cleared before each test.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/app/KUpdater.h"
#include "game/camera/TopViewCamera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace heist {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& got, const glm::vec3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
  EXPECT_NEAR(got.z, want.z, kEps) << what;
}

class TopViewCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KUpdater::ResetSysLock();
    GameObject* go = engine.CreateGameObject("TopViewCamera");
    cam = go->AddComponent<Camera>();
    top = go->AddComponent<TopViewCamera>();
    target = &engine.CreateGameObject("Player")->transform();
  }

  // The placement AUTO mode gives for the current anchor.
  glm::vec3 FollowPos() const {
    // Only the position height animation enters here; anim_at_h is left out because it does not
    // shift the camera's position. The values are read at the time of the call, so a result saved
    // earlier does not follow later anchor moves.
    return {top->base_pos.x + top->offset_x, top->base_pos.y + top->offset_y + top->anim_pos_h.Value(),
            top->base_pos.z + top->offset_z};
  }
  glm::vec3 Pos() const { return top->transform()->position(); }
  void Frames(int n, float fps) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / fps);
  }

  Engine engine;
  Camera* cam = nullptr;
  TopViewCamera* top = nullptr;
  Transform* target = nullptr;
};

TEST_F(TopViewCameraTest, DeadZoneMovesTheAnchorOnlyToTheCrossedEdge) {
  struct Case {
    const char* what;
    float scale;
    glm::vec3 p;
    glm::vec2 anchor;  // x, z after the move
  };
  // Area 4 x 6: x within +-2, z from -3 (towards the camera) to +1.8 (away).
  const Case cases[] = {
      {"inside", 1, {1.9f, 0, -2.9f}, {0, 0}},
      {"inside, far corner", 1, {-1.9f, 0, 1.7f}, {0, 0}},
      {"right edge crossed", 1, {3, 0, 0}, {1, 0}},
      {"left edge crossed", 1, {-2.5f, 0, 0}, {-0.5f, 0}},
      {"3 towards the camera is still inside", 1, {0, 0, -3}, {0, 0}},
      {"beyond 3 towards the camera", 1, {0, 0, -3.5f}, {0, -0.5f}},
      {"1.8 away is still inside", 1, {0, 0, 1.8f}, {0, 0}},
      {"beyond 1.8 away", 1, {0, 0, 2.0f}, {0, 0.2f}},
      {"both axes", 1, {5, 0, 4}, {3, 2.2f}},
      {"half scale halves the zone", 0.5f, {1.5f, 0, 1.0f}, {0.5f, 0.1f}},
      {"scale 0 follows exactly", 0, {0.3f, 0, 0.7f}, {0.3f, 0.7f}},
      {"scale 0, target below the floor moves only x and z", 0, {-1, -4, -2}, {-1, -2}},
  };
  for (const Case& c : cases) {
    top->SetAreaSize(TopViewCamera::AreaWidth, TopViewCamera::AreaHeight);
    top->ResetPos({0, 0, 0});
    // The scale has to be set after ResetPos, which puts the area scale back to 1. With a count of
    // 0 it applies at once, so CalcMove already sees the scaled zone. For half scale, x 1.5 passes
    // the edge at 1 by 0.5, and z 1.0 passes the edge at 0.9 by 0.1.
    top->StartAreaScale(c.scale, c.scale, 0);
    const glm::vec3 before = Pos();
    top->CalcMove(c.p);
    EXPECT_NEAR(top->base_pos.x, c.anchor.x, kEps) << c.what;
    EXPECT_NEAR(top->base_pos.z, c.anchor.y, kEps) << c.what;
    EXPECT_EQ(top->base_pos.y, 0.0f) << c.what;
    ExpectNear(Pos(), FollowPos(), c.what);
    // An anchor that stays at the origin must leave the camera where it was, so a target moving
    // inside the zone causes no drift.
    if (c.anchor == glm::vec2(0)) ExpectNear(Pos(), before, std::string(c.what) + ": camera still");
  }
}

TEST_F(TopViewCameraTest, AutoPlacementLooksAtTheAnchorFromTheOffset) {
  top->ResetPos({2, 0, -5});
  // The anchor (2, 0, -5) plus the resting offset (0, 18, -25) gives this position, and the view
  // direction is that offset reversed.
  ExpectNear(Pos(), {2, 18, -30}, "position");
  glm::vec3 want = glm::normalize(glm::vec3(0, -18, 25));
  ExpectNear(top->transform()->forward(), want, "looks at the anchor");
}

TEST_F(TopViewCameraTest, StartZoomWithNoCountSetsTheFieldOfViewAtOnce) {
  top->target = target;
  top->StartZoom(12, 12, 0);
  EXPECT_FLOAT_EQ(top->anim_zoom.Value(), 12.0f);
  // StartZoom changes only the animation value; the Camera component is checked after a frame has
  // carried the value over to it.
  engine.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(cam->fov, 12.0f);
  top->StartZoom(40, 12, 0);  // a count of 0 jumps to the end value
  EXPECT_FLOAT_EQ(top->anim_zoom.Value(), 12.0f);
}

TEST_F(TopViewCameraTest, ParamAnimIsLinearAndClamped) {
  TopViewCamera::PARAM_ANIM a;
  EXPECT_FLOAT_EQ(a.Value(), 1.0f);
  a.Set(40, 12, 30);
  EXPECT_FLOAT_EQ(a.Value(), 40.0f);
  for (int i = 0; i < 15; ++i) a.Step();
  // Half of the 30 steps covers half of the way from 40 to 12: 40 - 28 * 15 / 30 = 26.
  EXPECT_FLOAT_EQ(a.Value(), 26.0f);
  for (int i = 0; i < 100; ++i) a.Step();
  EXPECT_EQ(a.anim_cnt, 30);
  EXPECT_FLOAT_EQ(a.Value(), 12.0f);
  a.anim_cnt = 45;  // written directly past the end: still clamped
  EXPECT_FLOAT_EQ(a.Value(), 12.0f);
}

// The shot animations count game steps, the event blend counts frames.
TEST_F(TopViewCameraTest, ThirtyAndSixtyFramesPerSecondFinishInTheSameGameTime) {
  struct Case {
    float fps;
    int frames;
    int32_t anim_cnt;
    float fov;
    float e2a;
  };
  const Case cases[] = {
      {60, 10, 10, 40 - 28.0f / 3.0f, 10 / 30.0f},
      {30, 5, 10, 40 - 28.0f / 3.0f, 5 / 30.0f},
      {60, 30, 30, 12, 1.0f},
      {30, 15, 30, 12, 0.5f},
      {30, 40, 30, 12, 40 / 30.0f},
  };
  // Each case restarts the animations and the blend on the same camera, so the counts begin at 0
  // again. At 30 fps a frame makes two game steps: 5 frames give a count of 10 and a field of view
  // of 40 - 28 * 10 / 30, about 30.67, while the blend has advanced only 5 / 30. The last case
  // shows that the animation count stops at 30 but e2a_cnt runs on past 1.
  for (const Case& c : cases) {
    top->target = target;
    top->StartZoom(40, 12, 30);
    top->StartAreaScale(1, 0, 30);
    top->StartOffsetPosHeight(0, -15, 30);
    top->StartOffsetAtHeight(0, 1.5f, 30);
    top->SetEventMode({0, 5, -5}, {0, 0, 0});
    top->SetAutoMode(30);
    Frames(c.frames, c.fps);
    const std::string what = std::to_string(c.frames) + " frames at " + std::to_string(c.fps) + " fps";
    for (const TopViewCamera::PARAM_ANIM* a : {&top->anim_zoom, &top->anim_area, &top->anim_at_h, &top->anim_pos_h})
      EXPECT_EQ(a->anim_cnt, c.anim_cnt) << what;
    EXPECT_NEAR(cam->fov, c.fov, kEps) << what;
    EXPECT_NEAR(top->e2a_cnt, c.e2a, kEps) << what;
  }
}

TEST_F(TopViewCameraTest, AutoModeBlendsFromTheEventShotOverItsFrameCount) {
  target->SetPosition({1, 0, 1});
  top->target = target;
  top->ResetPos(target->position());
  // The target stands on the anchor, so the follow position stays fixed throughout the blend and
  // can be saved once. It is (1, 18, -24), which makes the half-way point (5.5, 11, -17).
  const glm::vec3 follow = FollowPos();
  const glm::vec3 event_pos{10, 4, -10};
  top->SetEventMode(event_pos, {0, 0, 0});
  Frames(3, 60);
  ExpectNear(Pos(), event_pos, "event shot holds");
  EXPECT_EQ(top->mode, TopViewCamera::EVENT);

  top->SetAutoMode(30);
  Frames(15, 60);
  ExpectNear(Pos(), event_pos + (follow - event_pos) * 0.5f, "half way after 15 of 30 frames");
  Frames(15, 60);
  ExpectNear(Pos(), follow, "at the follow position after 30 frames");
  Frames(5, 60);
  ExpectNear(Pos(), follow, "stays there");
  // Finishing the blend does not change the mode; the camera keeps following in EVENT_TO_AUTO. A
  // blend count of 0 is what switches straight to AUTO.
  EXPECT_EQ(top->mode, TopViewCamera::EVENT_TO_AUTO);

  top->SetEventMode(event_pos, {0, 0, 0});
  top->SetAutoMode(0);
  EXPECT_EQ(top->mode, TopViewCamera::AUTO);
  Frames(1, 60);
  ExpectNear(Pos(), follow, "SetAutoMode(0) follows at once");
}

TEST_F(TopViewCameraTest, TheAnchorFollowsDuringAnEventShot) {
  top->SetAreaSize(4, 6);
  top->ResetPos({0, 0, 0});
  top->target = target;
  top->SetEventMode({0, 30, 0}, {0, 0, 0});
  target->SetPosition({5, 0, 0});
  Frames(1, 60);
  // The zone reaches 2 to the right, so a target at 5 pulls the anchor to 3 even though the shot
  // hides it. A later blend therefore heads for the target's current place.
  EXPECT_NEAR(top->base_pos.x, 3.0f, kEps);
  ExpectNear(Pos(), {0, 30, 0}, "the camera stays on the shot");
}

TEST_F(TopViewCameraTest, ResetPosSnapsTheAnchorAndRestsTheShotButNotTheZoom) {
  top->SetAreaSize(4, 6);
  top->StartZoom(40, 12, 30);
  top->StartAreaScale(1, 0, 30);
  top->StartOffsetPosHeight(0, -15, 30);
  top->StartOffsetAtHeight(0, 1.5f, 30);
  top->target = target;
  // Thirty frames at 60 fps finish all four animations, so the checks below start from end values
  // such as area scale 0 and height -15, not from resting ones.
  Frames(30, 60);
  top->target = nullptr;
  top->ResetPos({7, 3, -9});
  EXPECT_NEAR(top->base_pos.x, 7.0f, kEps);
  EXPECT_NEAR(top->base_pos.z, -9.0f, kEps);
  EXPECT_EQ(top->base_pos.y, 0.0f);
  EXPECT_FLOAT_EQ(top->anim_area.Value(), 1.0f);
  EXPECT_FLOAT_EQ(top->anim_pos_h.Value(), 0.0f);
  EXPECT_FLOAT_EQ(top->anim_at_h.Value(), 0.0f);
  EXPECT_FLOAT_EQ(top->anim_zoom.Value(), 12.0f);
  EXPECT_EQ(top->area_width, 4.0f);
  EXPECT_EQ(top->area_height, 6.0f);
  // The height is the plain offset of 18: the -15 animation is gone, and the given y of 3 is
  // ignored because the anchor stays on the floor.
  ExpectNear(Pos(), {7, 18, -34}, "placed");

  GameObject* centre = engine.CreateGameObject("CameraCenter");
  centre->transform().SetPosition({-2, 0, -4});
  top->Reset(centre->transform());
  EXPECT_NEAR(top->base_pos.x, -2.0f, kEps);
  EXPECT_NEAR(top->base_pos.z, -4.0f, kEps);
}

TEST_F(TopViewCameraTest, ASystemLockStillPlacesTheCamera) {
  top->target = target;
  top->ResetPos({0, 0, 0});
  top->SetAreaSize(0, 0);
  KUpdater::SetSysLock(true);
  // Moved after ResetPos, so only the locked frame can bring the anchor to 4. The zero-sized area
  // removes the dead zone, which makes the expected value exact.
  target->SetPosition({4, 0, 0});
  Frames(1, 60);
  KUpdater::ResetSysLock();
  EXPECT_NEAR(top->base_pos.x, 4.0f, kEps);
}

}  // namespace
}  // namespace heist
