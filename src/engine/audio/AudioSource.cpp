#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace engine {

AudioSource::AudioSource() {
  oneShots_.reserve(8);
  Mixer::Instance().Register(this);
}

AudioSource::~AudioSource() { Mixer::Instance().Unregister(this); }

std::shared_ptr<AudioClip> AudioSource::clip() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return clip_;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  std::lock_guard lock(Mixer::Instance().lock());
  clip_ = std::move(clip);
  state_ = State::Stopped;
  position_ = 0;
}

void AudioSource::Play() {
  std::lock_guard lock(Mixer::Instance().lock());
  if (!clip_) return;
  if (state_ == State::Stopped) position_ = 0;
  state_ = State::Playing;
}

void AudioSource::Pause() {
  std::lock_guard lock(Mixer::Instance().lock());
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  std::lock_guard lock(Mixer::Instance().lock());
  if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::Stop() {
  std::lock_guard lock(Mixer::Instance().lock());
  state_ = State::Stopped;
  position_ = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return state_ == State::Playing;
}

bool AudioSource::isPaused() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return state_ == State::Paused;
}

float AudioSource::volume() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return volume_;
}

void AudioSource::SetVolume(float volume) {
  std::lock_guard lock(Mixer::Instance().lock());
  volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

bool AudioSource::loop() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return loop_;
}

void AudioSource::SetLoop(bool loop) {
  std::lock_guard lock(Mixer::Instance().lock());
  loop_ = loop;
}

double AudioSource::time() const { return double(timeSamples()) / AudioClip::kSampleRate; }

int64_t AudioSource::timeSamples() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return position_;
}

void AudioSource::SetTime(double seconds) {
  std::lock_guard lock(Mixer::Instance().lock());
  const int64_t frames = clip_ ? clip_->frames() : 0;
  position_ = std::clamp<int64_t>(int64_t(std::llround(seconds * AudioClip::kSampleRate)), 0, frames);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) return;
  clip->LoadAudioData();
  std::lock_guard lock(Mixer::Instance().lock());
  oneShots_.push_back(OneShot{std::move(clip), 0, std::max(volumeScale, 0.f)});
}

void AudioSource::PlayOneShotAt(std::shared_ptr<AudioClip> clip, float volumeScale, int64_t mixerFrame) {
  if (!clip) return;
  clip->LoadAudioData();
  Mixer& mixer = Mixer::Instance();
  std::lock_guard lock(mixer.lock());
  // Read under the lock: the next block mixed starts at exactly this frame.
  const int64_t wait = std::max<int64_t>(0, mixerFrame - mixer.framesMixedLocked());
  oneShots_.push_back(OneShot{std::move(clip), -wait, std::max(volumeScale, 0.f)});
}

int AudioSource::oneShotCount() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return int(oneShots_.size());
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
