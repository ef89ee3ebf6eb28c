/*
 * Reads WAV and OGG Vorbis music into interleaved stereo floats at the mix rate, measures a file's
 * length without decoding its samples, and writes 16-bit stereo WAV files. The file's first bytes,
 * not its name, choose the path taken. WAV samples go through SDL's converter, while OGG samples
 * are collected at their own rate and then passed to ToMixFormat. Failures come back as false or
 * -1, with a message in `error` that names the file.
 */
#include "engine/audio/Decoders.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"

namespace engine::audio {
namespace {

constexpr int kRate = AudioClip::kSampleRate;

// Built byte by byte, so the result does not depend on the machine's byte order: 44 AC 00 00 (hex)
// reads as 44100.
uint32_t ReadLe32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadLe16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

enum class Kind { Unknown, Wav, Ogg, Missing };

// A file shorter than 12 bytes can still pass as OGG, which needs only four; an empty one is
// Unknown, not Missing.
Kind Sniff(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return Kind::Missing;
  char head[12] = {};
  f.read(head, sizeof head);
  if (f.gcount() >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) return Kind::Wav;
  if (f.gcount() >= 4 && std::memcmp(head, "OggS", 4) == 0) return Kind::Ogg;
  return Kind::Unknown;
}

// Walks the chunks up to 'data' and works out the length from the header alone. The result is in
// mix-rate frames, not the file's own.
int64_t ProbeWav(const std::string& path, std::string& error) {
  // Opened at the end so that tellg gives the file's size, then rewound.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  const std::streamoff fileBytes = f.tellg();
  f.seekg(0);
  unsigned char riff[12];
  f.read(reinterpret_cast<char*>(riff), 12);
  int channels = 0, bits = 0;
  uint32_t rate = 0;
  while (f) {
    unsigned char chunk[8];
    f.read(reinterpret_cast<char*>(chunk), 8);
    if (f.gcount() != 8) break;
    const uint32_t size = ReadLe32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      f.read(reinterpret_cast<char*>(fmt), 16);
      if (f.gcount() != 16) break;
      channels = ReadLe16(fmt + 2);
      rate = ReadLe32(fmt + 4);
      bits = ReadLe16(fmt + 14);
      // Skips what is left of a longer format chunk, plus the pad byte that follows an odd-sized
      // chunk. A size of 18 skips 2 more bytes.
      f.seekg(std::streamoff(size) - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format must come first: without it the sample bytes cannot be turned into frames. At
      // least 8 bits also keeps the divisor below from being zero.
      if (channels <= 0 || rate == 0 || bits < 8) break;
      // The header's word is what the player would set aside for the samples: it must match the file.
      const std::streamoff left = fileBytes - f.tellg();
      if (std::streamoff(size) > left) {
        error = path + ": the WAV header claims " + std::to_string(size) + " bytes of samples but the file holds " +
                std::to_string(std::max<std::streamoff>(left, 0)) + "; the file is cut short or damaged, re-export it";
        return -1;
      }
      // 176400 bytes of 16-bit stereo are 44100 frames; at a source rate of 44100 that is one
      // second, so the result equals the mix rate.
      const int64_t sourceFrames = int64_t(size) / (channels * (bits / 8));
      return int64_t(std::llround(double(sourceFrames) * kRate / rate));
    } else {
      // Other chunks, such as tags, are stepped over with their pad byte.
      f.seekg(std::streamoff(size) + (size & 1), std::ios::cur);
    }
  }
  error = path + ": not a readable WAV file (no 'fmt ' chunk before the 'data' chunk); re-export it as PCM WAV";
  return -1;
}

}  // namespace

// Returns the length in mix-rate frames, or -1 with `error` set.
int64_t ProbeFrames(const std::string& path, std::string& error) {
  switch (Sniff(path)) {
    case Kind::Missing:
      error = path + ": cannot open the music file; check the path in the catalogue or add the file";
      return -1;
    case Kind::Unknown:
      error = path + ": neither WAV nor OGG Vorbis; convert the music to one of them";
      return -1;
    case Kind::Wav:
      return ProbeWav(path, error);
    case Kind::Ogg: {
      OggVorbis_File vf;
      if (ov_fopen(path.c_str(), &vf) != 0) {
        error = path + ": not a readable OGG Vorbis file; re-encode it";
        return -1;
      }
      const vorbis_info* info = ov_info(&vf, -1);
      const ogg_int64_t total = ov_pcm_total(&vf, -1);
      // Copied out before ov_clear, since `info` points into the decoder's own data.
      const long rate = info ? info->rate : 0;
      ov_clear(&vf);
      // ov_pcm_total is negative when the stream cannot be seeked, as its length is then unknown.
      if (total < 0 || rate <= 0) {
        error = path + ": OGG file without a known length; re-encode it as a plain (seekable) OGG Vorbis file";
        return -1;
      }
      return int64_t(std::llround(double(total) * kRate / rate));
    }
  }
  return -1;
}

// Resamples by drawing a straight line between neighbouring frames. Mono goes to both sides, and
// of more than two channels only the first two are used. Empty input or a rate or channel count of
// zero or less gives an empty result.
std::vector<float> ToMixFormat(const float* in, int64_t frames, int channels, int rate) {
  std::vector<float> out;
  if (frames <= 0 || channels <= 0 || rate <= 0) return out;
  auto sample = [&](int64_t frame, int ch) {
    // The last output frames may ask for the frame after the end; they get the last one again.
    frame = std::clamp<int64_t>(frame, 0, frames - 1);
    return in[frame * channels + std::min(ch, channels - 1)];
  };
  const int64_t outFrames = int64_t(std::llround(double(frames) * kRate / rate));
  out.resize(size_t(outFrames) * 2);
  const double step = double(rate) / kRate;
  for (int64_t i = 0; i < outFrames; ++i) {
    // From half the mix rate the step is 0.5, so output frame 3 falls at 1.5: halfway between
    // source frames 1 and 2. Multiplying by the index each time keeps rounding errors from adding
    // up over a long song.
    const double pos = double(i) * step;
    const int64_t i0 = int64_t(pos);
    const float t = float(pos - double(i0));
    for (int ch = 0; ch < 2; ++ch) {
      const float a = sample(i0, ch), b = sample(i0 + 1, ch);
      out[size_t(i) * 2 + ch] = a + (b - a) * t;
    }
  }
  return out;
}

bool DecodeWav(const std::string& path, std::vector<float>& out, std::string& error) {
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &length)) {
    error = path + ": " + SDL_GetError() + "; re-export it as PCM WAV";
    return false;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 2, kRate) < 0) {
    error = path + ": unsupported WAV format (" + SDL_GetError() + "); re-export it as 16-bit PCM";
    SDL_FreeWAV(buffer);
    return false;
  }
  // SDL converts in place and may need more room on the way than the input takes; len_mult says
  // how many times more.
  std::vector<Uint8> work(size_t(length) * size_t(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = int(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = path + ": cannot convert the WAV samples (" + SDL_GetError() + ")";
    return false;
  }
  // When the file is already in the mix format no conversion runs and len_cvt is not filled in, so
  // the input length counts.
  const size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(length);
  out.resize(bytes / sizeof(float));
  std::memcpy(out.data(), work.data(), out.size() * sizeof(float));
  return true;
}

// Collects the whole stream before converting it, and leaves `out` untouched on failure.
bool DecodeOgg(const std::string& path, std::vector<float>& out, std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    error = path + ": not a readable OGG Vorbis file; re-encode it";
    return false;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  const int channels = info ? info->channels : 0;
  const int rate = info ? int(info->rate) : 0;
  if (channels <= 0 || rate <= 0) {
    ov_clear(&vf);
    error = path + ": OGG stream without channels or rate; re-encode it";
    return false;
  }
  std::vector<float> interleaved;
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  // Only saves reallocations; the loop reads to the real end whatever the total says.
  if (total > 0) interleaved.reserve(size_t(total) * channels);
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    // Gives at most 4096 frames a call, one array per channel. The arrays belong to the decoder,
    // so they are interleaved into our own buffer before the next read.
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    // Any decoding error, even a gap in the data, ends the load, so a damaged song is not played
    // with its timing shifted.
    if (n < 0) {
      ov_clear(&vf);
      error = path + ": damaged OGG data at sample " + std::to_string(interleaved.size() / channels) + "; re-encode it";
      return false;
    }
    for (long i = 0; i < n; ++i)
      for (int ch = 0; ch < channels; ++ch) interleaved.push_back(pcm[ch][i]);
  }
  ov_clear(&vf);
  out = ToMixFormat(interleaved.data(), int64_t(interleaved.size() / channels), channels, rate);
  return true;
}

