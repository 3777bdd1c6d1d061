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

inline RunResult Heist(const std::string& args) {
  std::string cmd = "SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} " +
                    std::string(HEIST_BINARY) + " " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace heist::test
