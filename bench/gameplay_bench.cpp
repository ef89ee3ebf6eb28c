// One frame of a game with 300 live notes falling (budget: under 1% of a 60 Hz frame, 167 µs, on one core),
// and a tap judged among them.

#include <benchmark/benchmark.h>

#include <string>

#include "core/Context.h"
#include "core/SimplePool.h"
#include "engine/object/Engine.h"
#include "engine/object/Prefab.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ObjectMove.h"

namespace {

struct Field {
  engine::Engine engine;
  engine::Prefab notePrefab{"Note", [](engine::Object& root) { root.AddComponent<ObjectMove>(); }};
  GameplayController* controller = nullptr;

  explicit Field(int notes) {
    engine.SetActiveScene(&engine.CreateScene("Bench", 1));
    controller = engine::Object::Create("GameplayController")->AddComponent<GameplayController>();
    controller->noteTemplate = &notePrefab;
    for (int i = 0; i < notes; ++i) {
      const int lane = i % 4;
      auto* n = SimplePool::Spawn<ObjectMove>(notePrefab, {controller->posStart[size_t(lane)].x, 4.5f, 0}, {}, true);
      // Player notes, opponent notes and holds, spread up the lanes; slow enough to stay on screen.
      n->SetActive(controller, lane, i % 5 == 0 ? 2.0f : 0.0f, 0.0001f, i % 3 != 0);
      n->transform().SetPosition({controller->posStart[size_t(lane)].x, 4.5f - float(i % 70) * 0.1f, 0});
      controller->lsObjectMoveAll.push_back(n);
      if (n->ishit) controller->lsObjectMove.push_back(n);
    }
    Context::Current().isPlaying = true;
    engine.RunFrame(1.0f / 60);
  }
  ~Field() { Context::Reset(); }
};

void BM_FrameWith300LiveNotes(benchmark::State& state) {
  Field field(300);
  for (auto _ : state) field.engine.RunFrame(1.0f / 60);
  state.counters["live_player_notes"] = double(field.controller->lsObjectMove.size());
}
BENCHMARK(BM_FrameWith300LiveNotes)->Unit(benchmark::kMicrosecond);

void BM_TapAmong300LiveNotes(benchmark::State& state) {
  Field field(300);
  for (auto _ : state) {
    // Nothing of lane 0 is in the tap window, so the live list stays as it is from one tap to the next.
    field.controller->OnTouchDown(0);
    field.controller->OnTouchUp(0);
  }
}
BENCHMARK(BM_TapAmong300LiveNotes)->Unit(benchmark::kMicrosecond);

}  // namespace
