// Heap allocations of one steady frame of the play field with 300 live notes falling (budget: none), counted by
// the replaced operator new; the frame's time is in bench/gameplay_bench.cpp.

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "core/Context.h"
#include "core/SimplePool.h"
#include "engine/object/Engine.h"
#include "engine/object/Prefab.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ObjectMove.h"

namespace {

void BM_AllocationsPerFrameWith300LiveNotes(benchmark::State& state) {
  engine::Engine engine;
  engine.SetActiveScene(&engine.CreateScene("Bench", 1));
  engine::Prefab notePrefab{"Note", [](engine::Object& root) { root.AddComponent<ObjectMove>(); }};
  auto* controller = engine::Object::Create("GameplayController")->AddComponent<GameplayController>();
  controller->noteTemplate = &notePrefab;
  for (int i = 0; i < 300; ++i) {
    const int lane = i % 4;
    auto* n = SimplePool::Spawn<ObjectMove>(notePrefab, {controller->posStart[size_t(lane)].x, 4.5f, 0}, {}, true);
    n->SetActive(controller, lane, i % 5 == 0 ? 2.0f : 0.0f, 0.0001f, i % 3 != 0);
    n->transform().SetPosition({controller->posStart[size_t(lane)].x, 4.5f - float(i % 70) * 0.1f, 0});
    controller->lsObjectMoveAll.push_back(n);
    if (n->ishit) controller->lsObjectMove.push_back(n);
  }
  Context::Current().isPlaying = true;
  for (int i = 0; i < 10; ++i) engine.RunFrame(1.0f / 60);  // first frames start the components

  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    engine.RunFrame(1.0f / 60);
    allocations += bench::AllocationCount() - before;
    ++frames;
  }
  Context::Reset();
  state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}
BENCHMARK(BM_AllocationsPerFrameWith300LiveNotes)->Unit(benchmark::kMicrosecond);

}  // namespace
