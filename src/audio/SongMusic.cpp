/*
 * Chooses the audio for a song at one difficulty and shares one clip among the callers who ask for
 * the same choice. SongMusicClip looks for a live clip under a text key and calls MakeSongMusic
 * only on a miss; that probes the music file and, failing it, builds a clip from the chart's
 * score. File decoding waits inside a generator callback, so a lookup costs a probe and a score at
 * most. The cache is one static list without a lock, so calls must not overlap.
 */
#include "audio/SongMusic.h"

#include "content/ContentLoad.h"

#include <string>
#include <vector>

#include "content/MusicNotes.h"
#include "engine/audio/Decoders.h"
#include "engine/object/Log.h"

namespace audio {

SongScore ScoreFromChart(const content::Song& song) {
  SongScore score;
  // Zero, negative and NaN tempos all fail this test and become 120.
  score.bpm = song.bpm > 0.f ? song.bpm : 120.f;
  score.lengthSeconds = content::MusicLengthSeconds(song);
  const std::vector<content::MusicNote> notes = content::MusicNotesOf(song);
  score.notes.reserve(notes.size());
  for (const content::MusicNote& n : notes)
    score.notes.push_back({n.lane, NoteVoice(int32_t(n.owner)), n.musicSeconds, n.holdSeconds});
  return score;
}

namespace {

std::shared_ptr<engine::AudioClip> MakeSongMusic(const SongConfig& song, size_t index, const std::string& name,
                                                 const std::string& assetDir) {
  if (!song.Music.empty()) {
    const std::string path = assetDir + "/" + song.Music;
    const std::string where = "[Audio] song " + std::to_string(int(song.ID)) + " (" + std::string(ToString(song.ID)) +
                              "), field Music: ";
    std::string error;
    int64_t frames = engine::audio::ProbeFrames(path, error);
    if (frames >= 0 && double(frames) / engine::AudioClip::kSampleRate > content::ContentLimits::kSongSeconds) {
      error = path + " runs " + std::to_string(frames / engine::AudioClip::kSampleRate) + " s, longer than the " +
              std::to_string(int(content::ContentLimits::kSongSeconds)) + " s a song may run";
      // An overlong file now counts as unreadable: it is logged below and the chart is
      // synthesised.
      frames = -1;
    }
    if (frames >= 0) {
      // A header that reads does not promise samples that decode; if they do not, the synthesised music plays
      // in their place, at the length the header gave.
      return engine::AudioClip::FromGenerator(
          name, frames, [path, where, score = ScoreFromChart(song.Datas[index].SongData.song)] {
            // The captures are copies because this can run after the SongConfig reference has
            // gone.
            std::vector<float> samples;
            std::string why;
            if (engine::audio::DecodeFile(path, samples, why)) return samples;
            engine::log::Error(where + why + ". Playing synthesised music instead.");
            return RenderSong(score);
          });
    }
    engine::log::Error(where + error + ". Playing synthesised music instead.");
  }
  return MakeSongClip(name, ScoreFromChart(song.Datas[index].SongData.song));
}

// Weak: the cache never keeps a clip alive by itself, so no synthesis outlives the game objects that wanted it.
struct CachedSong {
  std::string key;
  std::weak_ptr<engine::AudioClip> clip;
};

std::vector<CachedSong>& SongCache() {
  static std::vector<CachedSong> cache;
  return cache;
}

}  // namespace

std::shared_ptr<engine::AudioClip> SongMusicClip(const SongConfig& song, Difficult diff, const std::string& assetDir) {
  const auto index = size_t(diff);
  // A negative difficulty wraps to a huge index, so this one test rejects both ends.
  if (index >= song.Datas.size()) return nullptr;
  const std::string name = std::string(ToString(song.ID)) + "-" + std::string(ToString(diff));
  // The folder is part of the key, so the same song under another assetDir gets its own clip.
  const std::string key = name + "|" + song.Music + "|" + assetDir;
  std::vector<CachedSong>& cache = SongCache();
  // Dropping dead entries first means a key match below still has a clip to lock.
  std::erase_if(cache, [](const CachedSong& c) { return c.clip.expired(); });
  for (const CachedSong& c : cache) {
    if (c.key == key) return c.clip.lock();
  }
  auto clip = MakeSongMusic(song, index, name, assetDir);
  // The list stores a weak pointer, so the returned one is what keeps a new clip alive.
  if (clip) cache.push_back({key, clip});
  return clip;
}

std::shared_ptr<engine::AudioClip> PrepareSongMusic(const SongConfig& song, Difficult diff) {
  auto clip = SongMusicClip(song, diff);
  if (clip) (void)clip->LoadAudioData();
  return clip;
}

}  // namespace audio
