#pragma once
// AudioSyncColor: on every beat its picture turns to one of beatColors (white when there are none) and eases
// back to restColor between beats.

#include <random>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/object/Math.h"
#include "engine/routine/Routine.h"
#include "gameplay/AudioSyncer.h"

namespace engine {
class SpriteRenderer;
}

class AudioSyncColor : public AudioSyncer {
 public:
  std::vector<engine::Color> beatColors;
  engine::Color restColor = engine::Color::White();

  void OnBeat() override;
  void OnUpdate() override;

 protected:
  void Start() override;

  int m_randomIndx = 0;
  engine::Handle<engine::SpriteRenderer> m_img;

 private:
  engine::Routine MoveToColor(engine::Color target);
  engine::RoutineId fade_ = 0;
  std::minstd_rand random_{7u};
};
