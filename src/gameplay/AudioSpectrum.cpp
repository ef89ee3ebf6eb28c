#include "gameplay/AudioSpectrum.h"

#include <array>

#include "engine/audio/FrequencyAnalysis.h"

void AudioSpectrum::Start() { m_audioSpectrum.assign(engine::kSpectrumBins, 0.0f); }

void AudioSpectrum::Update() {
  if (m_audioSpectrum.empty()) return;
  std::array<float, engine::kSpectrumBins> bins{};
  engine::GetSpectrumData(bins);
  std::copy(bins.begin(), bins.end(), m_audioSpectrum.begin());
  spectrumValue = m_audioSpectrum[0] * 100;
}
