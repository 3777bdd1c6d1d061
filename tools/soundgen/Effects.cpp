#include "Effects.h"

#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace soundgen {
namespace {

using Buffer = std::vector<float>;

// The player is caught: a voiced cry whose pitch jumps up and falls away,
// through two vowel formants ("ah") with vibrato and breath.
Buffer Scream() {
  Buffer b(Frames(1.1));
  Noise noise(11);
  Biquad f1 = Biquad::BandPass(850, 4), f2 = Biquad::BandPass(1250, 5), f3 = Biquad::BandPass(2600, 6);
  Biquad breath = Biquad::BandPass(1800, 1.5);
  double phase = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double contour = t < 0.12 ? 520 + 380 * (t / 0.12) : 900 * std::exp(-(t - 0.12) * 1.1);
    double hz = std::max(contour, 260.0) * (1.0 + 0.035 * std::sin(kTau * 6.5 * t));
    phase += hz / kRate;
    double src = BandLimitedSaw(phase, hz) + 0.25 * breath.Run(noise.Next());
    double env = std::min(1.0, t / 0.03) * (t > 0.8 ? std::exp(-(t - 0.8) / 0.09) : 1.0);
    b[i] = static_cast<float>(env * (f1.Run(src) + 0.7 * f2.Run(src) + 0.3 * f3.Run(src)));
  }
  Normalize(b, 0.7);
  Edges(b, 0.003, 0.02);
  return b;
}

// A guard is knocked out: a soft, round pop (a falling sine with a puff of
// dull noise).
Buffer DeadMofu() {
  Buffer b(Frames(0.3));
  Noise noise(23);
  Biquad puff = Biquad::LowPass(1400, 0.7);
  double phase = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = 150 + 500 * std::exp(-t / 0.035);
    phase += hz / kRate;
    double body = std::sin(kTau * phase) * Strike(t, 0.004, 0.06);
    double air = puff.Run(noise.Next()) * Strike(t, 0.002, 0.025);
    b[i] = static_cast<float>(body + 0.6 * air);
  }
  Normalize(b, 0.6);
  Edges(b, 0.002, 0.03);
  return b;
}

// A bell-like note: a sine with two weaker upper partials.
double Note(double t, double hz, double tau) {
  if (t < 0.0) return 0.0;
  double env = Strike(t, 0.006, tau);
  return env * (std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t) * std::exp(-t / 0.15) +
                0.12 * std::sin(kTau * 3 * hz * t) * std::exp(-t / 0.08));
}

// The stage is cleared: a rising major arpeggio that lands on a chord.
Buffer StageClear() {
  Buffer b(Frames(2.0));
  const double up[] = {523.25, 659.25, 783.99, 1046.50};  // C5 E5 G5 C6
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate, s = 0.0;
    for (int n = 0; n < 4; ++n) s += Note(t - 0.11 * n, up[n], 0.25);
    for (double hz : up) s += 0.45 * Note(t - 0.5, hz, 0.55);
    b[i] = static_cast<float>(s);
  }
  Normalize(b, 0.7);
  Edges(b, 0.001, 0.1);
  return b;
}

// A floor button: a sharp click and the lower clack of it settling.
Buffer GimmickButton() {
  Buffer b(Frames(0.1));
  Noise noise(37);
  Biquad hp = Biquad::HighPass(2500, 0.7);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double click = hp.Run(noise.Next()) * Strike(t, 0.0003, 0.0015);
    double tick = std::sin(kTau * 2400 * t) * Strike(t, 0.0005, 0.008);
    double clack = std::sin(kTau * 1100 * t) * Strike(t - 0.035, 0.0005, 0.01);
    b[i] = static_cast<float>(click + 0.8 * tick + 0.5 * clack);
  }
  Normalize(b, 0.5);
  Edges(b, 0.0002, 0.01);
  return b;
}

// A press trap lands: a heavy, low thud.
Buffer GimmickPress() {
  Buffer b(Frames(0.5));
  Noise noise(41);
  Biquad lp = Biquad::LowPass(380, 0.8);
  double phase = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = 42 + 60 * std::exp(-t / 0.05);
    phase += hz / kRate;
    double body = std::sin(kTau * phase) * Strike(t, 0.003, 0.13);
    double dust = lp.Run(noise.Next()) * Strike(t, 0.001, 0.045);
    b[i] = static_cast<float>(std::tanh(1.6 * (body + 1.5 * dust)));
  }
  Normalize(b, 0.6);
  Edges(b, 0.001, 0.04);
  return b;
}

// A bell strike with the inharmonic partials of a small metal bell.
double Bell(double t, double hz) {
  if (t < 0.0) return 0.0;
  return Strike(t, 0.002, 0.45) * std::sin(kTau * hz * t) +
         0.4 * Strike(t, 0.002, 0.18) * std::sin(kTau * 2.76 * hz * t) +
         0.2 * Strike(t, 0.002, 0.09) * std::sin(kTau * 5.4 * hz * t);
}

