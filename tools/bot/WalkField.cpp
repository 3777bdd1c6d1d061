/*
 * Places are numbered in the order Build finds them, the start being 0, and pos_, next_ and ends_
 * share that numbering. Build records where each step leads, Aim follows those edges backwards to
 * fill steps_ for one goal, and the lookups read the result. StepsAt indexes steps_ unchecked, so
 * it needs an Aim after the last Build. The first Aim after a Build also makes the reverse edges,
 * which later goals reuse.
 */
#include "tools/bot/WalkField.h"

#include <algorithm>
#include <cmath>

namespace heist {

namespace {
// Places closer than this are one (the space-time search's merge).
constexpr float kMerge = 0.05f;
}  // namespace

// Rounds to a grid cell counted from the start and ignores height: 0.12 along x is 2.4 cells, so
// cell 2. Close places on either side of a cell's edge still get different keys.
int64_t WalkField::Key(glm::vec3 p) const {
  return Key(std::lround((p.x - start_.x) / kMerge), std::lround((p.z - start_.z) / kMerge));
}

void WalkField::Build(glm::vec3 start, const Step& step, const Test& allowed, size_t max_places) {
  start_ = start;
  pos_.assign(1, start);
  next_.assign(1, {});
  next_[0].fill(-1);
  ends_.assign(1, {});
  steps_.clear();
  // Emptying this makes the next Aim rebuild the reverse edges, even when the new graph has as
  // many places as the old.
  first_.clear();
  from_.clear();
  index_.clear();
  index_[Key(start)] = 0;
  std::vector<glm::vec3> dirs{{0.0f, 0.0f, -1.0f}};
  for (size_t q = 0; q < pos_.size(); ++q) {
    int k = 0;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        // The step may change the direction, so each slot starts from its own copy.
        glm::vec3 dir = dirs[q];
        const glm::vec3 p = step(pos_[q], dir, dx, dz);
        const int slot = k++;
        ends_[q][static_cast<size_t>(slot)] = p;
        const int64_t key = Key(p);
        auto it = index_.find(key);
        if (it != index_.end()) {
          next_[q][static_cast<size_t>(slot)] = it->second;
          continue;
        }
        // A full graph still links to places it knows; it only stops adding new ones.
        if (pos_.size() >= max_places || !allowed(p)) continue;
        const int id = static_cast<int>(pos_.size());
        index_.emplace(key, id);
        pos_.push_back(p);
        dirs.push_back(dir);
        next_.push_back({});
        next_.back().fill(-1);
        ends_.push_back({});
        next_[q][static_cast<size_t>(slot)] = id;
      }
  }
}

bool WalkField::Aim(const Test& goal, const Test& allowed) {
  const size_t n = pos_.size();
  if (first_.size() != n + 1) {
    first_.assign(n + 1, 0);
    for (const auto& out : next_)
      for (int v : out)
        if (v >= 0) ++first_[static_cast<size_t>(v) + 1];
    // Running sums turn counts into offsets: with 2, 0 and 3 edges coming in, first_ becomes 0, 2,
    // 2, 5.
    for (size_t i = 0; i < n; ++i) first_[i + 1] += first_[i];
    from_.assign(static_cast<size_t>(first_[n]), 0);
    std::vector<int> fill(first_.begin(), first_.end() - 1);
    for (size_t u = 0; u < n; ++u)
      for (int v : next_[u])
        if (v >= 0) from_[static_cast<size_t>(fill[static_cast<size_t>(v)]++)] = static_cast<int>(u);
  }
  std::vector<char> open(n, 0);
  for (size_t i = 0; i < n; ++i) open[i] = i == 0 || allowed(pos_[i]) ? 1 : 0;

  steps_.assign(n, kCut);
  std::vector<int> queue;
  for (size_t i = 0; i < n; ++i)
    if (open[i] && goal(pos_[i])) {
      steps_[i] = 0;
      queue.push_back(static_cast<int>(i));
    }
  const bool any = !queue.empty();
  for (size_t q = 0; q < queue.size(); ++q) {
    const auto v = static_cast<size_t>(queue[q]);
    for (int k = first_[v]; k < first_[v + 1]; ++k) {
      const auto u = static_cast<size_t>(from_[static_cast<size_t>(k)]);
      if (steps_[u] != kCut || !open[u]) continue;
      steps_[u] = steps_[v] + 1;
      queue.push_back(static_cast<int>(u));
    }
  }
  return any;
}

int WalkField::Find(glm::vec3 p) const {
  auto it = index_.find(Key(p));
  return it == index_.end() ? -1 : it->second;
}

int WalkField::PlaceAt(glm::vec3 pos) const {
  const int id = Find(pos);
  // Sharing a cell is not enough: the stored step ends hold for exactly the stored position.
  return id >= 0 && pos_[static_cast<size_t>(id)] == pos ? id : -1;
}

int WalkField::Steps(glm::vec3 pos) const {
  if (steps_.empty()) return kUnknown;
  if (const int id = Find(pos); id >= 0) return steps_[static_cast<size_t>(id)];
  const int64_t i = std::lround((pos.x - start_.x) / kMerge), j = std::lround((pos.z - start_.z) / kMerge);
  int best = kUnknown;
  for (int64_t di = -1; di <= 1; ++di)
    for (int64_t dj = -1; dj <= 1; ++dj) {
      auto it = index_.find(Key(i + di, j + dj));
      if (it == index_.end()) continue;
      const int s = steps_[static_cast<size_t>(it->second)];
      if (s >= 0 && (best < 0 || s < best)) best = s;
    }
  // A neighbour cut off says little of a place the graph never met.
  return best >= 0 ? std::max(0, best - 1) : kUnknown;
}

}  // namespace heist
