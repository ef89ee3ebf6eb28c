/*
 * Compares the last two loudness readings with bias to raise beats.
 */
#include "gameplay/AudioSyncer.h"

#include "engine/object/Time.h"
#include "gameplay/AudioSpectrum.h"

void AudioSyncer::OnUpdate() {
  m_previousAudioValue = m_audioValue;
  m_audioValue = AudioSpectrum::spectrumValue();
  // With bias 10, falling from 12 to 9 fires here; rising from 9 to 12 fires below.
  if (m_previousAudioValue > bias && m_audioValue <= bias && m_timer > timeStep) OnBeat();
  if (m_previousAudioValue <= bias && m_audioValue > bias && m_timer > timeStep) OnBeat();
  m_timer += engine::Time::Current().deltaTime;
}

void AudioSyncer::OnBeat() {
  m_timer = 0;
  m_isBeat = true;
}