// A treasure or key taken: a bright two-note chime, rising.
Buffer ItemGet() {
  Buffer b(Frames(0.8));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    b[i] = static_cast<float>(Bell(t, 987.77) + Bell(t - 0.09, 1318.51));  // B5, E6
  }
  Normalize(b, 0.6);
  Edges(b, 0.001, 0.05);
  return b;
}

// A warning: two pulses of a low, slightly detuned buzz. Two equal squares
// half a cycle apart cancel to silence, so the voices start together in
// each pulse and are detuned by only 1 Hz: they drift a third of a cycle
// over a pulse, which thickens the buzz without beating it into blips.
Buffer Warning() {
  Buffer b(Frames(0.8));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double gate = 0.0, u_in_pulse = 0.0;
    for (double start : {0.0, 0.4}) {
      double u = t - start;
      if (u >= 0.0 && u < 0.3) gate = std::min({1.0, u / 0.01, (0.3 - u) / 0.01}), u_in_pulse = u;
    }
    double buzz = BandLimitedSquare(180.0 * u_in_pulse, 180.0) + BandLimitedSquare(181.0 * u_in_pulse, 181.0);
    b[i] = static_cast<float>(gate * buzz);
  }
  // A steady buzz is loud for its peak: it sits lower than the short hits.
  Normalize(b, 0.4);
  Edges(b);
  return b;
}

// An electric hit: a crackling arc (noise in random bursts) over a mains hum.
Buffer BiriBiri() {
  Buffer b(Frames(0.7));
  Noise noise(53), bursts(59);
  Biquad hp = Biquad::HighPass(1500, 0.7);
  double gate = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    if (i % Frames(0.012) == 0) gate = bursts.Next() > -0.2 ? 1.0 : 0.15;
    double arc = hp.Run(noise.Next()) * gate;
    double hum = BandLimitedSaw(100.0 * t, 100.0, 4000.0) * (0.6 + 0.4 * std::sin(kTau * 25 * t));
    double env = Strike(t, 0.004, 0.35);
    b[i] = static_cast<float>(env * (0.8 * arc + 0.5 * hum));
  }
  Normalize(b, 0.55);
  Edges(b, 0.002, 0.03);
  return b;
}

// A spike wall hits: a metallic clang, then a falling "waw" vowel.
Buffer Waw() {
  Buffer b(Frames(0.65));
  Biquad formant = Biquad::BandPass(1000, 3);
  double phase = 0.0;
  const double partials[] = {523, 1331, 2207, 3169};
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double clang = 0.0;
    for (int k = 0; k < 4; ++k) clang += std::sin(kTau * partials[k] * t) * Strike(t, 0.0008, 0.05 / (1 + k)) / (1 + k);
    double hz = 320 - 140 * std::min(1.0, t / 0.5);
    phase += hz / kRate;
    double vowel_env = Strike(t - 0.04, 0.04, 0.2);
    // The formant glides down with the pitch: "wa" opening to "aw".
    if (i % 64 == 0) formant.RetuneBandPass(650 + 450 * std::exp(-t / 0.15), 3);
    double vowel = formant.Run(BandLimitedSaw(phase, hz)) * vowel_env;
    b[i] = static_cast<float>(0.6 * clang + 4.0 * vowel);
  }
  Normalize(b, 0.65);
  Edges(b, 0.001, 0.03);
  return b;
}

// One footstep on a hard floor: heel and toe, a dull thump and a scuff.
// The variants differ in tone and spacing so a walk does not sound looped.
Buffer Foot(int variant) {
  Buffer b(Frames(0.14));
  Noise noise(71 + 13 * static_cast<uint32_t>(variant));
  Biquad lp = Biquad::LowPass(700 + 150 * variant, 0.8);
  double toe = 0.03 + 0.006 * variant, body_hz = 95 + 12 * variant;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hits = Strike(t, 0.002, 0.02) + 0.55 * Strike(t - toe, 0.002, 0.015);
    double scuff = lp.Run(noise.Next()) * hits;
    double thump = std::sin(kTau * body_hz * t) * Strike(t, 0.003, 0.025);
    b[i] = static_cast<float>(scuff + 0.5 * thump);
  }
  Normalize(b, 0.45);
  Edges(b, 0.001, 0.02);
  return b;
}

}  // namespace

std::vector<Clip> MakeEffects() {
  std::vector<Clip> clips = {
      {"scream", Scream()},
      {"dead_mofu", DeadMofu()},
      {"stage_clear", StageClear()},
      {"gimmick_button", GimmickButton()},
      {"gimmick_press", GimmickPress()},
      {"item_get", ItemGet()},
      {"warning", Warning()},
      {"biribiri", BiriBiri()},
      {"waw", Waw()},
  };
  for (int v = 0; v < 4; ++v) clips.push_back({"foot_0" + std::to_string(v + 1), Foot(v)});
  return clips;
}

}  // namespace soundgen
