#include "audio/SongMusic.h"

#include "content/MusicNotes.h"
#include "engine/object/Log.h"

namespace audio {

SongScore ScoreFromChart(const content::Song& song) {
  SongScore score;
  score.bpm = song.bpm > 0.f ? song.bpm : 120.f;
  score.lengthSeconds = content::MusicLengthSeconds(song);
  const std::vector<content::MusicNote> notes = content::MusicNotesOf(song);
  score.notes.reserve(notes.size());
  for (const content::MusicNote& n : notes)
    score.notes.push_back({n.lane, NoteVoice(int32_t(n.owner)), n.musicSeconds, n.holdSeconds});
  return score;
}

std::shared_ptr<engine::AudioClip> SongMusicClip(const SongConfig& song, Difficult diff, const std::string& assetDir) {
  const auto index = size_t(diff);
  if (index >= song.Datas.size()) return nullptr;
  const std::string name = std::string(ToString(song.ID)) + "-" + std::string(ToString(diff));
  if (!song.Music.empty()) {
    std::string error;
    if (auto clip = engine::AudioClip::FromFile(assetDir + "/" + song.Music, &error)) return clip;
    engine::log::Error("[Audio] song " + std::to_string(int(song.ID)) + " (" + std::string(ToString(song.ID)) +
                       "), field Music: " + error + ". Playing synthesised music instead.");
  }
  return MakeSongClip(name, ScoreFromChart(song.Datas[index].SongData.song));
}

}  // namespace audio
