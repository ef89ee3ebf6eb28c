#pragma once
// File decoders: WAV through SDL, OGG Vorbis through libvorbisfile. Both give 48 kHz interleaved float stereo.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

// Length in 48 kHz frames from the file's header, or -1 with `error` set.
[[nodiscard]] int64_t ProbeFrames(const std::string& path, std::string& error);

// Whole file into `out`; false with `error` set (the message names the file and what is wrong).
bool DecodeWav(const std::string& path, std::vector<float>& out, std::string& error);
bool DecodeOgg(const std::string& path, std::vector<float>& out, std::string& error);
// Picks the decoder by the file's leading bytes.
bool DecodeFile(const std::string& path, std::vector<float>& out, std::string& error);

// Converts interleaved float samples of `channels` at `rate` to 48 kHz stereo (linear interpolation).
[[nodiscard]] std::vector<float> ToMixFormat(const float* in, int64_t frames, int channels, int rate);

// Writes 48 kHz interleaved float stereo as a 16-bit PCM WAV file; false with `error` set.
bool WriteWav16(const std::string& path, const std::vector<float>& stereo, std::string& error);
bool WriteWav16(const std::string& path, const std::vector<int16_t>& stereo, std::string& error);

}  // namespace engine::audio
