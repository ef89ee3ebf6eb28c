#pragma once
// AudioAssistant: the one component through which the game makes sound. Five sources on its object, in
// component order: bgMusic, songMusic, voiceMusic, sfx, sfx2. The song of a game (pre-roll, pause, resume,
// stop, time left), the menu music (play, stop, duck, cross-fade between named tracks) and one-shot effects by
// type through the static Shot, at most once per type per clearing window.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/AudioClipManager.h"
#include "core/GameConst.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

class EventGlobalManager;

class AudioAssistant : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  struct MusicTrack {
    std::string name;
    Clip track;
  };

  engine::Handle<engine::AudioSource> bgMusic;
  engine::Handle<engine::AudioSource> songMusic;
  engine::Handle<engine::AudioSource> voiceMusic;
  engine::Handle<engine::AudioSource> sfx;
  engine::Handle<engine::AudioSource> sfx2;
  std::shared_ptr<AudioClipManager> audioLibrary;
  std::vector<MusicTrack> tracks;
  std::string currentTrack;

  // The live assistant, or nullptr.
  [[nodiscard]] static AudioAssistant* instance();

  static constexpr float mixBufferClearDelay = 0.05f;
  static constexpr float timeUnScaleDentaTime = 0.02f;
  // Types already started in the current clearing window; shared by every caller for the run.
  [[nodiscard]] static const std::vector<TYPE_SOUND>& mixBuffer();
  [[nodiscard]] static bool isUseSfx1();

  // Song of a game. PlayGame: song clip set, voice emptied, song started `delay` seconds of game time later
  // (later still while its data loads), menu music stopped at once.
  void PlayGame(Clip clipSong, float delay);
  // The song of a game started on an exact sample (the gameplay controller's way). PrepareGame: song clip
  // set and its data asked for, voice emptied, menu music stopped at once; nothing plays yet.
  void PrepareGame(Clip clipSong);
  // Puts the prepared song on the output frame `secondsAfter` after output frame `heardFrame` (negative:
  // it starts at `heardFrame`, that far into the clip). False while the clip's data is still being made.
  bool StartGameAt(double heardFrame, double secondsAfter);
  // A paused song goes on from its position, heard from output frame `heardFrame` on.
  void ResumeGameAt(double heardFrame);
  // The output frame heard at real time `realTime` (the Time::Current().unscaledTime axis) near this frame.
  [[nodiscard]] static double HeardFrameAt(double realTime);
  void PauseGame();
  // A paused song continues where it paused; a song still in its pre-roll is left to start on time, and a
  // stopped one stays stopped.
  void ResumeGame();
  // Stops the song and voice, and a pre-roll or delayed start still pending.
  void StopGame();
  // Seconds left in the song clip; 0 when no song is set.
  [[nodiscard]] float GetTimeEnd() const;
  void PlaySong(Clip clip, float delay);
  void PlayVoice(Clip clip, float delay);

  // Menu music.
  void PlayBackgroundMusic();
  void StopBackgroundMusic();
  void Pause();
  void PlayAgain();
  void FadeOutMusic();
  void FadeInMusic();
  // Cross-fades bgMusic to a track called `trackName` (one picked at random when several share it); `delay`
  // is each ramp's length, `delayStartFadeOut` the silence between them.
  void PlayMusic(const std::string& trackName, float delay, float delayStartFadeOut);

  // Plays the registry's clip for the type on an effect source. Safe with no assistant (plays nothing).
  static void Shot(TYPE_SOUND typeSound);

  // The hit sound (a short click), starting exactly at output frame `mixerFrame`, on the effect source, so it
  // follows the sound level. Plays nothing with no assistant.
  static void HitSound(int64_t mixerFrame);
  // The output frame for the hit sound of the press being handled (engine::InputTime): the frame heard at
  // the press's own time, plus the output's fixed delay, so every click sits the same distance from its
  // press whatever the frame's phase.
  [[nodiscard]] static int64_t PressOutputFrame();

  // The settings relay's listener: MUSIC sets bgMusic, songMusic and voiceMusic to the saved music level,
  // SOUND sets sfx and sfx2 to the saved sound level.
  void OnUpdateSoundMusic(Setting typ);

  // Whether a pre-roll or delayed start is still waiting (tests, the debug overlay).
  [[nodiscard]] bool songPending() const { return pendingStart_ != 0 || gamePrepared_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine PlayGameDelay(float delay);
  engine::Routine PlaySongDelay(float delay);
  engine::Routine PlayVoiceDelay(float delay);
  engine::Routine MixBufferRoutine();
  engine::Routine CrossFade(Clip to, float delay, float delayStartFadeOut);
  // Makes a clip not made yet on the next frame (a headless run's menu music).
  engine::Routine LoadAfterFrame(Clip clip);
  void CancelPendingStart();
  [[nodiscard]] static float MusicLevel();
  [[nodiscard]] static float SoundLevel();

  std::shared_ptr<engine::AudioClip> hitClick_;
  engine::RoutineId pendingStart_ = 0;
  bool gamePrepared_ = false;
  engine::RoutineId crossFade_ = 0;
  engine::Handle<EventGlobalManager> relayOwner_;
  std::minstd_rand random_{20261222u};
};
