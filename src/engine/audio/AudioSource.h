#pragma once
// AudioSource: a component that plays one clip (play / pause / unpause / stop, loop, volume, position) and any
// number of layered one-shots. The mixer reads it from the audio thread; every operation takes the mixer's lock.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  [[nodiscard]] std::shared_ptr<AudioClip> clip() const;
  // Setting a clip stops what the source was playing (one-shots keep sounding).
  void SetClip(std::shared_ptr<AudioClip> clip);

  // A paused source continues; a stopped one starts from the beginning. Without a clip nothing happens.
  void Play();
  void Pause();
  void UnPause();
  // Back to the beginning; one-shots are cut too.
  void Stop();
  [[nodiscard]] bool isPlaying() const;
  [[nodiscard]] bool isPaused() const;

  [[nodiscard]] float volume() const;
  // Clamped to 0 … 1.
  void SetVolume(float volume);
  [[nodiscard]] bool loop() const;
  void SetLoop(bool loop);

  // Starts playing (from the current position) on mixer output frame `outputFrame` exactly; a frame already
  // mixed starts it on the next buffer. Pause, Stop, SetClip and SetTime cancel a start still waiting.
  void PlayScheduled(int64_t outputFrame);
  // Whether a scheduled start has not been reached yet.
  [[nodiscard]] bool scheduled() const;

  // Seconds into the clip of what has been mixed (on a device: handed to it), sample-accurate.
  [[nodiscard]] double time() const;
  [[nodiscard]] int64_t timeSamples() const;
  void SetTime(double seconds);

  // Where the clip is in the listener's ears now (the device's heard frame mapped through the current
  // play run); `advancing` is false while the source is not playing or its run is not heard yet.
  struct Heard {
    double seconds = 0;
    bool advancing = false;
  };
  [[nodiscard]] Heard heard() const;

  // Plays `clip` once over whatever the source is playing, at volume × `volumeScale`.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
  // The same, starting exactly at output frame `mixerFrame` (the mixer's count, framesMixed); a frame already
  // mixed starts it at once.
  void PlayOneShotAt(std::shared_ptr<AudioClip> clip, float volumeScale, int64_t mixerFrame);
  [[nodiscard]] int oneShotCount() const;

 protected:
  void OnDisable() override;

 private:
  friend class Mixer;
  enum class State { Stopped, Playing, Paused };
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    // Negative: frames still to wait before it starts.
    int64_t position = 0;
    float volumeScale = 1.f;
  };

  // Heard position of the current play run: from output frame runStartOutput_ the clip goes on from
  // runStartPosition_ one frame per frame. Mixer lock held.
  [[nodiscard]] double HeardFrameOfClip(double heardOutput, bool* advancing) const;
  void EndRun();

  std::shared_ptr<AudioClip> clip_;
  State state_ = State::Stopped;
  int64_t position_ = 0;
  int64_t scheduledOutput_ = -1;
  bool runActive_ = false;
  int64_t runStartOutput_ = 0;
  int64_t runStartPosition_ = 0;
  float volume_ = 1.f;
  bool loop_ = false;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
