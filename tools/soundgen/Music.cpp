#include "Music.h"

#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace soundgen {
namespace {

constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 32;

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Chord {
  int root;                  // bass note
  std::array<int, 3> tones;  // triad, around the middle of the keyboard
};

// A minor: Am F G E in the first, second and last eight bars, a turn
// through D minor in the third.
Chord ChordOfBar(int bar) {
  static const Chord am{45, {57, 60, 64}}, f{41, {53, 57, 60}}, g{43, {55, 59, 62}}, e{40, {52, 56, 59}},
      dm{38, {50, 53, 57}};
  static const Chord main_part[4] = {am, f, g, e};
  static const Chord turn[8] = {dm, am, e, am, dm, am, f, e};
  int section = bar / 8;
  return section == 2 ? turn[bar % 8] : main_part[bar % 4];
}

class Ring {
 public:
  Ring() : left_(Frames(kBars * kBar)), right_(left_.size()) {}
  size_t size() const { return left_.size(); }
  // Adds `voice(t)` from `start` seconds for `length` seconds, panned
  // (-1 left, 1 right), wrapping at the end of the loop.
  template <typename Voice>
  void Add(double start, double length, double pan, double gain, Voice voice) {
    size_t from = Frames(start), n = Frames(length);
    double gl = gain * std::sqrt(0.5 * (1.0 - pan)), gr = gain * std::sqrt(0.5 * (1.0 + pan));
    for (size_t i = 0; i < n; ++i) {
      double s = voice(static_cast<double>(i) / kRate);
      size_t at = (from + i) % size();
      left_[at] += static_cast<float>(gl * s);
      right_[at] += static_cast<float>(gr * s);
    }
  }
  std::vector<float> Interleaved() const {
    std::vector<float> out(2 * size());
    for (size_t i = 0; i < size(); ++i) out[2 * i] = left_[i], out[2 * i + 1] = right_[i];
    return out;
  }

 private:
  std::vector<float> left_, right_;
};

// Plucked upright bass: root, fifth, octave and a step back down.
void Bass(Ring& ring, int bar) {
  const Chord c = ChordOfBar(bar);
  const std::array<std::pair<double, int>, 4> steps = {{{0.0, 0}, {1.5, 7}, {2.0, 12}, {3.0, 7}}};
  for (auto [beat, interval] : steps) {
    double hz = Hz(c.root + interval);
    ring.Add(bar * kBar + beat * kBeat, 0.6, 0.0, 0.55, [hz](double t) {
      return Strike(t, 0.006, 0.16) * (std::sin(kTau * hz * t) + 0.35 * std::sin(kTau * 2 * hz * t)) *
             std::min(1.0, (0.6 - t) / 0.02);
    });
  }
}

// A soft kick on beats one and three, closed hats on the off-beats. The
// loop starts on a kick with a gentle attack, never inside a hat's noise.
void Drums(Ring& ring, int bar) {
  for (int beat : {0, 2})
    ring.Add(bar * kBar + beat * kBeat, 0.3, 0.0, 0.5, [](double t) {
      double phase = 50 * t + 70 * 0.03 * (1 - std::exp(-t / 0.03));  // 120 Hz falling to 50 Hz
      return Strike(t, 0.004, 0.09) * std::sin(kTau * phase) * std::min(1.0, (0.3 - t) / 0.02);
    });
  for (int eighth = 1; eighth < 8; eighth += 2) {
    auto noise = std::make_shared<Noise>(1000u + static_cast<uint32_t>(bar * 8 + eighth));
    auto hp = std::make_shared<Biquad>(Biquad::HighPass(7000, 0.7));
    double accent = eighth == 3 || eighth == 7 ? 1.0 : 0.6;
    ring.Add(bar * kBar + eighth * kBeat / 2, 0.08, 0.45, 0.12 * accent, [noise, hp](double t) {
      return hp->Run(noise->Next()) * Strike(t, 0.001, 0.018) * std::min(1.0, (0.08 - t) / 0.01);
    });
  }
}

// Sustained chord, one slightly detuned voice per side for width. The
// release runs into the next bar.
void Pad(Ring& ring, int bar) {
  const Chord c = ChordOfBar(bar);
  constexpr double kLength = kBar + 0.6;
  for (int tone : c.tones)
    for (double side : {-1.0, 1.0}) {
      double hz = Hz(tone) * (1.0 + 0.0015 * side);
      ring.Add(bar * kBar, kLength, 0.7 * side, 0.07, [hz](double t) {
        double env = std::min({1.0, t / 0.4, (kLength - t) / 0.6});
        return env * (std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t) + 0.1 * std::sin(kTau * 3 * hz * t));
      });
    }
}

// Staccato tiptoe melody on the chord tones, in the second and last eight
// bars: chord tone index per eighth note (3 = the root an octave up),
// -1 a rest; odd bars answer the even ones.
void Melody(Ring& ring, int bar) {
  if (bar / 8 != 1 && bar / 8 != 3) return;
  static const int call[8] = {0, -1, 1, -1, 2, 1, 3, -1};
  static const int answer[8] = {3, -1, 2, 1, -1, 0, 1, -1};
  const int* line = bar % 2 == 0 ? call : answer;
  const Chord c = ChordOfBar(bar);
  for (int eighth = 0; eighth < 8; ++eighth) {
    if (line[eighth] < 0) continue;
    int midi = (line[eighth] == 3 ? c.tones[0] + 12 : c.tones[static_cast<size_t>(line[eighth])]) + 12;
    double hz = Hz(midi);
    ring.Add(bar * kBar + eighth * kBeat / 2, 0.3, -0.35, 0.16, [hz](double t) {
      return Strike(t, 0.004, 0.07) * (std::sin(kTau * hz * t) + 0.2 * std::sin(kTau * 3 * hz * t)) *
             std::min(1.0, (0.3 - t) / 0.02);
    });
  }
}

}  // namespace

Clip MakeMusic() {
  Ring ring;
  for (int bar = 0; bar < kBars; ++bar) {
    Bass(ring, bar);
    Drums(ring, bar);
    Pad(ring, bar);
    Melody(ring, bar);
  }
  Clip clip{"bgm", ring.Interleaved(), 2};
  Normalize(clip.samples, 0.6);
  return clip;
}

}  // namespace soundgen
