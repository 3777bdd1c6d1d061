// The renderer draws a known scene where the camera says it must be.
#include "RenderFixture.h"

#include "engine/render/Light.h"
#include "engine/image/PngTexture.h"
#include "engine/render/SpriteRenderer.h"

namespace heist::test {
namespace {

const glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

TEST_F(RenderFixture, BoxLeftAndSphereRightShowTheirColours) {
  Camera* cam = AddCamera({0, 5, -8}, {0.2f, 0.2f, 0.2f, 1});
  AddMesh("box", {-1.5f, 0.5f, 0}, kRed);
  AddMesh("sphere", {1.5f, 0.5f, 0}, kGreen);
  Texture frame = Draw();
  SavePngTexture(OutputPath("box_and_sphere.png"), frame);

  glm::vec3 box = cam->WorldToScreenPoint({-1.5f, 0.5f, 0}, {kWidth, kHeight});
  glm::vec3 sphere = cam->WorldToScreenPoint({1.5f, 0.5f, 0}, {kWidth, kHeight});
  // At projects through the same camera as the drawing, so a mirrored projection could still find
  // the right colours. These two checks pin left and right on their own.
  EXPECT_LT(box.x, kWidth / 2.0f);
  EXPECT_GT(sphere.x, kWidth / 2.0f);
  glm::ivec4 b = At(frame, cam, {-1.5f, 0.5f, 0}), s = At(frame, cam, {1.5f, 0.5f, 0});
  EXPECT_TRUE(Near(b, {255, 0, 0, 255})) << Show(b);
  EXPECT_TRUE(Near(s, {0, 255, 0, 255})) << Show(s);
  // y counts from the bottom, so this is two pixels in from the top left corner, clear of both
  // shapes. It shows the background: 0.2 * 255 = 51.
  glm::ivec4 corner = PixelAt(frame, 2, kHeight - 3);
  EXPECT_TRUE(Near(corner, {51, 51, 51, 255})) << Show(corner);
  EXPECT_GE(renderer_->drawCallsLastFrame(), 2);
}

// Catches flipped windings too: with front faces culled the inside of the
// box would show its unlit bottom instead of its lit top.
TEST_F(RenderFixture, LightBrightensFacesTurnedToIt) {
  Camera* cam = AddCamera({0, 4, -4});
  AddMesh("box", {0, 0, 0}, kWhite, true)->transform()->SetLocalScale(glm::vec3(2.0f));
  GameObject* sun = engine_.CreateGameObject("Sun");
  // The light looks from the origin towards (0, -1, 0), so it shines straight down: full on the
  // top face and edge-on to the front one.
  sun->transform().LookAt({0, -1, 0});
  auto* light = sun->AddComponent<Light>();
  light->ambient = glm::vec3(0.3f);
  Texture frame = Draw();
  glm::ivec4 top = At(frame, cam, {0, 1, 0.3f}), front = At(frame, cam, {0, 0, -1});
  // The box is scaled to 2, so its top lies at y = 1 and its front at z = -1. Ambient plus full
  // light saturates the white top at 255, while the front gets only ambient: 0.3 * 255 is about
  // 77.
  EXPECT_TRUE(Near(top, {255, 255, 255, 255})) << Show(top);
  EXPECT_TRUE(Near(front, {77, 77, 77, 255})) << Show(front);
}

TEST_F(RenderFixture, FlatPrimitivesFaceUpAndTowardsTheCamera) {
  Camera* cam = AddCamera({0, 6, -6});
  AddMesh("plane", {0, 0, 0}, kBlue)->transform()->SetLocalScale({6, 1, 6});
  AddMesh("quad", {0, 1.5f, -1}, kRed);
  // Raised 0.01 above the floor so the two surfaces do not tie in the depth test.
  MeshRenderer* fan = AddMesh("sector", {-2, 0.01f, 1}, kGreen);
  fan->sector_angle = 60;
  fan->sector_radius = 1.5f;
  Texture frame = Draw();
  SavePngTexture(OutputPath("flat_primitives.png"), frame);
  glm::ivec4 floor = At(frame, cam, {2, 0, 2}), quad = At(frame, cam, {0, 1.5f, -1});
  // The fan opens along +Z from (-2, 1). The first point lies 1 unit straight ahead, inside. The
  // second is also about 1 unit away, within the 1.5 radius, but some 84 degrees off that
  // direction, so only the angle can exclude it and let the blue floor show.
  glm::ivec4 inside = At(frame, cam, {-2, 0.01f, 2}), outside_angle = At(frame, cam, {-1, 0.01f, 1.1f});
  EXPECT_TRUE(Near(floor, {0, 0, 255, 255})) << Show(floor);
  EXPECT_TRUE(Near(quad, {255, 0, 0, 255})) << Show(quad);
  EXPECT_TRUE(Near(inside, {0, 255, 0, 255})) << Show(inside);
  EXPECT_TRUE(Near(outside_angle, {0, 0, 255, 255})) << Show(outside_angle);
}

TEST_F(RenderFixture, BlendedObjectsMixAndFollowTheirOrder) {
  Camera* cam = AddCamera({0, 0, -5});
  AddMesh("quad", {0, 0, 2}, kGreen)->transform()->SetLocalScale(glm::vec3(4));
  MeshRenderer* half = AddMesh("quad", {-0.5f, 0, 1}, {1, 0, 0, 0.5f});
  half->blend = true;
  // Two nearly opaque quads overlapping at x = 0.8: the farther one is
  // drawn first, unless its sorting puts it later.
  MeshRenderer* near_blue = AddMesh("quad", {0.6f, 0, 0}, {0, 0, 1, 0.99f});
  MeshRenderer* far_white = AddMesh("quad", {1.0f, 0, 0.5f}, {1, 1, 1, 0.99f});
  near_blue->blend = far_white->blend = true;
  Texture frame = Draw();
  glm::ivec4 mixed = At(frame, cam, {-0.5f, 0, 1});
  // Half red over full green gives about 128 of each.
  EXPECT_TRUE(Near(mixed, {128, 128, 0, 255}, 16)) << Show(mixed);
  glm::ivec4 overlap = At(frame, cam, {0.8f, 0, 0});
  EXPECT_GT(overlap.z, 200) << "the nearer quad must cover the farther one: " << Show(overlap);
  EXPECT_LT(overlap.x, 40) << Show(overlap);

  // White is still behind blue, so it can show only if blended quads leave the depth buffer alone;
  // otherwise the nearer blue, drawn first, would reject it.
  far_white->sorting = 1;
  frame = Draw();
  overlap = At(frame, cam, {0.8f, 0, 0});
  EXPECT_GT(overlap.x, 200) << "higher sorting draws later: " << Show(overlap);
}

TEST_F(RenderFixture, SpriteOnTheFloorShowsOverIt) {
  Camera* cam = AddCamera({0, 6, -6});
  AddMesh("plane", {0, 0, 0}, kBlue)->transform()->SetLocalScale({6, 1, 6});
  GameObject* mark = engine_.CreateGameObject("Mark");
  auto* sprite = mark->AddComponent<SpriteRenderer>();
  sprite->color = {1, 1, 0, 1};
  sprite->size = {2, 1};
  Texture frame = Draw();
  // Half extents are 1 along x and 0.5 along z, so 0.8 is on the sprite along x and off it along
  // z. Swapping the two sizes would fail both checks. Sprite and floor both lie at y = 0, so the
  // sprite must also win that tie.
  glm::ivec4 on = At(frame, cam, {0.8f, 0, 0}), off = At(frame, cam, {0, 0, 0.8f});
  EXPECT_TRUE(Near(on, {255, 255, 0, 255})) << Show(on);
  EXPECT_TRUE(Near(off, {0, 0, 255, 255})) << "size is [x, z]: " << Show(off);
}

TEST_F(RenderFixture, TextureTilesAcrossTheMesh) {
  Camera* cam = AddCamera({0, 0, -3});
  // Left half black, right half white; tiled twice across the quad.
  auto tex = std::make_shared<Texture>(2, 1);
  tex->pixels = {0, 0, 0, 255, 255, 255, 255, 255};
  MeshRenderer* quad = AddMesh("quad", {0, 0, 0}, kWhite);
  quad->transform()->SetLocalScale({2, 2, 1});
  quad->tiling = {2, 1};
  quad->SetTexture(tex);
  Texture frame = Draw();
  // Quarters along x: black, white, black, white.
  int expect[4] = {0, 255, 0, 255};
  // The quad spans -1 to 1, so the samples fall at -0.75, -0.25, 0.25 and 0.75, the middle of each
  // stripe and as far as possible from the edges between black and white.
  for (int i = 0; i < 4; ++i) {
    glm::ivec4 c = At(frame, cam, {-1.0f + 0.25f + 0.5f * static_cast<float>(i), 0, 0});
    EXPECT_TRUE(Near(c, {expect[i], expect[i], expect[i], 255}, 40)) << "quarter " << i << ": " << Show(c);
  }
  // A changed texture is uploaded again.
  tex->pixels = {255, 0, 0, 255, 255, 0, 0, 255};
  // Touch must come after the pixels are written and before the next Draw, since it marks the
  // texture as changed.
  tex->Touch();
  frame = Draw();
  glm::ivec4 c = At(frame, cam, {-0.75f, 0, 0});
  EXPECT_TRUE(Near(c, {255, 0, 0, 255})) << Show(c);
}

TEST_F(RenderFixture, OpaqueCopiesOfOnePrimitiveShareADrawCall) {
  AddCamera();
  // A grid of five by four: x runs from -2 to 2 and z from 0 to 3. All boxes share mesh and colour
  // and differ only in position, so they fit in one call and the sphere takes the second.
  for (int i = 0; i < 20; ++i) AddMesh("box", {static_cast<float>(i % 5) - 2, 0, static_cast<float>(i / 5)}, kRed);
  AddMesh("sphere", {0, 2, 0}, kGreen);
  Draw();
  EXPECT_EQ(renderer_->drawCallsLastFrame(), 2);
}

TEST_F(RenderFixture, CamerasDrawByDepthAndKeepColourWhenNotClearing) {
  Camera* front = AddCamera({0, 0, -5}, {1, 1, 1, 1});
  // This camera is created first but has the higher depth, so drawing in creation order would
  // leave the other camera's blue on screen.
  front->depth = 1;
  AddCamera({0, 0, -5}, {0, 0, 1, 1});
  AddMesh("quad", {-1, 0, 0}, kRed);
  Texture frame = Draw();
  glm::ivec4 bg = PixelAt(frame, 2, 2);
  EXPECT_TRUE(Near(bg, {255, 255, 255, 255})) << "the higher depth draws last: " << Show(bg);
  // The front camera now draws over what the camera before it left, so the corner turns from white
  // to that camera's blue.
  front->clear = false;
  frame = Draw();
  bg = PixelAt(frame, 2, 2);
  glm::ivec4 quad = At(frame, front, {-1, 0, 0});
  EXPECT_TRUE(Near(bg, {0, 0, 255, 255})) << "depth-only clear keeps the colour: " << Show(bg);
  EXPECT_TRUE(Near(quad, {255, 0, 0, 255})) << Show(quad);
}

}  // namespace
}  // namespace heist::test
