#pragma once
// Small building blocks for the effects and the music: buffers of float
// samples at one rate, oscillators with a running phase (so pitch sweeps
// stay continuous), filters and envelopes. Everything is deterministic:
// the noise comes from a seeded generator, never from the clock.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kTau = 2.0 * std::numbers::pi;

inline size_t Frames(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
  // Uniform in [-1, 1).
  double Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<double>(s_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t s_;
};

// Resonant filters in the usual biquad form (Direct Form I).
class Biquad {
 public:
  static Biquad LowPass(double hz, double q) { return Make(hz, q, 0); }
  static Biquad BandPass(double hz, double q) { return Make(hz, q, 1); }
  static Biquad HighPass(double hz, double q) { return Make(hz, q, 2); }
  // New band-pass coefficients with the running state kept, for a formant
  // that glides: a fresh filter would start from silence and click.
  void RetuneBandPass(double hz, double q) {
    Biquad f = Make(hz, q, 1);
    b0_ = f.b0_, b1_ = f.b1_, b2_ = f.b2_, a1_ = f.a1_, a2_ = f.a2_;
  }
  double Run(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  static Biquad Make(double hz, double q, int kind) {
    Biquad f;
    double w = kTau * hz / kRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w), a0 = 1.0 + alpha;
    if (kind == 0) f.b0_ = f.b2_ = (1.0 - c) / 2.0, f.b1_ = 1.0 - c;
    if (kind == 1) f.b0_ = alpha, f.b1_ = 0.0, f.b2_ = -alpha;
    if (kind == 2) f.b0_ = f.b2_ = (1.0 + c) / 2.0, f.b1_ = -(1.0 + c);
    f.b0_ /= a0, f.b1_ /= a0, f.b2_ /= a0;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A sawtooth made of its harmonics below `ceiling`, so high notes do not
// alias into a hiss; `phase` is in cycles.
inline double BandLimitedSaw(double phase, double hz, double ceiling = 9000.0) {
  double s = 0.0;
  int harmonics = std::max(1, static_cast<int>(ceiling / std::max(hz, 1.0)));
  for (int k = 1; k <= harmonics && k <= 40; ++k) s += std::sin(kTau * k * phase) / k;
  return s * (2.0 / std::numbers::pi);
}
inline double BandLimitedSquare(double phase, double hz, double ceiling = 7000.0) {
  double s = 0.0;
  int harmonics = std::max(1, static_cast<int>(ceiling / std::max(hz, 1.0)));
  for (int k = 1; k <= harmonics && k <= 41; k += 2) s += std::sin(kTau * k * phase) / k;
  return s * (4.0 / std::numbers::pi);
}

// Attack to 1 in `attack` seconds, then exponential decay with time
// constant `tau`.
inline double Strike(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Scales the buffer so its largest sample is `peak`, leaving room for the
// encoder's small overshoot.
inline void Normalize(std::vector<float>& b, double peak) {
  double m = 0.0;
  for (float s : b) m = std::max(m, static_cast<double>(std::fabs(s)));
  if (m <= 0.0) return;
  for (float& s : b) s = static_cast<float>(s * peak / m);
}

// Short ramps at both ends: a one-shot that starts or stops on a non-zero
// sample clicks.
inline void Edges(std::vector<float>& b, double in_s = 0.001, double out_s = 0.01) {
  size_t in = std::min(b.size() / 2, Frames(in_s)), out = std::min(b.size() / 2, Frames(out_s));
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(static_cast<double>(i) / in);
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / out);
}

}  // namespace soundgen
