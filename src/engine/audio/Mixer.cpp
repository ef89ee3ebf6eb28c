/*
 * Sums the clips and one-shots of the registered sources into the caller's buffer, applies the
 * master volume, clamps, and keeps a mono copy for the spectrum. lock_ guards the source list, the
 * frame count and the recent samples, and also the playback state inside each source, which
 * MixSource changes. framesMixed_ is the clock that scheduled starts are measured against; it
 * moves on only after the sources have mixed, so they all see the same first frame for a block.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioSource.h"

namespace engine {

Mixer& Mixer::Instance() {
  static Mixer mixer;
  return mixer;
}

void Mixer::Register(AudioSource* source) {
  std::lock_guard lock(lock_);
  sources_.push_back(source);
}

void Mixer::Unregister(AudioSource* source) {
  std::lock_guard lock(lock_);
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

int64_t Mixer::framesMixed() const {
  std::lock_guard lock(lock_);
  return framesMixed_;
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(lock_);
  master_ = std::clamp(volume, 0.f, 1.f);
}

void Mixer::RecentOutput(float* out) const {
  std::lock_guard lock(lock_);
  // recentHead_ is the slot written next, so it holds the oldest sample: with the head at 3 the
  // copy reads 3 to 255, then 0 to 2.
  for (size_t i = 0; i < recent_.size(); ++i) out[i] = recent_[(recentHead_ + i) % recent_.size()];
}

namespace {

// `frames` frames of `clip` from frame `position`, scaled by `gain`, added into `dst`.
void AddClip(const AudioClip& clip, int64_t position, int frames, float gain, float* dst) {
  if (clip.holds16()) {
    const int16_t* src = clip.samples16().data() + position * 2;
    for (int i = 0; i < frames * 2; ++i) dst[i] += float(src[i]) * AudioClip::kPcm16Scale * gain;
    return;
  }
  const float* src = clip.samples().data() + position * 2;
  for (int i = 0; i < frames * 2; ++i) dst[i] += src[i] * gain;
}

}  // namespace

// Needs lock_ held. Adds to `out` and never overwrites it, since other sources share the buffer.
void Mixer::MixSource(AudioSource& s, float* out, int frames) {
  const float volume = s.volume_;
  if (s.state_ == AudioSource::State::Playing && s.clip_) {
    const AudioClip& clip = *s.clip_;
    // A clip still being made holds its source at the start until the data is there.
    if (clip.ready() && clip.frames() > 0) {
      int done = 0;
      // A start on an exact output frame: nothing before it, and only the part of the buffer after it.
      if (s.scheduledOutput_ >= 0) {
        // With a start at 1000, framesMixed_ at 600 and 256 frames, wait is 400 and the block
        // stays silent. The next block begins at 856, wait is 144, and the clip sounds from frame
        // 144. A start already past gives a negative wait and begins at once.
        const int64_t wait = s.scheduledOutput_ - framesMixed_;
        if (wait >= frames) {
          done = frames;
        } else {
          done = int(std::max<int64_t>(wait, 0));
          s.scheduledOutput_ = -1;
        }
      }
      // A run pairs an output frame with a clip position; while it lasts, the position at output
      // frame f is runStartPosition_ + f - runStartOutput_.
      if (done < frames && !s.runActive_) {
        s.runActive_ = true;
        s.runStartOutput_ = framesMixed_ + done;
        s.runStartPosition_ = s.position_;
      }
      // Goes round again for each loop of a clip shorter than the block. The check for an empty
      // clip above matters here: with no frames to take, `done` would never grow.
      while (done < frames) {
        if (s.position_ >= clip.frames()) {
          if (!s.loop_) {
            s.state_ = AudioSource::State::Stopped;
            s.position_ = 0;
            s.runActive_ = false;
            break;
          }
          s.position_ = 0;
          // The wrap breaks the straight line from output frame to clip position, so a new run
          // starts here.
          s.runStartOutput_ = framesMixed_ + done;
          s.runStartPosition_ = 0;
        }
        const int n = int(std::min<int64_t>(frames - done, clip.frames() - s.position_));
        float* dst = out + done * 2;
        AddClip(clip, s.position_, n, volume, dst);
        s.position_ += n;
        done += n;
      }
      // A clip that ends exactly with the block leaves the loop before the test at its top, so it
      // is stopped here and not one block late.
      if (s.position_ >= clip.frames() && !s.loop_) {
        s.state_ = AudioSource::State::Stopped;
        s.position_ = 0;
        s.runActive_ = false;
      }
    }
  }
  // Removal moves the last shot into slot k, so k stays put to visit that one next. Order does not
  // matter in a sum.
  for (size_t k = 0; k < s.oneShots_.size();) {
    AudioSource::OneShot& shot = s.oneShots_[k];
    if (!shot.clip->ready()) {
      // A failed clip will not become ready, so its shot is dropped instead of waiting for good.
      if (shot.clip->loadState() == AudioClip::LoadState::Failed) {
        s.oneShots_[k] = std::move(s.oneShots_.back());
        s.oneShots_.pop_back();
      } else {
        ++k;
      }
      continue;
    }
    // A shot scheduled at a later frame waits, then starts on its frame inside the block.
    int skip = 0;
    // A negative position counts the frames left to wait. From -300 with 256-frame blocks it goes
    // to -44, then the next block skips 44 frames and starts the clip at 0.
    if (shot.position < 0) {
      skip = int(std::min<int64_t>(frames, -shot.position));
      shot.position += skip;
      if (shot.position < 0) {
        ++k;
        continue;
      }
    }
    const float gain = volume * shot.volumeScale;
    const int n = int(std::min<int64_t>(frames - skip, shot.clip->frames() - shot.position));
    AddClip(*shot.clip, shot.position, n, gain, out + skip * 2);
    shot.position += n;
    if (shot.position >= shot.clip->frames()) {
      s.oneShots_[k] = std::move(s.oneShots_.back());
      s.oneShots_.pop_back();
    } else {
      ++k;
    }
  }
}

int64_t Mixer::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
  std::lock_guard lock(lock_);
  const int64_t first = framesMixed_;
  for (AudioSource* s : sources_) MixSource(*s, out, frames);
  for (int i = 0; i < frames; ++i) {
    float& l = out[i * 2];
    float& r = out[i * 2 + 1];
    l = std::clamp(l * master_, -1.f, 1.f);
    r = std::clamp(r * master_, -1.f, 1.f);
    // Taken after volume and clamp, so the spectrum shows what is sent out and sinks with the
    // master volume.
    recent_[recentHead_] = 0.5f * (l + r);
    recentHead_ = (recentHead_ + 1) % recent_.size();
  }
  framesMixed_ += frames;
  return first;
}

}  // namespace engine
