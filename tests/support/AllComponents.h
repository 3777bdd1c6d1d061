#pragma once
// Registers every component type before the first test runs, as the game's
// start-up does. One test file per program includes this header; the
// environment is added once however many include it.
#include "game/develop/GameComponents.h"

#include <gtest/gtest.h>

namespace heist::test {

class AllComponentsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { RegisterAllComponents(); }
};

inline ::testing::Environment* const kAllComponentsEnvironment =
    ::testing::AddGlobalTestEnvironment(new AllComponentsEnvironment);

}  // namespace heist::test
