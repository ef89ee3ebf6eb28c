// Speed of our synthesised sound: a whole song's music from its chart (it must be ready within the countdown),
// the effects, a menu loop, and the mixer per device buffer.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "audio/MenuMusic.h"
#include "audio/SongMusic.h"
#include "audio/SoundEffects.h"
#include "content/ContentLoad.h"
#include "engine/audio/Mixer.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/audio/AudioSource.h"

namespace {

// A dense fixture: 4 minutes at 160 bpm with a note on every eighth, every fourth one a hold.
audio::SongScore DenseScore() {
  audio::SongScore score{160.f, 240.0, {}};
  const double eighth = 60.0 / 160 / 2;
  for (int i = 0; i * eighth < 240; ++i)
    score.notes.push_back({i % 4, audio::NoteVoice(i % 2), i * eighth, i % 4 == 3 ? eighth * 3 : 0});
  return score;
}

void BM_SynthesiseDenseSong(benchmark::State& state) {
  const audio::SongScore score = DenseScore();
  for (auto _ : state) benchmark::DoNotOptimize(audio::RenderSong(score));
  state.counters["notes"] = double(score.notes.size());
  state.counters["music_seconds_per_second"] =
      benchmark::Counter(score.lengthSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesiseDenseSong)->Unit(benchmark::kMillisecond);

void BM_SynthesiseShippedHardSongs(benchmark::State& state) {
  content::LoadResult loaded = content::LoadCatalogue(content::DefaultContentDir());
  std::vector<audio::SongScore> scores;
  for (const SongConfig& s : loaded.catalogue.Songs)
    if (s.Datas.size() > size_t(Difficult::HARD)) scores.push_back(audio::ScoreFromChart(s.Datas[size_t(Difficult::HARD)].SongData.song));
  if (scores.empty()) {
    state.SkipWithError("no built catalogue; build the content first");
    return;
  }
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(audio::RenderSong(scores[i++ % scores.size()]));
  state.counters["songs"] = double(scores.size());
}
BENCHMARK(BM_SynthesiseShippedHardSongs)->Unit(benchmark::kMillisecond);

void BM_SoundEffects(benchmark::State& state) {
  for (auto _ : state)
    for (int t = 0; t < 8; ++t) benchmark::DoNotOptimize(audio::RenderSoundEffect(TYPE_SOUND(t)));
}
BENCHMARK(BM_SoundEffects)->Unit(benchmark::kMillisecond);

void BM_MenuLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(audio::RenderMenuTrack(0));
}
BENCHMARK(BM_MenuLoop)->Unit(benchmark::kMillisecond);

// Five sources playing and two layered one-shots, one 512-frame device buffer.
void BM_MixBuffer(benchmark::State& state) {
  engine::Engine engine;
  engine.SetActiveScene(&engine.CreateScene("Bench", 0));
  auto clip = engine::AudioClip::FromSamples("x", std::vector<float>(48000 * 2 * 10, 0.1f));
  engine::Object* o = engine::Object::Create("Audio");
  for (int i = 0; i < 5; ++i) {
    auto* s = o->AddComponent<engine::AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
    s->Play();
    if (i >= 3) s->PlayOneShot(clip);
  }
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    engine::Mixer::Instance().Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBuffer);

}  // namespace
