#pragma once
// Every component type the game's prefab and scene files name, with the
// asset kinds and developer scenes that come with the layers, registered by
// explicit lists rather than by static initialisers, so nothing depends on
// which object files the linker keeps.

namespace heist {

// The game's own types (game/app, game/map, game/chara) and its developer
// scenes.
void RegisterGameComponents();
// The engine's and the game's types. Safe to call more than once: the game
// and every test program call it at start-up.
void RegisterAllComponents();

}  // namespace heist
