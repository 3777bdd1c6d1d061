// The built walls of real stages, seen two ways: the block grid that normal
// play asks, and the colliders of the wall pieces that the other modes ask.
// They must describe the same maze.
#include "MazeFixture.h"

#include "engine/physics/BoxCollider.h"

#include <glm/geometric.hpp>

#include <optional>
#include <random>
#include <vector>

namespace heist {
namespace {

struct Segment {
  glm::vec3 start, end;
};

class WallAgreementTest : public MazeFixture {
 protected:
  // Segments that start inside floor cells, away from their borders (a
  // start on a wall face is where the modes legitimately differ), heading
  // anywhere.
  std::vector<Segment> Segments(int count, float min_len, float max_len, unsigned seed) {
    const auto& f = *data->current_floor_data;
    std::vector<std::pair<int, int>> floor;
    for (int ih = 0; ih < f.h; ++ih)
      for (int iw = 0; iw < f.w; ++iw)
        if (f.At(iw, ih) > 0) floor.push_back({iw, ih});
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> cell(0, floor.size() - 1);
    std::uniform_real_distribution<float> off(-0.4f, 0.4f), len(min_len, max_len), ang(0.0f, 6.2831853f);
    std::vector<Segment> out;
    for (int i = 0; i < count; ++i) {
      auto [iw, ih] = floor[cell(rng)];
      glm::vec3 s(iw + off(rng), 0.5f, -ih + off(rng));
      float a = ang(rng), l = len(rng);
      out.push_back({s, s + glm::vec3(std::sin(a) * l, 0.0f, std::cos(a) * l)});
    }
    return out;
  }

  // The nearest contact over every wall collider, by the engine ray test.
  std::optional<glm::vec3> RayTruth(const Segment& s) {
    glm::vec3 d = s.end - s.start;
    float len = glm::length(d);
    Ray ray{s.start, d / len};
    std::optional<glm::vec3> best;
    float best_d = len + 1.0f;
    for (BoxCollider* col : CollidersInChildren(Wall()->gameObject()))
      if (auto hit = col->Raycast(ray, len); hit && hit->distance < best_d) {
        best_d = hit->distance;
        best = hit->point;
      }
    return best;
  }

  std::optional<glm::vec3> Query(GameStageConfig::WALL_MODE mode, const Segment& s) {
    config->check_wall_line = mode;
    auto hit = Collision().CheckHit(s.start, s.end, 0);
    return hit ? std::optional<glm::vec3>(hit->pos) : std::nullopt;
  }

  // Counts disagreements of two answers. Hits must match closely: the grid
  // keeps border points up to 0.001 beyond a cell's edge, which moves a
  // contact that grazes a corner along a shallow segment by up to ~0.01.
  static void ExpectSame(const std::optional<glm::vec3>& a, const std::optional<glm::vec3>& b, const Segment& s,
                         const char* what, int& failures) {
    bool same = a.has_value() == b.has_value() && (!a || glm::distance(*a, *b) < 0.02f);
    if (!same && ++failures <= 5)
      ADD_FAILURE() << what << ": segment (" << s.start.x << "," << s.start.z << ")->(" << s.end.x << ","
                    << s.end.z << ") grid " << (a ? "hit" : "none") << " other " << (b ? "hit" : "none");
  }
};

const char* const kStages[] = {"X003", "X008", "X012", "XX03"};

TEST_F(WallAgreementTest, GridAnswersEqualTheWallCollidersOnLongSegments) {
  for (const char* id : kStages) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(map->CreateMap(id));
    int failures = 0, hits = 0;
    for (const Segment& s : Segments(800, 0.5f, 14.0f, 11)) {
      auto grid = Query(GameStageConfig::WALL_MODE::NEW2, s);
      hits += grid.has_value();
      ExpectSame(grid, RayTruth(s), s, "ray truth", failures);
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(hits, 300);  // the segments do meet walls
    TearDownStage();
  }
}

// Short probes like a character's wall push-out: every collider mode agrees.
// (Longer segments are where the modes' own shortcuts show: LIGHT's floor
// rectangle test tries one vertical edge only, and NEW counts box borders
// on the segment's whole line, behind its start too.)
TEST_F(WallAgreementTest, EveryModeAgreesOnShortProbes) {
  for (const char* id : kStages) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(map->CreateMap(id));
    int failures = 0, hits = 0;
    for (const Segment& s : Segments(2000, 0.1f, 0.95f, 23)) {
      auto grid = Query(GameStageConfig::WALL_MODE::NEW2, s);
      hits += grid.has_value();
      ExpectSame(grid, Query(GameStageConfig::WALL_MODE::LIGHT, s), s, "LIGHT", failures);
      ExpectSame(grid, Query(GameStageConfig::WALL_MODE::NEW, s), s, "NEW", failures);
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(hits, 200);
    TearDownStage();
  }
}

TEST_F(WallAgreementTest, NoWallIsSeenWhereTheGridIsOpen) {
  ASSERT_TRUE(map->CreateMap("XX03"));
  const auto& f = *data->current_floor_data;
  // Along every floor row, cell centre to cell centre: a contact exactly
  // where the grid says the first wall cell begins.
  for (int ih = 0; ih < f.h; ++ih)
    for (int iw = 0; iw < f.w; ++iw) {
      if (f.At(iw, ih) <= 0) continue;
      int stop = iw + 1;
      while (stop < f.w && f.At(stop, ih) != 0) ++stop;
      Segment s{{static_cast<float>(iw), 0.5f, static_cast<float>(-ih) + 0.1f},
                {f.w + 2.0f, 0.5f, static_cast<float>(-ih) + 0.1f}};
      auto truth = RayTruth(s);
      if (stop >= f.w) {
        EXPECT_FALSE(truth) << iw << "," << ih;
        continue;
      }
      ASSERT_TRUE(truth) << iw << "," << ih;
      EXPECT_NEAR(truth->x, stop - 0.5f, 1e-4f) << iw << "," << ih;
    }
}

}  // namespace
}  // namespace heist
