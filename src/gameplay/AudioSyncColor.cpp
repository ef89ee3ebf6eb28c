/*
 * Eases a sprite's colour to rest and, on a beat, starts a routine that fades it to the beat
 * colour. Both sides share m_isBeat: while it is set, OnUpdate leaves the colour to the routine,
 * which clears it when done.
 */
#include "gameplay/AudioSyncColor.h"

#include <algorithm>

#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "engine/render/SpriteRenderer.h"

void AudioSyncColor::Start() { m_img = engine::Handle<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>()); }

void AudioSyncColor::OnUpdate() {
  AudioSyncer::OnUpdate();
  engine::SpriteRenderer* img = m_img.get();
  if (m_isBeat || !img) return;
  // Capped so a long frame cannot overshoot: 2 per second over 0.6 s would give 1.2.
  img->color = engine::Lerp(img->color, restColor, std::min(1.0f, restSmoothTime * engine::Time::Current().deltaTime));
}

void AudioSyncColor::OnBeat() {
  AudioSyncer::OnBeat();
  engine::Color color = engine::Color::White();
  if (!beatColors.empty()) {
    m_randomIndx = int(std::uniform_int_distribution<size_t>(0, beatColors.size() - 1)(random_));
    color = beatColors[size_t(m_randomIndx)];
  }
  // Two fades must not write the same colour.
  if (fade_) StopRoutine(fade_);
  fade_ = StartRoutine(MoveToColor(color));
}

engine::Routine AudioSyncColor::MoveToColor(engine::Color target) {
  engine::SpriteRenderer* img = m_img.get();
  if (!img) {
    m_isBeat = false;
    fade_ = 0;
    co_return;
  }
  const engine::Color initial = img->color;
  engine::Color current = initial;
  float timer = 0;
  while (current != target) {
    const float t = timeToBeat > 0 ? timer / timeToBeat : 1.0f;
    // Assigning the exact target lets the loop's comparison end it.
    current = t >= 1 ? target : engine::Lerp(initial, target, t);
    timer += engine::Time::Current().deltaTime;
    if (engine::SpriteRenderer* live = m_img.get()) live->color = current;
    co_await engine::NextFrame();
  }
  m_isBeat = false;
  fade_ = 0;
}
