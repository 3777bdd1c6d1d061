#pragma once
// Counts global operator new calls made while a CountAllocations is alive.
// The replacement operators live in AllocationCounter.cpp and affect only
// the test programs that link it (see tests/CMakeLists.txt).

namespace heist::test {

class CountAllocations {
 public:
  CountAllocations();
  ~CountAllocations();
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;

  long count() const;
};

}  // namespace heist::test
