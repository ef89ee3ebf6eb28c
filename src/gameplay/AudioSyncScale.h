#pragma once
// AudioSyncScale: pulses its object to beatScale on every beat and eases it back to restScale between beats.

#include "engine/object/Math.h"
#include "engine/routine/Routine.h"
#include "gameplay/AudioSyncer.h"

class AudioSyncScale : public AudioSyncer {
 public:
  engine::Vec3 beatScale{1.15f, 1.15f, 1};
  engine::Vec3 restScale{1, 1, 1};

  void OnBeat() override;
  void OnUpdate() override;

 private:
  engine::Routine MoveToScale(engine::Vec3 target);
  engine::RoutineId pulse_ = 0;
};
