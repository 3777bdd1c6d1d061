/*
 * Measures a wall-collision query against a large field of boxes. A table maps the state to an
 * action, and Update runs the current one: UpdateInit copies a model collider into the field and
 * registers the colliders, then hands over to UpdateRun. That moves the probe, lets Test query the
 * registered colliders, and turns the hits and stopwatch sums into texts. UpdateInit has to
 * succeed first, because Test walks the list it fills; when it fails, the state becomes NONE and
 * later updates do nothing.
 */
#include "game/develop/ColCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/app/NodeChecker.h"
#include "game/collision/LineParam.h"
#include "game/perf/PerfChecker.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace heist {
namespace {

// ShowFigures spells the same names out again to read the sums, so a rename must be made in both
// places.
constexpr const char* kProbes[] = {"wall3 all", "wall3 prev", "wall3 calc", "wall3 mtx", "wall3 calc pre",
                                   "wall line cross"};

}  // namespace

ColCheck::ColCheck() {
  actions[STATE::NONE] = [] {};
  actions[STATE::INIT] = [this] { UpdateInit(); };
  actions[STATE::RUN] = [this] { UpdateRun(); };
  state = STATE::INIT;
}

void ColCheck::Update() {
  auto it = actions.find(state);
  if (it != actions.end()) it->second();
}

void ColCheck::UpdateInit() {
  if (!collsions) {
    Log::Error("ColCheck: no \"collsions\" object to fill");
    state = STATE::NONE;
    return;
  }
  BoxCollider* model = nullptr;
  NodeChecker::run(&collsions->transform(), -1, [&model](Transform* node, Transform* parent, int) {
    if (parent) model = node->gameObject().GetComponent<BoxCollider>();
    return model == nullptr;
  });
  if (!model) {
    Log::Error("ColCheck: nothing under \"collsions\" has a box collider to copy");
    state = STATE::NONE;
    return;
  }
  const GameObject& source = *model->gameObject();
  // With both constants at 100, x and z each run from -50 to 49 in steps of 1: j = -100 gives x =
  // -50, j = 98 gives 49.
  for (int i = 0; i < ZNum; ++i)
    for (int j = -XNum; j < XNum; j += 2) {
      const glm::vec3 pos(static_cast<float>(j) * 0.5f, 0.0f, static_cast<float>(2 * i - ZNum) * 0.5f);
      engine().Instantiate(source, pos, source.transform().rotation(), &collsions->transform());
    }
  wallCollision->check_mode = WallCollision::MODE::NEW;
  // Has to follow the loop, since it gathers the colliders of the copies just placed under
  // `collsions`.
  for (BoxCollider* col : CollidersInChildren(*collsions)) wallCollision->AddCollider(col, true, 0);
  Log::Info("ColCheck: {} colliders registered", wallCollision->data_list.size());
  state = STATE::RUN;
}

void ColCheck::UpdateRun() {
  // A full circle is 2.0, so one turn takes about 200 updates; 0.5 puts the probe at (0, 10, 200).
  // Subtracting 2.0 keeps the small overshoot, where a reset to zero would drop it.
  rot_val += 0.01f;
  if (rot_val > 2.0f) rot_val -= 2.0f;
  const float a = glm::pi<float>() * rot_val;
  if (move_object) move_object->transform().SetPosition({200.0f * std::cos(a), 10.0f, 200.0f * std::sin(a)});

  const int hits = Test();
  for (const char* name : kProbes) PerfChecker::Enable(name);
  ShowFigures(hits);
  // Must stay behind ShowFigures, which reads the sums.
  PerfChecker::Clear();
  AimCamera();
  ++frame;
}

int ColCheck::Test() {
  spos = move_object ? move_object->transform().position() : glm::vec3(0.0f);
  epos = glm::vec3(0.0f);
  const LineParam line = LineParam::create(spos.x, spos.z, epos.x, epos.z);
  int hits = 0;
  float nearest = 10000.0f;
  bChecked = false;
  for (const WallCollision::COLLISION_DATA& data : wallCollision->data_list) {
    std::optional<WallCollision::HIT_RESULT> hit = wallCollision->SubCheckHit_3(spos, epos, data, line);
    if (!hit) continue;
    ++hits;
    const float d = glm::length(hit->pos - spos);
    // Strictly nearer, so the first of several equally distant contacts keeps the mark.
    if (d < nearest) {
      nearest = d;
      hit_pos = hit->pos;
      bChecked = true;
    }
  }
  // On a frame without contact, the marker and `hit_pos` stay at the last one; `bChecked` tells
  // the two cases apart.
  if (hit_object && bChecked) hit_object->transform().SetPosition(hit_pos);
  last_hits = hits;
  return hits;
}

std::string ColCheck::PerfText(int hits, int64_t all, int64_t prev, int64_t calc_pre, int64_t calc, int64_t line,
                               int64_t mtx) {
  std::string text = fmt::format("NUM :{0}\n", XNum * ZNum);
  text += fmt::format("HIT :{0}\n", hits);
  text += fmt::format("ALL :{0}\n", all);
  if (all >= 10) {
    const std::pair<const char*, int64_t> parts[] = {
        {"PRE ", prev}, {"CALC ", calc_pre}, {"CALC ", calc}, {"LINE ", line}, {"MTX ", mtx}};
    // Multiplying first keeps the whole-number percentage: 50 ticks of 200 give 50 * 100 / 200 =
    // 25, while 50 / 200 would already be 0. The threshold above also rules out a zero divisor.
    for (const auto& [label, ticks] : parts) text += fmt::format("{0}:{1}({2})\n", label, ticks, ticks * 100 / all);
  }
  return text;
}

void ColCheck::ShowFigures(int hits) {
  const int64_t all = PerfChecker::GetSumTick("wall3 all");
  const std::string text =
      PerfText(hits, all, PerfChecker::GetSumTick("wall3 prev"), PerfChecker::GetSumTick("wall3 calc pre"),
               PerfChecker::GetSumTick("wall3 calc"), PerfChecker::GetSumTick("wall line cross"),
               PerfChecker::GetSumTick("wall3 mtx"));
  if (perfText) perfText->text = text;
  const float dt = engine().time().unscaledDeltaTime;
  if (fpsText && dt > 0.0f) fpsText->text = fmt::format("FPS:{0}", 1.0f / dt);
  if (frame % kLogEvery == 0)
    Log::Info("ColCheck: frame {} hits {} wall3 all {} calls {} ticks", frame, hits,
              PerfChecker::GetSumCount("wall3 all"), all);
}

// Runs after Test, so both objects already have this frame's positions.
void ColCheck::AimCamera() {
  GameObject* cam = engine().Find("Main Camera");
  if (!cam || !move_object || !hit_object) return;
  cam->transform().SetPosition(move_object->transform().position());
  cam->transform().LookAt(hit_object->transform().position());
}

}  // namespace heist
