/*
 * Eases the object's scale to rest, except while a beat's routine is growing it; m_isBeat decides
 * which of the two writes.
 */
#include "gameplay/AudioSyncScale.h"

#include <algorithm>

#include "engine/object/Object.h"
#include "engine/object/Time.h"

void AudioSyncScale::OnUpdate() {
  AudioSyncer::OnUpdate();
  if (m_isBeat) return;
  engine::Vec3& scale = transform().localScale;
  scale = engine::Lerp(scale, restScale, std::min(1.0f, restSmoothTime * engine::Time::Current().deltaTime));
}

void AudioSyncScale::OnBeat() {
  AudioSyncer::OnBeat();
  // A new beat replaces the running pulse and starts from the scale reached so far.
  if (pulse_) StopRoutine(pulse_);
  pulse_ = StartRoutine(MoveToScale(beatScale));
}

engine::Routine AudioSyncScale::MoveToScale(engine::Vec3 target) {
  const engine::Vec3 initial = transform().localScale;
  engine::Vec3 current = initial;
  float timer = 0;
  while (current != target) {
    const float t = timeToBeat > 0 ? timer / timeToBeat : 1.0f;
    // At timeToBeat the target is assigned exactly, which ends the loop; a timeToBeat of 0 gets
    // there on the first pass.
    current = t >= 1 ? target : engine::Lerp(initial, target, t);
    timer += engine::Time::Current().deltaTime;
    transform().localScale = current;
    co_await engine::NextFrame();
  }
  m_isBeat = false;
  pulse_ = 0;
}
