#pragma once
// The key strip across the top of the MapCheck view: a swatch of each
// colour the painter uses, with what it stands for, so a screenshot can be
// read without the README at hand.
namespace heist {

class Engine;
class Transform;

class MapCheckLegend {
 public:
  // Height of the strip in reference units (of 1920): the camera keeps the
  // maze below it.
  static constexpr float kHeight = 190.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  static void Build(Engine& engine, Transform* parent);
};

}  // namespace heist
