/*
 * Copies the engine's spectrum into the component each frame and publishes the first bin, scaled,
 * through a value kept in the current engine's context.
 */
#include "gameplay/AudioSpectrum.h"

#include <array>

#include "engine/audio/FrequencyAnalysis.h"
#include "engine/object/Engine.h"

namespace {

struct SpectrumReading {
  float value = 0;
};

}  // namespace

float& AudioSpectrum::spectrumValue() { return engine::Engine::Current().ctx().ensure<SpectrumReading>().value; }

void AudioSpectrum::Start() { m_audioSpectrum.assign(engine::kSpectrumBins, 0.0f); }

void AudioSpectrum::Update() {
  // The copy below writes over existing elements, so it needs the size set by Start.
  if (m_audioSpectrum.empty()) return;
  std::array<float, engine::kSpectrumBins> bins{};
  engine::GetSpectrumData(bins);
  std::copy(bins.begin(), bins.end(), m_audioSpectrum.begin());
  spectrumValue() = m_audioSpectrum[0] * 100;
}
