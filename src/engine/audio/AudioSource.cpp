/*
 * Keeps one source's play state, shared with the audio thread under the mixer's lock, and turns
 * control calls into changes the next mix picks up. A run is a stretch of unbroken playback that
 * ties an output frame to a clip position; Play, PlayScheduled, Pause and SetTime change the state
 * and drop the run where continuity breaks. Two positions exist side by side: position_ counts
 * what has been mixed, while the heard position comes from the device's heard frame mapped through
 * the run.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

AudioSource::AudioSource() {
  // Room for eight layered one-shots, so adding that many needs no allocation while the mixer's
  // lock is held.
  oneShots_.reserve(8);
  Mixer::Instance().Register(this);
}

AudioSource::~AudioSource() { Mixer::Instance().Unregister(this); }

std::shared_ptr<AudioClip> AudioSource::clip() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return clip_;
}

namespace {

// With no device there is no latency to account for, so the mixed count stands in for the heard
// frame.
double HeardOutputFrame() {
  if (AudioDevice* device = AudioDevice::Current()) return device->HeardFrame();
  return double(Mixer::Instance().framesMixedUnlocked());
}

}  // namespace

// Call with the mixer's lock held. It also cancels a waiting scheduled start (-1 means none);
// position_ is left alone, so the next run goes on from there.
void AudioSource::EndRun() {
  runActive_ = false;
  scheduledOutput_ = -1;
}

// Offsets the run's start position by the output frames heard since the run began. A run started
// at output frame 48000 from clip frame 1000 gives 1480 when frame 48480 is heard. Before the
// run's first frame is heard it returns the start position with `advancing` false.
double AudioSource::HeardFrameOfClip(double heardOutput, bool* advancing) const {
  *advancing = false;
  if (state_ != State::Playing || !clip_ || !clip_->ready()) return double(position_);
  // A run not mixed yet begins on its scheduled frame, or else with the next buffer mixed.
  const int64_t startOutput =
      runActive_ ? runStartOutput_ : scheduledOutput_ >= 0 ? scheduledOutput_ : Mixer::Instance().framesMixedUnlocked();
  const int64_t startPosition = runActive_ ? runStartPosition_ : position_;
  if (heardOutput < double(startOutput)) return double(startPosition);
  *advancing = true;
  double p = double(startPosition) + (heardOutput - double(startOutput));
  // The output can run on after the clip has ended, so the result stops at the clip's length.
  if (clip_) p = std::min(p, double(clip_->frames()));
  return p;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  std::lock_guard lock(Mixer::Instance().lock());
  clip_ = std::move(clip);
  state_ = State::Stopped;
  position_ = 0;
  EndRun();
}

// Playing already, the source keeps its run and any waiting scheduled start. From Stopped, a
// position set earlier with SetTime is lost; PlayScheduled keeps it.
void AudioSource::Play() {
  std::lock_guard lock(Mixer::Instance().lock());
  if (!clip_) return;
  if (state_ == State::Stopped) position_ = 0;
  if (state_ != State::Playing) EndRun();
  state_ = State::Playing;
}

void AudioSource::PlayScheduled(int64_t outputFrame) {
  std::lock_guard lock(Mixer::Instance().lock());
  if (!clip_) return;
  EndRun();
  // Negative values mean no schedule, so an earlier frame is raised to 0.
  scheduledOutput_ = std::max<int64_t>(outputFrame, 0);
  state_ = State::Playing;
}

bool AudioSource::scheduled() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return state_ == State::Playing && scheduledOutput_ >= 0;
}

void AudioSource::Pause() {
  // The device is asked before the mixer's lock is taken, so its code does not run under that
  // lock.
  const double heardOutput = HeardOutputFrame();
  std::lock_guard lock(Mixer::Instance().lock());
  if (state_ != State::Playing) return;
  // What was handed to the device but not heard yet plays again on resume, so a pause loses no music and
  // puts the source no further on than the listener got.
  bool advancing = false;
  const double heard = HeardFrameOfClip(heardOutput, &advancing);
  // Mixed up to clip frame 2000 but heard only to 1480, the source rewinds to 1480. The clamp
  // keeps the result inside this run. With no run active nothing has been mixed since the start,
  // so position_ already fits.
  if (runActive_) position_ = std::clamp<int64_t>(int64_t(std::llround(heard)), runStartPosition_, position_);
  state_ = State::Paused;
  EndRun();
}

void AudioSource::UnPause() {
  std::lock_guard lock(Mixer::Instance().lock());
  if (state_ == State::Paused) {
    state_ = State::Playing;
    EndRun();
  }
}

void AudioSource::Stop() {
  std::lock_guard lock(Mixer::Instance().lock());
  state_ = State::Stopped;
  position_ = 0;
  EndRun();
  oneShots_.clear();
}

AudioSource::Heard AudioSource::heard() const {
  const double heardOutput = HeardOutputFrame();
  std::lock_guard lock(Mixer::Instance().lock());
  Heard out;
  out.seconds = HeardFrameOfClip(heardOutput, &out.advancing) / AudioClip::kSampleRate;
  return out;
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
  // std::clamp would let NaN through, so it is turned into silence first.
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

// The play state stays as it is: a playing source goes on from the new place in a fresh run. Times
// outside the clip land on its start or end, and without a clip the position becomes 0.
void AudioSource::SetTime(double seconds) {
  std::lock_guard lock(Mixer::Instance().lock());
  const int64_t frames = clip_ ? clip_->frames() : 0;
  position_ = std::clamp<int64_t>(int64_t(std::llround(seconds * AudioClip::kSampleRate)), 0, frames);
  EndRun();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) return;
  // Loaded before the lock is taken, so the audio thread does not wait on the lock during the
  // load.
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
  const int64_t wait = std::max<int64_t>(0, mixerFrame - mixer.framesMixedUnlocked());
  // The wait is stored as a negative position: with 1000 frames mixed and a start at 1300, it is
  // -300. A start already past gives 0.
  oneShots_.push_back(OneShot{std::move(clip), -wait, std::max(volumeScale, 0.f)});
}

int AudioSource::oneShotCount() const {
  std::lock_guard lock(Mixer::Instance().lock());
  return int(oneShots_.size());
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
