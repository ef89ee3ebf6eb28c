#pragma once
// An engine with the null audio device: every frame of kDt mixes exactly 800 frames at 48 kHz.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/EngineTestFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

class AudioTest : public EngineTest {
 protected:
  engine::NullAudioDevice device;

  AudioTest() { engine.AddSystem(&device); }
  ~AudioTest() override { engine.RemoveSystem(&device); }

  // A clip holding `value` on both channels for `seconds`.
  static std::shared_ptr<engine::AudioClip> Constant(float value, double seconds) {
    const size_t frames = size_t(std::llround(seconds * engine::AudioClip::kSampleRate));
    return engine::AudioClip::FromSamples("constant", std::vector<float>(frames * 2, value));
  }

  engine::AudioSource* NewSource() { return engine::Object::Create("Audio")->AddComponent<engine::AudioSource>(); }
};
