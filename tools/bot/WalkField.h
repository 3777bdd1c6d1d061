#pragma once
// The places the body can walk to from one start with no guard moving, and
// how many steps each lies from a goal. Built once per probe and kept
// between goals: the graph is a breadth-first walk of the eight key
// directions (each place merged to 0.05, as the space-time search merges
// its nodes), which costs a push-out per step; a goal's distances come
// from a reverse breadth-first walk of that graph out of the places that
// meet it, through the places that goal's walk may use (cheap tests: the
// keep-out boxes and the guards that never move differ between goals).
// The space-time search reads the steps as its heuristic, and a goal no
// place of the graph meets, or one further than the time allowed, is
// rejected before any search.
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace heist {

class WalkField {
 public:
  // The body's step from a place along keys dx, dz; `dir` is the last
  // move's direction (see SpaceTimePlanner::Move).
  using Step = std::function<glm::vec3(glm::vec3 pos, glm::vec3& dir, int dx, int dz)>;
  using Test = std::function<bool(glm::vec3 pos)>;
  // Steps of a place outside the graph, and of one in it that cannot
  // reach the goal.
  static constexpr int kUnknown = -1;
  static constexpr int kCut = -2;

  // Walks out from `start` through the places `allowed` admits (the start
  // always), at most `max_places` of them.
  void Build(glm::vec3 start, const Step& step, const Test& allowed, size_t max_places);
  // Steps from every place to the nearest one `goal` admits, through the
  // places `allowed` admits (the start always); false when no allowed
  // place meets the goal.
  bool Aim(const Test& goal, const Test& allowed);
  // Steps from `pos` to the goal of the last Aim, kCut when it cannot reach
  // it. A place the search reaches by another push-out than the walk here
  // answers for its nearest neighbour in the graph (one step less, so the
  // answer stays a lower bound), kUnknown when there is none.
  int Steps(glm::vec3 pos) const;
  size_t places() const { return pos_.size(); }
  // The search's shortcut through the graph: the place at exactly `pos`
  // (-1: none), the step's end from a place along slot k (the eight key
  // directions, dz then dx from -1, standing still left out) exactly as
  // the step gave it, the place that end merged into (-1: it left the
  // graph), and a place's position and steps to the goal.
  int PlaceAt(glm::vec3 pos) const;
  static int Slot(int dx, int dz) {
    const int k = (dz + 1) * 3 + (dx + 1);
    return k > 4 ? k - 1 : k;
  }
  glm::vec3 StepEnd(int place, int slot) const { return ends_[static_cast<size_t>(place)][static_cast<size_t>(slot)]; }
  int Next(int place, int slot) const { return next_[static_cast<size_t>(place)][static_cast<size_t>(slot)]; }
  glm::vec3 Pos(int place) const { return pos_[static_cast<size_t>(place)]; }
  int StepsAt(int place) const { return steps_[static_cast<size_t>(place)]; }
  glm::vec3 start() const { return start_; }

 private:
  int64_t Key(glm::vec3 p) const;
  int64_t Key(int64_t i, int64_t j) const { return (i << 32) ^ (j & 0xffffffff); }
  int Find(glm::vec3 p) const;

  glm::vec3 start_{0.0f};
  std::vector<glm::vec3> pos_;
  std::vector<std::array<int, 8>> next_;  // -1: the step leaves the graph
  std::vector<std::array<glm::vec3, 8>> ends_;
  // Reverse edges: the places stepping into place v are
  // from_[first_[v]] .. from_[first_[v + 1] - 1].
  std::vector<int> first_, from_;
  std::vector<int> steps_;
  std::unordered_map<int64_t, int> index_;
};

}  // namespace heist
