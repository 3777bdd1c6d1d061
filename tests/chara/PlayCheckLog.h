#pragma once
// Reads the play view's log lines that the black-box guard runs compare.
#include <regex>
#include <string>

namespace heist::test {

// The catch lines "PlayCheck: caught by guard <id> at step <n>": how many,
// and the last one's id and step.
inline int Catches(const std::string& out, int& id, int& step) {
  static const std::regex line("PlayCheck: caught by guard (-?[0-9]+) at step ([0-9]+)");
  int n = 0;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it, ++n) {
    id = std::stoi((*it)[1]);
    step = std::stoi((*it)[2]);
  }
  return n;
}

// The "PlayCheck: player final position x, z" line, or "".
inline std::string FinalPosition(const std::string& out) {
  static const std::regex line("PlayCheck: player final position [^\n]*");
  std::smatch m;
  return std::regex_search(out, m, line) ? m.str() : "";
}

}  // namespace heist::test