// Replaces `out` with the decoded song; the caller need not know the format.
bool DecodeFile(const std::string& path, std::vector<float>& out, std::string& error) {
  switch (Sniff(path)) {
    case Kind::Wav: return DecodeWav(path, out, error);
    case Kind::Ogg: return DecodeOgg(path, out, error);
    case Kind::Missing: error = path + ": cannot open the music file; check the path or add the file"; return false;
    case Kind::Unknown: break;
  }
  error = path + ": neither WAV nor OGG Vorbis; convert the music to one of them";
  return false;
}

// Samples beyond full scale are clipped, not wrapped: 1.5 becomes 32767 and -1 becomes -32767. The
// integer overload then writes the file.
bool WriteWav16(const std::string& path, const std::vector<float>& stereo, std::string& error) {
  std::vector<int16_t> pcm(stereo.size());
  for (size_t i = 0; i < stereo.size(); ++i)
    pcm[i] = int16_t(std::lrint(std::clamp(stereo[i], -1.f, 1.f) * 32767.f));
  return WriteWav16(path, pcm, error);
}

// Expects interleaved left and right samples at the mix rate, since the header states that rate
// and two channels.
bool WriteWav16(const std::string& path, const std::vector<int16_t>& stereo, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": cannot open for writing; check the folder exists and is writable";
    return false;
  }
  const uint32_t dataBytes = uint32_t(stereo.size() * 2);
  auto le32 = [&](uint32_t v) { unsigned char b[4] = {Uint8(v), Uint8(v >> 8), Uint8(v >> 16), Uint8(v >> 24)}; std::fwrite(b, 1, 4, f); };
  auto le16 = [&](uint16_t v) { unsigned char b[2] = {Uint8(v), Uint8(v >> 8)}; std::fwrite(b, 1, 2, f); };
  std::fwrite("RIFF", 1, 4, f);
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
  // header, then the samples.
  le32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  le32(16);
  le16(1);
  le16(2);
  le32(kRate);
  // Bytes per second: a frame is two channels of two bytes, hence 4, the same frame size written
  // next.
  le32(kRate * 4);
  le16(4);
  le16(16);
  std::fwrite("data", 1, 4, f);
  le32(dataBytes);
  const std::vector<int16_t>& pcm = stereo;
  std::vector<unsigned char> bytes(pcm.size() * 2);
  for (size_t i = 0; i < pcm.size(); ++i) {
    // Low byte first, as WAV wants on any machine: -2 is stored as FE FF.
    bytes[i * 2] = Uint8(uint16_t(pcm[i]));
    bytes[i * 2 + 1] = Uint8(uint16_t(pcm[i]) >> 8);
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at fclose, so a full disk can first show there. It is
  // tested first so that the file is closed even after a failed write.
  if (std::fclose(f) != 0 || !ok) {
    error = path + ": write failed (disk full?); free space and render again";
    return false;
  }
  return true;
}

}  // namespace engine::audio
