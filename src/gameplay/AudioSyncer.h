#pragma once
// AudioSyncer: a beat detector on AudioSpectrum's loudness. A beat is a crossing of `bias`, either way, at
// least `timeStep` seconds after the last one. Derived reactions extend OnBeat and OnUpdate, calling the base
// first; m_isBeat stays set while their move towards the beat state runs.

#include "engine/object/Component.h"

class AudioSyncer : public engine::Component {
 public:
  // The loudness threshold.
  float bias = 10;
  // The shortest gap between beats, seconds.
  float timeStep = 0.15f;
  // Seconds a reaction takes to reach its beat state.
  float timeToBeat = 0.05f;
  // How fast a reaction returns to rest (fraction per second).
  float restSmoothTime = 2;

  virtual void OnBeat();
  virtual void OnUpdate();

 protected:
  void Update() override { OnUpdate(); }
  // A reaction cut off by hiding the object would otherwise stay "in beat" and never rest again.
  void OnEnable() override { m_isBeat = false; }

  float m_previousAudioValue = 0;
  float m_audioValue = 0;
  float m_timer = 0;
  bool m_isBeat = false;
};
