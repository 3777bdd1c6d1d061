#pragma once
// Draws a stage layout's nodes as flat, unlit shapes for the top-down
// MapCheck view: one colour per gimmick kind, buttons as small squares in
// their gimmick's colour, the start, keys, treasures (carried ones on their
// guard), patrol legs in their guard's colour, laser beams and turret lines
// of fire. Unlit so that a colour reads the same anywhere on the screen and
// a screenshot pixel can be checked against the palette.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace heist {

class Engine;
class Transform;
class WallCollision;

class MapCheckPainter {
 public:
  // The palette (RGBA), shared with the README's legend of the view.
  static constexpr glm::vec4 kHole{0.10f, 0.10f, 0.10f, 1.0f};
  static constexpr glm::vec4 kHeavy{1.00f, 0.50f, 0.00f, 1.0f};
  static constexpr glm::vec4 kHeavyFootprint{1.00f, 0.75f, 0.45f, 1.0f};
  static constexpr glm::vec4 kSpike{0.55f, 0.15f, 0.85f, 1.0f};
  static constexpr glm::vec4 kLaser{1.00f, 0.40f, 0.80f, 1.0f};
  static constexpr glm::vec4 kTurret{0.00f, 0.50f, 0.45f, 1.0f};
  static constexpr glm::vec4 kAnim{0.55f, 0.90f, 0.10f, 1.0f};
  static constexpr glm::vec4 kMove{0.40f, 0.40f, 1.00f, 1.0f};
  static constexpr glm::vec4 kGoal{0.00f, 0.75f, 0.25f, 1.0f};
  static constexpr glm::vec4 kDoor{0.45f, 0.25f, 0.10f, 1.0f};
  static constexpr glm::vec4 kKey{0.10f, 0.90f, 0.95f, 1.0f};
  static constexpr glm::vec4 kTreasure{1.00f, 0.85f, 0.10f, 1.0f};
  static constexpr glm::vec4 kStart{1.00f, 1.00f, 1.00f, 1.0f};
  static constexpr glm::vec4 kCameraCenter{0.60f, 0.60f, 0.60f, 1.0f};
  static constexpr glm::vec4 kUnknown{0.30f, 0.80f, 0.40f, 1.0f};

  // `walls` may be null: turret lines then run their full range.
  MapCheckPainter(Engine& engine, Transform* parent, const WallCollision* walls)
      : engine_(engine), parent_(parent), walls_(walls) {}

  // Colour of a layout group's gimmick kind; kUnknown for another name.
  static glm::vec4 KindColor(const std::string& group);
  // Guards are told apart by a short cycle of reds.
  static glm::vec4 GuardColor(int index);

  void Start(const glm::vec3& pos);
  void CameraCenter(const glm::vec3& pos);
  void Treasure(const glm::vec3& pos);
  // A guard, its patrol legs and the treasures it carries.
  void Guard(Transform* node, int index);
  // A placement node of a gimmick group (or "Door"), with its children.
  void Gimmick(Transform* node, const std::string& group);

 private:
  void Button(const glm::vec3& pos, const glm::vec4& color);
  void Footprint(Transform* node, const glm::vec4& color, float layer);
  void Disc(const glm::vec3& pos, float diameter, float top, const glm::vec4& color, const std::string& mesh);
  // A flat bar from a to b of the given width, its top at `top`.
  void Line(const glm::vec3& a, const glm::vec3& b, float width, float top, const glm::vec4& color);
  void Laser(Transform* node);
  void TurretBarrel(Transform* target);
  void Door(Transform* node);
  void Shape(const std::string& name, const std::string& mesh, const glm::vec3& pos, const glm::vec3& scale,
             float yaw_degrees, const glm::vec4& color);

  Engine& engine_;
  Transform* parent_;
  const WallCollision* walls_;
};

}  // namespace heist
