/*
 * Runs the audio assistant on five real sources and a frame clock driven by the test, and checks
 * what each source plays, at what level and from which frame. Effects go through static calls that
 * share a buffer and a flag choosing between two sources; songs, voice and menu music go through
 * the instance. Delays are tested by running just under and just over the needed number of frames
 * at 60 a second. Music positions are compared in samples, 48000 to the second. The last test
 * mixes the output by hand to find the exact sample where a hit sound begins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include "audio/AudioAssistant.h"
#include "audio/AudioSetup.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/audio/AudioTestFixture.h"
#include "engine/audio/Mixer.h"
#include "engine/input/InputTime.h"
#include "engine/object/Time.h"

using engine::AudioClip;

namespace {

class AssistantTest : public AudioTest {
 protected:
  GameManager* game = nullptr;
  AudioAssistant* assistant = nullptr;
  std::shared_ptr<AudioClipManager> library = std::make_shared<AudioClipManager>();
  // In component order: menu music, song, voice, sfx and sfx2. The tests index by these positions.
  engine::AudioSource* src[5] = {};

  AssistantTest() {
    // The record without the start-up that would normally make it.
    game = engine::Object::Create("GameManager")->AddComponent<GameManager>();
    game->SetEnabled(false);
    // Holds the Music and Sound levels, which tests set directly before having the assistant take
    // them over.
    game->Data = std::make_unique<GameData>();
    // Long effect clips, so every shot that sounded is still counted on its source.
    for (TYPE_SOUND t : {TYPE_SOUND::TOUCH, TYPE_SOUND::CONFIRM, TYPE_SOUND::WIN}) library->Add(t, Constant(0.01f, 5));
    assistant = MakeAssistant();
  }

  // The sources are added before the assistant, in the order it takes them. Each call overwrites
  // src, so after a second call the array points at the new object's sources and no longer at the
  // first's.
  AudioAssistant* MakeAssistant() {
    engine::Engine::ConstructScope scope;
    engine::Object* o = engine::Object::Create("AudioAssistant");
    for (auto*& s : src) s = o->AddComponent<engine::AudioSource>();
    auto* a = o->AddComponent<AudioAssistant>();
    a->audioLibrary = library;
    return a;
  }

  int Shots(int which) const { return src[which]->oneShotCount(); }
};

}  // namespace

TEST_F(AssistantTest, TakesTheFiveSourcesInComponentOrder) {
  EXPECT_EQ(AudioAssistant::instance(), assistant);
  EXPECT_EQ(assistant->bgMusic.get(), src[0]);
  EXPECT_EQ(assistant->songMusic.get(), src[1]);
  EXPECT_EQ(assistant->voiceMusic.get(), src[2]);
  EXPECT_EQ(assistant->sfx.get(), src[3]);
  EXPECT_EQ(assistant->sfx2.get(), src[4]);
}

// The repeat of TOUCH is dropped because its type is already in the buffer, and a dropped shot
// does not switch sources. CONFIRM is therefore the second shot to sound and lands on sfx.
TEST_F(AssistantTest, SameTypeTwiceInAFrameSoundsOnceTwoTypesAlternateFromSfx2) {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  EXPECT_EQ(Shots(4), 1) << "first shot after start goes to sfx2";
  EXPECT_EQ(Shots(3), 0);
  AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
  EXPECT_EQ(Shots(3), 1) << "second type goes to sfx";
  EXPECT_EQ(Shots(4), 1);
  EXPECT_EQ(AudioAssistant::mixBuffer(), (std::vector<TYPE_SOUND>{TYPE_SOUND::TOUCH, TYPE_SOUND::CONFIRM}));
}

TEST_F(AssistantTest, NoneDoesNothingAndStaysOutOfTheBuffer) {
  AudioAssistant::Shot(TYPE_SOUND::NONE);
  EXPECT_TRUE(AudioAssistant::mixBuffer().empty());
  EXPECT_EQ(Shots(3) + Shots(4), 0);
  // False means the next shot goes to sfx2, so NONE leaves the alternation where it was.
  EXPECT_FALSE(AudioAssistant::isUseSfx1());
}

TEST_F(AssistantTest, BufferEmptiesEveryThirdFrameSoAStreamSoundsOncePerThreeFrames) {
  std::vector<int> soundedAt;
  for (int frame = 0; frame < 30; ++frame) {
    // Both sources are added up because successive shots alternate between them.
    const int before = Shots(3) + Shots(4);
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (Shots(3) + Shots(4) > before) soundedAt.push_back(frame);
    Frames(1);
  }
  EXPECT_EQ(soundedAt, (std::vector<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}));
  // Whatever the frame rate: the step is fixed per frame.
  AudioAssistant::Shot(TYPE_SOUND::WIN);
  // These two frames last half a second together and the buffer still holds WIN, while the next
  // frame of a millisecond empties it. The window is three frames long, not a stretch of time. The
  // loop above ended after 30 frames, a multiple of three, so WIN went in at the start of a
  // window.
  Frames(2, 0.25f);
  AudioAssistant::Shot(TYPE_SOUND::WIN);
  EXPECT_EQ(std::count(AudioAssistant::mixBuffer().begin(), AudioAssistant::mixBuffer().end(), TYPE_SOUND::WIN), 1);
  Frames(1, 0.001f);
  EXPECT_TRUE(AudioAssistant::mixBuffer().empty());
}

TEST_F(AssistantTest, TypeWithoutClipIsSilentButBlocksItsWindow) {
  AudioAssistant::Shot(TYPE_SOUND::GAME_OVER);  // no entry, no NONE fallback
  EXPECT_EQ(Shots(3) + Shots(4), 0);
  EXPECT_FALSE(AudioAssistant::isUseSfx1()) << "a silent shot must not flip the sources";
  EXPECT_EQ(AudioAssistant::mixBuffer(), std::vector<TYPE_SOUND>{TYPE_SOUND::GAME_OVER});
}

TEST_F(AssistantTest, ShotIsSafeWithoutAssistantOrWithoutSfx) {
  engine::Destroy(src[3]);
  Frames(1);
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  // The shot would have gone to sfx2, which still exists, but with sfx gone it stays silent as
  // well.
  EXPECT_EQ(Shots(4), 0);
  engine::Destroy(&assistant->object());
  Frames(1);
  EXPECT_EQ(AudioAssistant::instance(), nullptr);
  AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
  // The buffer does not belong to the instance, so the type is recorded even with no assistant
  // left.
  EXPECT_NE(std::find(AudioAssistant::mixBuffer().begin(), AudioAssistant::mixBuffer().end(), TYPE_SOUND::CONFIRM),
            AudioAssistant::mixBuffer().end());
}

TEST_F(AssistantTest, SecondAssistantRemovesItselfAndTheFirstStaysLive) {
  AudioAssistant* second = MakeAssistant();
  // A handle can be asked whether its object still exists; the raw pointer would dangle once the
  // duplicate is destroyed.
  engine::Handle<engine::Object> secondObject(&second->object());
  Frames(1);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(AudioAssistant::instance(), assistant);
}

TEST_F(AssistantTest, PlayGameStopsMenuAtOnceAndStartsTheSongAfterThePreRollOfGameTime) {
  src[0]->SetClip(Constant(0.1f, 30));
  assistant->PlayBackgroundMusic();
  Frames(2);
  assistant->PlayGame(Constant(0.1f, 30), 1.5f);
  // No frame has passed since the call, so the menu music was stopped by PlayGame itself.
  EXPECT_FALSE(src[0]->isPlaying());
  EXPECT_EQ(src[2]->clip(), nullptr);
  Frames(80);  // 1.33 s
  EXPECT_FALSE(src[1]->isPlaying());
  // Paused game: time scale 0 holds the pre-roll however many frames pass.
  engine::Time::Current().timeScale = 0;
  Frames(120);
  EXPECT_FALSE(src[1]->isPlaying());
  engine::Time::Current().timeScale = 1;
  Frames(9);  // 1.48 s of game time
  EXPECT_FALSE(src[1]->isPlaying());
  // Now 91 frames of game time have passed, 1.517 s, just over the pre-roll. The 120 paused frames
  // count for nothing.
  Frames(2);
  EXPECT_TRUE(src[1]->isPlaying());
}

TEST_F(AssistantTest, PreRollWaitsForTheSongDataBeforeCountingDown) {
  std::atomic<bool> release{false};
  // The generator spins until the test sets release, so it has to run on another thread, and the
  // flag is atomic for that reason. It yields four seconds of stereo, two floats a frame.
  auto clip = AudioClip::FromGenerator("slow", 48000 * 4, [&] {
    while (!release) std::this_thread::yield();
    return std::vector<float>(48000 * 8, 0.1f);
  });
  assistant->PlayGame(clip, 0.5f);
  // One second, twice the pre-roll: if the countdown ran while the data was loading, the song
  // would be playing by now.
  Frames(60);
  EXPECT_FALSE(src[1]->isPlaying());
  release = true;
  clip->WaitForLoad();
  Frames(1);  // the retry at this frame's end sees the data; the half second counts from there
  // Counted from the retry, 28 frames are 0.467 s and the three after them make 0.517 s, either
  // side of the half second.
  Frames(28);
  EXPECT_FALSE(src[1]->isPlaying());
  Frames(3);
  EXPECT_TRUE(src[1]->isPlaying());
}

TEST_F(AssistantTest, PauseAndResumeKeepThePosition) {
  assistant->PlayGame(Constant(0.1f, 30), 0.f);
  Frames(61);
  const int64_t at = src[1]->timeSamples();
  EXPECT_GT(at, 0);
  assistant->PauseGame();
  Frames(100);
  EXPECT_EQ(src[1]->timeSamples(), at);
  assistant->ResumeGame();
  Frames(60);
  // Sixty frames are one second, so exactly 48000 samples are added to the position held through
  // the pause.
  EXPECT_EQ(src[1]->timeSamples(), at + 48000);
}

TEST_F(AssistantTest, StopOrResumeDuringThePreRollNeverStartsTheSongEarly) {
  assistant->PlayGame(Constant(0.1f, 30), 1.0f);
  Frames(10);
  // Nothing is playing yet when the pause comes, so the resume has no song to continue. The
  // pre-roll itself survives: the song is playing by frame 71, past the 60 it needs.
  assistant->PauseGame();
  assistant->ResumeGame();
  Frames(1);
  EXPECT_FALSE(src[1]->isPlaying()) << "resume must leave the start to the pre-roll";
  Frames(60);
  EXPECT_TRUE(src[1]->isPlaying());
  assistant->PlayGame(Constant(0.1f, 30), 1.0f);
  Frames(10);
  assistant->StopGame();  // back to the menu
  // Two seconds, twice the pre-roll, show that StopGame cancelled the pending start and did not
  // merely silence the source.
  Frames(120);
  EXPECT_FALSE(src[1]->isPlaying());
}

// The cases run one after another on the same assistant, each leaving the song source stopped in
// its own way. The pause that follows finds nothing playing, so the resume must not take the old
// song for a paused one.
TEST_F(AssistantTest, ResumeContinuesOnlyAPausedSongNeverOneThatWasStopped) {
  // How the last song stands when the countdown of a new game is paused and resumed.
  struct Case {
    const char* how;
    std::function<void()> before;
  } cases[] = {
      {"a replay after a loss: paused, then stopped",
       [&] {
         assistant->PlayGame(Constant(0.1f, 30), 0.f);
         Frames(60);
         assistant->PauseGame();
         assistant->StopGame();
       }},
      {"back to the menu", [&] {
         assistant->PlayGame(Constant(0.1f, 30), 0.f);
         Frames(30);
         assistant->StopGame();
       }},
      {"a song played to its end", [&] {
         // A clip of one second is over well before the 90 frames, 1.5 s, have passed.
         assistant->PlayGame(Constant(0.1f, 1), 0.f);
         Frames(90);
       }},
  };
  for (const Case& c : cases) {
    c.before();
    ASSERT_FALSE(src[1]->isPlaying()) << c.how;
    assistant->PauseGame();
    Frames(30);
    assistant->ResumeGame();
    Frames(30);
    EXPECT_FALSE(src[1]->isPlaying()) << c.how << ": nothing plays before the countdown's end";
    EXPECT_EQ(src[1]->timeSamples(), 0) << c.how;
  }
}

TEST_F(AssistantTest, TimeLeftIsClipLengthMinusPosition) {
  assistant->PlayGame(Constant(0.f, 120), 0.f);
  Seconds(100);
  EXPECT_NEAR(assistant->GetTimeEnd(), 20.f, 1e-4);
}

TEST_F(AssistantTest, LevelsReachTheSourcesOnlyThroughTheRelay) {
  // A starting level that matches neither setting, so a source that changed can be told from one
  // that did not. Changing the record and running a frame moves nothing; the event does, and its
  // argument decides which group follows: sources 0 to 2 for music, 3 and 4 for sound.
  for (auto* s : src) s->SetVolume(0.8f);
  game->Data->Music = 0.3f;
  game->Data->Sound = 0.6f;
  Frames(1);
  for (auto* s : src) EXPECT_FLOAT_EQ(s->volume(), 0.8f);
  EventGlobalManager::Instance()->OnUpdateSoundMusic.Dispatch(Setting::MUSIC);
  for (int i : {0, 1, 2}) EXPECT_FLOAT_EQ(src[i]->volume(), 0.3f) << i;
  for (int i : {3, 4}) EXPECT_FLOAT_EQ(src[i]->volume(), 0.8f) << i;
  EventGlobalManager::Instance()->OnUpdateSoundMusic.Dispatch(Setting::SOUND);
  for (int i : {3, 4}) EXPECT_FLOAT_EQ(src[i]->volume(), 0.6f) << i;
  for (int i : {0, 1, 2}) EXPECT_FLOAT_EQ(src[i]->volume(), 0.3f) << i;
}

TEST_F(AssistantTest, DuckingIsFixedAndRestoresTheMusicLevel) {
  // Below the ducked level on purpose. Ducking sets 0.1 whatever the setting is, so here it raises
  // the volume, which a scaled duck would not do.
  game->Data->Music = 0.05f;
  assistant->FadeOutMusic();
  EXPECT_FLOAT_EQ(src[0]->volume(), 0.1f);
  assistant->FadeInMusic();
  EXPECT_FLOAT_EQ(src[0]->volume(), 0.05f);
}

TEST_F(AssistantTest, OneSecondCrossFadeSequence) {
  auto a = Constant(0.1f, 10), b = Constant(0.2f, 10);
  assistant->tracks = {{"calm", b}};
  src[0]->SetClip(a);
  src[0]->Play();
  std::vector<float> volumes;
  std::vector<bool> onB;
  assistant->PlayMusic("calm", 1.f, 0.5f);
  // Taken before a frame has run, so index k in both lists is the state after k frames.
  volumes.push_back(src[0]->volume());
  onB.push_back(src[0]->clip() == b);
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    volumes.push_back(src[0]->volume());
    onB.push_back(src[0]->clip() == b);
  }
  EXPECT_EQ(assistant->currentTrack, "calm");
  // Down: 1.0, 0.98, ... 0.02 — fifty frames on the old track.
  for (int k = 0; k < 50; ++k) {
    EXPECT_NEAR(volumes[k], 1.f - 0.02f * k, 1e-5) << k;
    EXPECT_FALSE(onB[k]) << k;
  }
  // Then the new track, silent through the half-second gap, then up from 0 by 0.02 a frame to exactly 1.
  const auto up = std::find(volumes.begin() + 50, volumes.end(), 0.f);
  ASSERT_NE(up, volumes.end());
  // The search looks for exactly 0, the value the rise starts from, so start minus 50 is the
  // length of the gap: 30 frames for half a second, with up to two to spare.
  const int start = int(up - volumes.begin());
  EXPECT_GE(start - 50, 30) << "gap shorter than 0.5 s";
  EXPECT_LE(start - 50, 32);
  EXPECT_TRUE(onB[50]);
  for (int k = 0; k < 50; ++k) EXPECT_NEAR(volumes[size_t(start + k)], 0.02f * k, 1e-5) << k;
  EXPECT_EQ(volumes[size_t(start + 50)], 1.f);
  // The fade is over by index 132 at the latest and the list runs to 200, so this shows that the
  // level then holds.
  EXPECT_EQ(volumes.back(), 1.f);
  EXPECT_TRUE(src[0]->isPlaying());
}

TEST_F(AssistantTest, CrossFadeRampsScaleWithTheMusicLevelAndClampAboveOne) {
  game->Data->Music = 0.5f;
  assistant->tracks = {{"t", Constant(0.1f, 10)}};
  src[0]->SetClip(Constant(0.1f, 10));
  assistant->PlayMusic("t", 3.f, 0.f);
  EXPECT_FLOAT_EQ(src[0]->volume(), 1.f) << "3 s × 0.5 clamps to 1";
  Frames(100);  // c = 1.0
  // The fade counts down from 3 by 0.02 a frame, so 100 frames bring it to 1, and times the level
  // of 0.5 that is 0.5. The product stays clamped at 1 until the count has fallen to 2.
  EXPECT_NEAR(src[0]->volume(), 0.5f, 1e-5);
}

// An empty name changes nothing at all, while an unknown one is still stored as the current track
// but brings no clip. When several tracks share a name, any of them may be chosen.
TEST_F(AssistantTest, PlayMusicNames) {
  auto x = Constant(0.1f, 10), y = Constant(0.1f, 10), z = Constant(0.1f, 10);
  assistant->tracks = {{"menu", x}, {"other", z}, {"menu", y}};
  assistant->currentTrack = "before";
  assistant->PlayMusic("", 0.1f, 0.f);
  EXPECT_EQ(assistant->currentTrack, "before");
  EXPECT_EQ(src[0]->clip(), nullptr);
  assistant->PlayMusic("Menu", 0.1f, 0.f);  // names are case-sensitive
  Frames(20);
  EXPECT_EQ(assistant->currentTrack, "Menu");
  EXPECT_EQ(src[0]->clip(), nullptr);
  std::set<engine::AudioClip*> picked;
  for (int i = 0; i < 24; ++i) {
    // A fade of 0.02 is a single step, so four frames are enough to reach the new clip. If picks
    // are even and independent, 24 tries leave one of the two tracks out about once in eight
    // million runs.
    assistant->PlayMusic("menu", 0.02f, 0.f);
    Frames(4);
    picked.insert(src[0]->clip().get());
  }
  EXPECT_EQ(picked, (std::set<engine::AudioClip*>{x.get(), y.get()}));
}

TEST_F(AssistantTest, BackgroundPlayPauseStop) {
  src[0]->SetClip(Constant(0.1f, 10));
  assistant->PlayBackgroundMusic();
  Frames(30);
  assistant->Pause();
  assistant->PlayBackgroundMusic();  // a paused one continues
  Frames(30);
  // Thirty frames before the pause and thirty after add up to one second, so the second call
  // continued the music and did not restart it.
  EXPECT_EQ(src[0]->timeSamples(), 48000);
  assistant->Pause();
  assistant->PlayAgain();
  EXPECT_TRUE(src[0]->isPlaying());
  assistant->StopBackgroundMusic();
  EXPECT_FALSE(src[0]->isPlaying());
  EXPECT_EQ(src[0]->timeSamples(), 0);
}

TEST_F(AssistantTest, ShippedAssistantHasEffectsAndMenuMusic) {
  // The fixture's assistant has to go first, since a second one would remove itself.
  engine::Destroy(&assistant->object());
  Frames(1);
  AudioAssistant* shipped = audio::BuildAudioAssistant();
  EXPECT_EQ(AudioAssistant::instance(), shipped);
  ASSERT_TRUE(shipped->audioLibrary);
  EXPECT_TRUE(shipped->audioLibrary->GetAudio(TYPE_SOUND::GO));
  ASSERT_FALSE(shipped->tracks.empty());
  EXPECT_TRUE(shipped->bgMusic->loop());
  // The data must be there before playback, or the exact position below would depend on how long
  // loading took. Ten frames at 60 a second are 8000 samples.
  shipped->tracks.front().track->WaitForLoad();
  shipped->PlayBackgroundMusic();
  Frames(10);
  EXPECT_EQ(shipped->bgMusic->timeSamples(), 8000);
}

TEST_F(AssistantTest, SingleSourceStarts) {
  struct Case {
    const char* what;
    bool voice;
    float delay;
    bool menuStops;
  } cases[] = {{"song now", false, 0.f, true}, {"song later", false, 0.5f, true},
               {"voice now", true, 0.f, false}, {"voice later", true, 0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same assistant serves each case, so the song of the one before is stopped first.
    assistant->StopGame();
    src[0]->SetClip(Constant(0.1f, 30));
    src[0]->Play();
    engine::AudioSource* target = c.voice ? src[2] : src[1];
    target->SetClip(nullptr);
    if (c.voice) assistant->PlayVoice(Constant(0.1f, 30), c.delay);
    else assistant->PlaySong(Constant(0.1f, 30), c.delay);
    // A song replaces the menu music, at once even when its own start is delayed; a voice plays
    // over it.
    EXPECT_EQ(src[0]->isPlaying(), !c.menuStops);
    EXPECT_EQ(target->isPlaying(), c.delay == 0.f);
    // 25 frames are 0.417 s, short of the half-second delay, and the 7 that follow make 0.533 s.
    Frames(25);
    EXPECT_EQ(target->isPlaying(), c.delay == 0.f);
    Frames(7);
    EXPECT_TRUE(target->isPlaying());
    target->Stop();
  }
}

TEST_F(AssistantTest, TheHitSoundStartsOnTheOutputFrameOfThePressAtTheSoundLevel) {
  Frames(2);
  engine::Mixer& mixer = engine::Mixer::Instance();
  std::vector<float> out(1024 * 2);
  // Mixes the next 1024 frames and returns the index and left sample of the first that is not
  // silent, or -1 when they all are. The block covers 21.3 ms, enough for the latest press at 12.3
  // ms.
  auto firstSound = [&] {
    mixer.Mix(out.data(), 1024);
    for (size_t i = 0; i < 1024; ++i) {
      if (out[i * 2] != 0) return std::pair<int, float>{int(i), out[i * 2]};
    }
    return std::pair<int, float>{-1, 0.0f};
  };
  struct Case {
    double pressAfterFrameSeconds;  // the press's own time, inside the frame being handled
    float sound;
  };
  // At 48000 samples a second these presses fall 240, 0 and 590 frames into the block. The
  // full-level cases must come before the half-level one, which is compared with the loudness they
  // leave in loud.
  const Case cases[] = {{0.005, 1.0f}, {0.0, 1.0f}, {0.0123, 0.5f}};
  float loud = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressAfterFrameSeconds);
    game->Data->Sound = c.sound;
    assistant->OnUpdateSoundMusic(Setting::SOUND);
    const int64_t mixed = mixer.framesMixed();
    int64_t frame = 0;
    {
      // Sets the input time for this block only, so the output frame has to be asked for inside
      // it.
      const engine::InputTime::Scope press(engine::Time::Current().unscaledTime + c.pressAfterFrameSeconds);
      frame = AudioAssistant::PressOutputFrame();
      AudioAssistant::HitSound(frame);
    }
    EXPECT_EQ(frame - mixed, std::llround(c.pressAfterFrameSeconds * AudioClip::kSampleRate));
    const auto [at, value] = firstSound();
    EXPECT_EQ(at, int(frame - mixed)) << "the click's first sample is the press's";
    if (c.sound == 1.0f) {
      loud = value;
    } else {
      EXPECT_FLOAT_EQ(value, loud * c.sound) << "at the sound level";
    }
    // Cuts the rest of the sound, which would otherwise make the next block begin with a sample
    // that is not silent.
    src[3]->Stop();
  }
}
