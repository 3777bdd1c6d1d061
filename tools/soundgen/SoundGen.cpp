// Writes every sound the game plays, synthesised from code so that no
// binary audio sits in the repository: the effects and footsteps, and the
// looping stage music, each as <name>.ogg in the output folder.
//   heist_soundgen <out_dir>
#include "Effects.h"
#include "Music.h"
#include "Synth.h"
#include "VorbisWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: heist_soundgen <out_dir>\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "heist_soundgen: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<soundgen::Clip> clips = soundgen::MakeEffects();
  clips.push_back(soundgen::MakeMusic());
  for (const soundgen::Clip& clip : clips) {
    std::string file = (out / (clip.name + ".ogg")).string(), error;
    // The music is long, so it takes a lower quality than the short effects.
    float quality = clip.channels == 2 ? 0.3f : 0.5f;
    if (!soundgen::WriteOggVorbis(file, clip.samples, clip.channels, soundgen::kRate, quality, error)) {
      std::fprintf(stderr, "heist_soundgen: %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    double seconds = static_cast<double>(clip.samples.size()) / clip.channels / soundgen::kRate;
    std::printf("heist_soundgen: %s.ogg %.2f s, %d channel(s)\n", clip.name.c_str(), seconds, clip.channels);
  }
  return 0;
}
