#pragma once
// AudioSpectrum: reads, every frame, how loud the low end of what the game plays is. Beat reactions read
// spectrumValue.

#include <vector>

#include "engine/object/Component.h"

class AudioSpectrum : public engine::Component {
 public:
  // The run's reading: the first of the 128 spectrum bins × 100; 0 before the first one.
  [[nodiscard]] static float& spectrumValue();

  std::vector<float> m_audioSpectrum;

 protected:
  void Start() override;
  void Update() override;
};
