/*
 * Turns one buffer of interleaved floats into a complete Ogg Vorbis stream: header packets, then
 * audio fed in chunks, then an end mark. Each chunk passes through Drain, which makes blocks into
 * packets and packets into pages. The pages land in a temporary file that takes the final name
 * only once it has closed without error.
 */
#include "VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace soundgen {
namespace {

void WritePage(std::ofstream& out, const ogg_page& page) {
  out.write(reinterpret_cast<const char*>(page.header), page.header_len);
  out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Moves every finished block through the encoder into pages.
void Drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::ofstream& out) {
  ogg_packet packet;
  ogg_page page;
  // A chunk may finish no block or several, so this loops until the encoder wants more input;
  // samples short of a block wait in dsp for the next call.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      // Pages come out only when full enough; a partly filled one stays in the stream until a
      // later packet or the closing flush.
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page)) WritePage(out, page);
    }
  }
}

}  // namespace

bool WriteOggVorbis(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
                    float quality, std::string& error) {
  std::string tmp = path + ".tmp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot open " + tmp;
    return false;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "the Vorbis encoder refuses these settings";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "heist_soundgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x48535431);  // fixed serial: identical input gives identical files

  ogg_packet header, header_comment, header_code;
  // Decoders need these three packets first and in this order: identification, comments,
  // codebooks.
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  // The audio starts on a fresh page, as decoders expect.
  while (ogg_stream_flush(&stream, &page)) WritePage(out, page);

  // Division drops an incomplete last frame: 9 samples in 2 channels give 4 frames.
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  constexpr size_t kChunk = 4096;
  // 10000 frames go in as 4096, 4096 and 1808.
  for (size_t at = 0; at < frames; at += kChunk) {
    size_t n = std::min(kChunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] = interleaved[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    Drain(dsp, block, stream, out);
  }
  // A count of zero marks the end of the stream, so the encoder releases the samples it still
  // holds and flags the last packet.
  vorbis_analysis_wrote(&dsp, 0);
  Drain(dsp, block, stream, out);
  while (ogg_stream_flush(&stream, &page)) WritePage(out, page);

  // Teardown runs against the setup order, because block and dsp still refer to info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  out.close();
  // Stream errors stick, so this one test covers every page write as well as the close.
  if (!out) {
    error = "cannot write " + tmp;
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot rename " + tmp + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace soundgen
