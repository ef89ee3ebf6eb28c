#pragma once
// The music of a catalogue song at a difficulty: its music file when it has one, else synthesised from the chart.

#include <memory>
#include <string>

#include "audio/SongSynth.h"
#include "content/Catalogue.h"
#include "content/Chart.h"
#include "content/ContentLoad.h"

namespace audio {

// The score the synthesiser plays for a chart: its tempo, the length of its music, and every note at the moment
// it reaches the target line.
[[nodiscard]] SongScore ScoreFromChart(const content::Song& song);

// A clip whose data is produced off the main thread on the first load request. A song whose music file cannot
// be read gets the synthesised music instead, with an error in the log naming the file. nullptr when the song
// has no chart at that difficulty.
// A clip still held by someone (the controller keeps the songs it prepared) is handed out again, so a clip
// prepared during the countdown is the one that plays and a replay does not synthesise again.
[[nodiscard]] std::shared_ptr<engine::AudioClip> SongMusicClip(const SongConfig& song, Difficult diff,
                                                               const std::string& assetDir = content::AssetDir());
// Starts decoding or synthesising the song's music now (off the main thread where the device allows), so it is
// ready when the song is asked to start. Keep the clip: the work stops with the last holder.
[[nodiscard]] std::shared_ptr<engine::AudioClip> PrepareSongMusic(const SongConfig& song, Difficult diff);

}  // namespace audio
