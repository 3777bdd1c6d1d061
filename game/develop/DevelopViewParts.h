#pragma once
// What the developer views are built on, so each view states only what it
// adds.

namespace heist {

class Engine;
class Scene;

// Game logic at 60 frames a second (a faster display must not run it
// faster) and a "SystemCore" with the registry, the resource loader and
// the resource table, as the game's start-up leaves them.
void AddDeveloperCore(Engine& engine, Scene& scene);

// A stage's light, and a dark ground far below the maze's edges that stays
// under the camera.
void AddStageBackdrop(Engine& engine, Scene& scene);

// Loads at once, so the stage stands on the first frame, every resource
// group a whole stage needs: maze parts, characters, guards and their
// marks, traps and buttons, keys and treasures.
void LoadStageResources(Engine& engine);

}  // namespace heist
