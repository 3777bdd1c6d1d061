/*
 * Times named sections and sums them in one table, where having an entry is what makes a name
 * enabled. CreateRecorder looks the name up and hands out a measuring recorder or the shared idle
 * one; End passes the elapsed ticks to AddTick, which adds them to the entry. Nothing locks the
 * table, so calls from different threads must not overlap.
 */
#include "game/perf/PerfChecker.h"

namespace heist {

void RecorerB::Start() {
  if (target_name.empty()) return;
  sw.emplace();
  sw->Start();
}

void RecorerB::End() {
  // The stopwatch exists only between Start and End, so an End without a Start, or a second End,
  // adds nothing.
  if (target_name.empty() || !sw) return;
  int64_t ticks = sw->ElapsedTicks();
  sw.reset();
  tick_tm = ticks;
  PerfChecker::AddTick(target_name, ticks);
}

void RecorderDeleter::operator()(Recorer* r) const {
  // dmy() is a static object that many pointers may share, so it must not be deleted.
  if (r != &PerfChecker::dmy()) delete r;
}

Recorer& PerfChecker::dmy() {
  static Recorer shared;
  return shared;
}

std::map<std::string, PerfChecker::Summary, std::less<>>& PerfChecker::summary() {
  static std::map<std::string, Summary, std::less<>> table;
  return table;
}

RecorderPtr PerfChecker::CreateRecorder(std::string_view name) {
  if (summary().find(name) == summary().end()) return RecorderPtr(&dmy());
  return RecorderPtr(new RecorerB(std::string(name)));
}

void PerfChecker::Enable(std::string_view name) {
  // Enabling a name again keeps the sums it already has.
  if (summary().find(name) == summary().end()) summary().emplace(std::string(name), Summary{});
  any_enabled_ = true;
}

void PerfChecker::Disable(std::string_view name) {
  auto it = summary().find(name);
  if (it != summary().end()) summary().erase(it);
  any_enabled_ = !summary().empty();
}

void PerfChecker::DisableAll() {
  summary().clear();
  any_enabled_ = false;
}

int64_t PerfChecker::GetSumTick(std::string_view name) {
  auto it = summary().find(name);
  return it == summary().end() ? 0 : it->second.tick;
}

int64_t PerfChecker::GetSumCount(std::string_view name) {
  auto it = summary().find(name);
  return it == summary().end() ? 0 : it->second.cnt;
}

void PerfChecker::Clear() {
  // Zeroes the sums but keeps the names enabled, unlike DisableAll.
  for (auto& [name, s] : summary()) s = Summary{};
}

void PerfChecker::AddTick(std::string_view name, int64_t tick) {
  auto it = summary().find(name);
  // A name disabled while its recorder was running has no entry left; the measurement is dropped
  // instead of enabling the name again.
  if (it == summary().end()) return;
  it->second.tick += tick;
  it->second.cnt += 1;
}

}  // namespace heist
