/*
 * Tests the particle simulation from the inside out: first a ParticleSystem stepped by hand, then
 * the component that runs one through Engine frames, then the pixels that reach the screen. The
 * direct tests share one path: Configure sets up the pool, Step and Emit fill and age it, and the
 * results are read from live() or from the instances PrepareDraw writes. A Step of zero seconds
 * releases the burst without ageing or moving it, which gives several tests an exact starting
 * point. The last test needs the GL context of RenderFixture; the others run without one.
 */
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/GlDevice.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

namespace heist::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Duration and spread are fixed at 1 here, and fields not named keep their defaults, so a test
// that depends on looping, colour, size or motion sets it afterwards.
ParticleSettings Settings(int max, float rate, int burst, float lifetime) {
  ParticleSettings s;
  s.max_particles = max;
  s.rate = rate;
  s.burst = burst;
  s.lifetime = lifetime;
  s.duration = 1.0f;
  s.spread = 1.0f;
  return s;
}

TEST(ParticleSystemTest, APoolThatIsFullDropsNewParticlesAndNeverGrows) {
  ParticleSystem ps;
  // At 10000 a second, one step of 1/60 s asks for about 166 particles, over three times the pool
  // of 50, so the pool overflows from the first step on.
  ParticleSettings s = Settings(50, 10000, 40, 5.0f);
  s.loop = true;
  ps.Configure(s);
  const size_t capacity = ps.capacity();
  ps.Step(kDt, {0, 0, 0});
  // Taken after a first step, so only a move of the pool in the later, steady frames counts as a
  // failure.
  const Particle* storage = ps.live().data();
  std::vector<MeshInstance> out;
  out.reserve(50);
  // Room for 50 instances is one for each particle the pool can hold. clear() keeps a vector's
  // capacity, so this pointer must still hold after 300 rounds of filling.
  const MeshInstance* drawn = out.data();
  for (int i = 0; i < 300; ++i) {
    ps.Step(kDt, {0, 0, 0});
    ps.Emit(25, {0, 0, 0});
    EXPECT_LE(ps.liveCount(), 50);
    out.clear();
    ps.PrepareDraw({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, out);
  }
  EXPECT_EQ(ps.liveCount(), 50);
  EXPECT_EQ(ps.capacity(), capacity);
  EXPECT_EQ(ps.live().data(), storage) << "the pool moved: it was allocated again";
  EXPECT_EQ(out.data(), drawn) << "draw preparation reallocated a warmed-up list";
}

TEST(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem ps;
  ps.Configure(Settings(20, 0, 10, 0.5f));
  ps.Step(0.0f, {0, 0, 0});  // the burst
  ASSERT_EQ(ps.liveCount(), 10);
  // The burst is 0.49 s old here, just short of its 0.5 s life; the next step takes it to 0.51 s
  // and past it.
  ps.Step(0.49f, {0, 0, 0});
  EXPECT_EQ(ps.liveCount(), 10);
  EXPECT_FALSE(ps.finished());
  ps.Step(0.02f, {0, 0, 0});
  EXPECT_EQ(ps.liveCount(), 0);
  // An empty pool is not enough to be finished: at 0.51 s the one second of emission is still
  // running. This step takes the clock to 1.51 s.
  ps.Step(1.0f, {0, 0, 0});  // past the emission time: nothing more comes
  EXPECT_TRUE(ps.finished());
  ps.Restart();
  ps.Step(0.0f, {0, 0, 0});
  EXPECT_EQ(ps.liveCount(), 10) << "a restart bursts again";
}

TEST(ParticleSystemTest, TheRateEmitsOverTheDurationWhateverTheFrameLength) {
  struct Case {
    float dt;
    int steps;
    bool loop;
    int emitted;
  };
  // 30 a second for one second.
  const Case cases[] = {{1 / 60.0f, 60, false, 30},
                        {1 / 30.0f, 30, false, 30},
                        {1 / 60.0f, 120, false, 30},
                        {0.25f, 8, false, 30},
                        {1 / 60.0f, 120, true, 60}};
  // A step of 0.25 s owes 7.5 particles, so the fraction must carry over: four steps give 30,
  // while dropping the half each time would give 28 and fail. The non-looping cases that run for 2
  // s still expect 30, because emission stops after 1 s; looping doubles it to 60.
  for (const Case& c : cases) {
    ParticleSystem ps;
    // With a life of 100 s and room for 1000, no particle dies or is dropped, so the live count
    // equals the number emitted.
    ParticleSettings s = Settings(1000, 30, 0, 100.0f);
    s.loop = c.loop;
    ps.Configure(s);
    for (int i = 0; i < c.steps; ++i) ps.Step(c.dt, {0, 0, 0});
    EXPECT_NEAR(ps.liveCount(), c.emitted, 1) << c.steps << " steps of " << c.dt << (c.loop ? " looping" : "");
  }
}

TEST(ParticleSystemTest, ColourAndSizeFollowTheLifeLinearly) {
  ParticleSystem ps;
  // Rate and burst are both zero, so the only particles are those made by Emit.
  ParticleSettings s = Settings(4, 0, 0, 2.0f);
  s.color_start = {1, 0, 0, 1};
  s.color_end = {0, 0, 1, 0};
  s.size_start = 0.4f;
  s.size_end = 0.0f;
  ps.Configure(s);
  struct Case {
    float age;
    glm::vec4 color;
    float size;
  };
  // Age 0.5 is a quarter of the 2 s life, so size is 0.4 * 0.75 = 0.3 and red has dropped to 0.75.
  // Ages of -1 and 5 lie outside the life and must clamp to the start and end values, not
  // extrapolate.
  const Case cases[] = {{0, {1, 0, 0, 1}, 0.4f},          {0.5f, {0.75f, 0, 0.25f, 0.75f}, 0.3f},
                        {1, {0.5f, 0, 0.5f, 0.5f}, 0.2f}, {2, {0, 0, 1, 0}, 0.0f},
                        {5, {0, 0, 1, 0}, 0.0f},          {-1, {1, 0, 0, 1}, 0.4f}};
  for (const Case& c : cases) {
    glm::vec4 got = ps.ColorAt(c.age);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.color[i], 1e-6f) << "age " << c.age << " channel " << i;
    EXPECT_NEAR(ps.SizeAt(c.age), c.size, 1e-6f) << "age " << c.age;
  }
  // The billboards drawn carry the same values.
  ps.Emit(1, {0, 0, 0});
  ps.Step(1.0f, {0, 0, 0});
  std::vector<MeshInstance> out;
  ps.PrepareDraw({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, out);
  ASSERT_EQ(out.size(), 1u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[0].color[i], ps.ColorAt(1.0f)[i], 1e-6f) << "channel " << i;
  // The first column of the model matrix is the quad's x axis after scaling, so its length is the
  // drawn size: half way from 0.4 to 0, that is 0.2.
  EXPECT_NEAR(glm::length(glm::vec3(out[0].model[0])), 0.2f, 1e-6f);
  s.size_end = -0.4f;  // shrinks to nothing half way and is not drawn after
  ps.Configure(s);
  ps.Emit(1, {0, 0, 0});
  // Size is now 0.4 - 0.8 * 0.75 = -0.2. The particle is within its life and keeps its place in
  // the pool, but must yield no instance.
  ps.Step(1.5f, {0, 0, 0});
  out.clear();
  ps.PrepareDraw({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, out);
  EXPECT_EQ(ps.liveCount(), 1);
  EXPECT_TRUE(out.empty());
}

TEST(ParticleSystemTest, MotionFollowsVelocityAndGravityAndBillboardsFaceTheCamera) {
  ParticleSystem ps;
  ParticleSettings s = Settings(1, 0, 1, 10.0f);
  s.spread = 0.0f;
  s.velocity = {1, 2, 0};
  s.gravity = {0, -10, 0};
  s.size_start = s.size_end = 0.5f;
  s.color_start = s.color_end = {1, 1, 1, 1};
  ps.Configure(s);
  ps.Step(0.0f, {3, 0, 0});
  ps.Step(0.1f, {3, 0, 0});
  ASSERT_EQ(ps.liveCount(), 1);
  const Particle& p = ps.live()[0];
  // Gravity is applied to the velocity before the velocity moves the particle: 2 - 10 * 0.1 = 1,
  // then y = 1 * 0.1 = 0.1. Moving first would give y = 0.2.
  EXPECT_NEAR(p.velocity.y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.position.x, 3.1f, 1e-5f);
  EXPECT_NEAR(p.position.y, 0.1f, 1e-5f);

  // The view is turned 45 degrees about y, so a quad left aligned with the world axes would miss
  // the expected corner.
  const glm::vec3 right = glm::normalize(glm::vec3(1, 0, -1)), up{0, 1, 0},
                  forward = glm::normalize(glm::vec3(1, 0, 1));
  std::vector<MeshInstance> out;
  ps.PrepareDraw(right, up, forward, out);
  ASSERT_EQ(out.size(), 1u);
  // The quad's corner (0.5, 0.5) lands half a size right and up of the particle.
  glm::vec3 corner = glm::vec3(out[0].model * glm::vec4(0.5f, 0.5f, 0, 1));
  glm::vec3 want = p.position + right * 0.25f + up * 0.25f;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(corner[i], want[i], 1e-5f);
  // Its face (-Z of the quad) points back at the camera.
  glm::vec3 facing = glm::normalize(glm::vec3(out[0].model * glm::vec4(0, 0, -1, 0)));
  EXPECT_NEAR(glm::dot(facing, -forward), 1.0f, 1e-5f);
}

TEST(ParticleSystemTest, SeedsMakeTheSameEffectAndLeaveTheSharedGeneratorAlone) {
  Random::InitState(1234);
  // A copy taken before either system runs. One draw from the shared generator during the steps
  // below would make the states differ.
  const Random::State shared = Random::GetState();
  ParticleSystem a, b;
  a.Configure(Settings(30, 0, 30, 1.0f));
  b.Configure(Settings(30, 0, 30, 1.0f));
  a.Step(0.1f, {0, 0, 0});
  b.Step(0.1f, {0, 0, 0});
  EXPECT_EQ(Random::GetState(), shared);
  ASSERT_EQ(a.liveCount(), 30);
  bool spread = false;
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(a.live()[i].position, b.live()[i].position);
    // Guards the comparison above: if all velocities were alike, the positions would match without
    // showing that both systems draw the same random sequence.
    spread = spread || glm::length(a.live()[i].velocity - glm::vec3(0, 1, 0)) > 0.05f;
  }
  EXPECT_TRUE(spread) << "spread gave every particle the same velocity";
}

TEST(ParticleEmitterTest, EmitsAtItsObjectAndGoesWhenDoneIfAsked) {
  Engine engine;
  GameObject* go = engine.CreateGameObject("pop");
  go->transform().SetPosition({2, 1, 0});
  auto* pe = go->AddComponent<ParticleEmitter>();
  pe->burst = 8;
  pe->duration = 0;
  pe->lifetime = 0.25f;
  pe->spread = 0;
  pe->velocity = glm::vec3(0);
  pe->destroy_when_done = true;
  pe->Play();
  // Counted before any engine frame has run, so Play itself must release the burst.
  ASSERT_EQ(pe->system().liveCount(), 8) << "the burst comes out at once";
  EXPECT_EQ(pe->system().live()[0].position, glm::vec3(2, 1, 0));
  // 14 frames are 0.233 s, short of the 0.25 s life; three more make 0.283 s. By then the object
  // has been destroyed, so neither go nor pe may be used after the second loop.
  for (int i = 0; i < 14; ++i) engine.Frame(kDt);
  EXPECT_EQ(pe->system().liveCount(), 8);
  for (int i = 0; i < 3; ++i) engine.Frame(kDt);
  EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 0);
}

