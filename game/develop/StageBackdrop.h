#pragma once
// What every developer view of a stage stands on: the maze's light, and a
// dark ground far below the maze's edges that stays under the camera.

namespace heist {

class Engine;
class Scene;

void AddStageBackdrop(Engine& engine, Scene& scene);

}  // namespace heist
