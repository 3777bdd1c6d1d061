#pragma once
// Runs the heist binary for black-box tests. `args` comes from the test
// itself; stdout and stderr are captured together. Rendering goes through
// SDL's offscreen driver unless the environment chose another.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace heist::test {

struct RunResult {
  int status = -1;  // exit status, -1 when the run did not exit normally
  std::string output;
};

// Runs `command` through the shell and captures what it prints.
inline RunResult RunProgram(const std::string& command) {
  RunResult r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline RunResult Heist(const std::string& args) {
  return RunProgram("SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} " +
                    std::string(HEIST_BINARY) + " " + args);
}

}  // namespace heist::test
