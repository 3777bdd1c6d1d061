#include "game/develop/MapCheckPainter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/collision/WallCollision.h"
#include "game/gimmick/GimmickLaser.h"
#include "game/gimmick/GimmickTurret.h"
#include "game/map/MapGimmick.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <map>
#include <string_view>

namespace heist {
namespace {

// Heights of the shapes' top faces: seen from above, a higher shape hides
// a lower one, so what a designer must never miss sits highest.
constexpr float kFootprintTop = 0.02f;
constexpr float kLineTop = 0.05f;
constexpr float kButtonTop = 0.08f;
constexpr float kBodyTop = 0.12f;
constexpr float kItemTop = 0.2f;
constexpr float kCameraTop = 0.25f;
constexpr float kGuardTop = 0.4f;
constexpr float kCarriedTop = 0.5f;

constexpr float kLineWidth = 0.15f;
constexpr float kButtonSide = 0.5f;

bool IsCarriedTreasure(std::string_view name) { return name.substr(0, name.find('-')).substr(0, 3) == "tr_"; }

float YawTowards(const glm::vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

float YawOf(const Transform* node) {
  glm::vec3 f = node->forward();
  return YawTowards(f);
}

}  // namespace

glm::vec4 MapCheckPainter::KindColor(const std::string& group) {
  static const std::map<std::string, glm::vec4, std::less<>> colors = {
      {"Hole", kHole},   {"Heavy", kHeavy}, {"Spike", kSpike}, {"Laser", kLaser}, {"Turret", kTurret},
      {"Anim", kAnim},   {"Move", kMove},   {"Goal", kGoal},   {"Door", kDoor}};
  auto it = colors.find(group);
  return it == colors.end() ? kUnknown : it->second;
}

glm::vec4 MapCheckPainter::GuardColor(int index) {
  static constexpr std::array<glm::vec4, 4> reds = {{{0.90f, 0.10f, 0.10f, 1.0f},
                                                     {0.60f, 0.00f, 0.15f, 1.0f},
                                                     {1.00f, 0.45f, 0.35f, 1.0f},
                                                     {0.75f, 0.20f, 0.45f, 1.0f}}};
  return reds[static_cast<size_t>(index < 0 ? 0 : index) % reds.size()];
}

void MapCheckPainter::Start(const glm::vec3& pos) {
  Disc(pos, 0.9f, kItemTop, kStart, "cylinder");
  // A dark centre keeps the start apart from any other light disc.
  Disc(pos, 0.35f, kItemTop + 0.01f, kHole, "cylinder");
}

void MapCheckPainter::CameraCenter(const glm::vec3& pos) { Disc(pos, 0.25f, kCameraTop, kCameraCenter, "cylinder"); }

void MapCheckPainter::Treasure(const glm::vec3& pos) { Disc(pos, 0.5f, kItemTop, kTreasure, "sphere"); }

void MapCheckPainter::Guard(Transform* node, int index) {
  const glm::vec4 color = GuardColor(index);
  // The patrol runs the chain guard node, then its points in child order,
  // to the end and back: an open line.
  glm::vec3 from = node->position();
  int carried = 0;
  for (int i = 0; i < node->childCount(); ++i) {
    Transform* child = node->GetChild(i);
    if (IsCarriedTreasure(child->gameObject().name())) {
      ++carried;
      continue;
    }
    const glm::vec3 to = child->position();
    Line(from, to, kLineWidth, kLineTop, color);
    Disc(to, 0.3f, kLineTop + 0.005f, color, "cylinder");
    from = to;
  }
  Disc(node->position(), 0.55f, kGuardTop, color, "cylinder");
  // A guard's treasures sit on it until it dies: a gold dot on its head.
  if (carried > 0) Disc(node->position(), 0.3f, kCarriedTop, kTreasure, "cylinder");
}

void MapCheckPainter::Gimmick(Transform* node, const std::string& group) {
  const glm::vec4 color = KindColor(group);
  if (group == "Door") {
    Door(node);
    return;
  }
  if (group == "Laser") {
    Laser(node);
    return;
  }
  if (group == "Spike") {
    Shape("mc_spike", "box", node->position(), {1.0f, kBodyTop, 0.4f}, YawOf(node), color);
    return;
  }
  if (group == "Move" || group == "Goal") {
    Footprint(node, color, kFootprintTop);
    return;
  }
  for (int i = 0; i < node->childCount(); ++i) {
    Transform* child = node->GetChild(i);
    const std::string& name = child->gameObject().name();
    if (name == "trigger") Button(child->position(), color);
    if (name != "target") continue;
    if (group == "Hole") Footprint(child, color, kFootprintTop);
    if (group == "Heavy") {
      Footprint(child, kHeavyFootprint, kFootprintTop);
      Disc(child->position(), 0.8f, kBodyTop, color, "cylinder");
    }
    if (group == "Turret") TurretBarrel(child);
    if (group == "Anim") Shape("mc_anim", "box", child->position(), {1.0f, kBodyTop, 1.0f}, YawOf(child), color);
    if (KindColor(group) == kUnknown) Disc(child->position(), 0.7f, kBodyTop, color, "cylinder");
  }
  if (node->childCount() == 0) Disc(node->position(), 0.7f, kBodyTop, color, "cylinder");
}

void MapCheckPainter::Button(const glm::vec3& pos, const glm::vec4& color) {
  Shape("mc_button", "box", pos, {kButtonSide, kButtonTop, kButtonSide}, 0.0f, color);
}

// A target's local scale is the half side of the square it works on.
void MapCheckPainter::Footprint(Transform* node, const glm::vec4& color, float layer) {
  const glm::vec3 s = node->localScale();
  Shape("mc_footprint", "box", node->position(), {2.0f * s.x, layer, 2.0f * s.z}, YawOf(node), color);
}

void MapCheckPainter::Disc(const glm::vec3& pos, float diameter, float top, const glm::vec4& color,
                           const std::string& mesh) {
  Shape("mc_" + mesh, mesh, pos, {diameter, top, diameter}, 0.0f, color);
}

void MapCheckPainter::Line(const glm::vec3& a, const glm::vec3& b, float width, float top, const glm::vec4& color) {
  glm::vec3 d{b.x - a.x, 0.0f, b.z - a.z};
  const float len = glm::length(d);
  if (len < 1e-4f) return;
  Shape("mc_line", "box", (a + b) * 0.5f, {width, top, len}, YawTowards(d), color);
}

// The beam's hit points run along the node's local x, out to the size the
// name gives ("Laser_3-0": three either side of the centre).
void MapCheckPainter::Laser(Transform* node) {
  const std::string part = MapGimmick::FirstPart(node->gameObject().name(), '-');
  GimmickLaser::LASER_SIZE size = GimmickLaser::LASER_SIZE::SIZE_1;
  if (part == "Laser_3") size = GimmickLaser::LASER_SIZE::SIZE_3;
  if (part == "Laser_5") size = GimmickLaser::LASER_SIZE::SIZE_5;
  const float half = static_cast<float>(GimmickLaser::HalfLength(size)) + GimmickLaser::kHitRadius;
  const glm::vec3 x = node->rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 p = node->position();
  Line(p - x * half, p + x * half, 0.3f, kBodyTop, kLaser);
}

// The line of fire runs along the turret's forward to the first static
// wall, as a shot does.
void MapCheckPainter::TurretBarrel(Transform* target) {
  const glm::vec3 p = target->position();
  const glm::vec3 f = glm::normalize(target->forward());
  glm::vec3 s{p.x, GimmickTurret::kShotHeight, p.z};
  glm::vec3 e = s + glm::vec3(f.x, 0.0f, f.z) * GimmickTurret::max_distance;
  if (walls_)
    if (auto hit = walls_->CheckHit(s, e, 0)) e = hit->pos;
  Line(p, e, kLineWidth, kLineTop, kTurret);
  Disc(p, 0.8f, kBodyTop, kTurret, "cylinder");
}

// The leaf spans one unit along the door's local x, times its scale; its
// keys are its children.
void MapCheckPainter::Door(Transform* node) {
  Shape("mc_door", "box", node->position(), {node->localScale().x, kBodyTop, 0.4f}, YawOf(node), kDoor);
  for (int i = 0; i < node->childCount(); ++i) {
    const glm::vec3 k = node->GetChild(i)->position();
    Shape("mc_key", "box", k, {0.45f, kItemTop, 0.45f}, 45.0f, kKey);
  }
}

void MapCheckPainter::Shape(const std::string& name, const std::string& mesh, const glm::vec3& pos,
                            const glm::vec3& scale, float yaw_degrees, const glm::vec4& color) {
  GameObject* obj = engine_.CreateGameObject(name, parent_);
  obj->transform().SetPosition({pos.x, scale.y * 0.5f, pos.z});
  obj->transform().SetEulerAngles({0.0f, yaw_degrees, 0.0f});
  obj->transform().SetLocalScale(scale);
  auto* r = obj->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->color = color;
  r->lit = false;
}

}  // namespace heist