TEST_F(RenderFixture, EachEmitterIsOneDrawCallShowingItsColour) {
  Camera* cam = AddCamera({0, 0, -8}, {0, 0, 0, 1});
  auto add = [&](const glm::vec3& at, const glm::vec4& color) {
    GameObject* go = engine_.CreateGameObject("fx");
    go->transform().SetPosition(at);
    auto* pe = go->AddComponent<ParticleEmitter>();
    pe->max_particles = 400;
    pe->burst = 400;
    pe->lifetime = 10;
    pe->velocity = glm::vec3(0);
    pe->color_start = pe->color_end = color;
    pe->size_start = pe->size_end = 0.6f;
    pe->Play();
  };
  add({-1.5f, 0, 0}, {1, 0, 0, 1});
  add({1.5f, 0, 0}, {0, 1, 0, 1});
  engine_.Frame(kDt);
  Texture frame = Draw();
  // 800 particles in two emitters cost two calls, so the count follows the emitters and not the
  // particles.
  EXPECT_EQ(renderer_->drawCallsLastFrame(), 2);
  glm::ivec4 left = At(frame, cam, {-1.5f, 0, 0}), right = At(frame, cam, {1.5f, 0, 0});
  EXPECT_TRUE(Near(left, {255, 0, 0, 255})) << Show(left);
  EXPECT_TRUE(Near(right, {0, 255, 0, 255})) << Show(right);
  // The midpoint is 1.5 units from both emitters and must show the camera's black clear colour, so
  // neither cloud may spread that far in one frame.
  glm::ivec4 between = At(frame, cam, {0, 0, 0});
  EXPECT_TRUE(Near(between, {0, 0, 0, 255})) << Show(between);
}

}  // namespace
}  // namespace heist::test
