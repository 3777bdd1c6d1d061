// Linked into every test program: registers every component type before the
// first test runs, as the game's start-up does.
#include "game/develop/GameComponents.h"

#include <gtest/gtest.h>

namespace heist::test {
namespace {

class AllComponentsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { RegisterAllComponents(); }
};

::testing::Environment* const kAllComponentsEnvironment =
    ::testing::AddGlobalTestEnvironment(new AllComponentsEnvironment);

}  // namespace
}  // namespace heist::test
