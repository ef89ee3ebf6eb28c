/*
 * Shows the smaller popups one at a time through the panel fixture and checks their content, their
 * self-closing and what they save. Popups are reused between openings, so several tests put a
 * wrong value in the control and reopen, to prove that the display is read from the game data
 * again. Settings changes are followed from the control to Data(), then to the relay and the
 * record loaded from the database. The calibration tests add a null audio device, because taps are
 * measured against the click track's playback position.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/Calibration.h"
#include "core/Database.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Button.h"
#include "engine/input/InputTime.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "screens/PanelFixture.h"
#include "screens/PopupNoInternet.h"
#include "screens/PopupRate.h"
#include "screens/PopupSetting.h"
#include "screens/PopupStart.h"
#include "screens/PopupWarning.h"
#include "services/GameServices.h"

namespace {

using PopupTest = panel_test::PanelTest;

// The second Show reuses the popup and replaces its pending close. It comes at 0.5 s with 0.3 s to
// run, so the popup is up at 0.75 s and gone at 0.85 s. The third Show follows at once and is
// checked at 1.35 s, past the 0.9 s at which the very first close was due.
TEST_F(PopupTest, EachCountdownPictureClosesAfterItsOwnDuration) {
  PopupStart* popup = PopupStart::Show(0, 0.9f);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->img->spriteName(), "count_three");
  EXPECT_FLOAT_EQ(popup->img->rectTransform()->width(), 420.0f) << "shown at the picture's own size";
  Seconds(0.5);
  PopupStart::Show(3, 0.3f);
  EXPECT_EQ(popup->img->spriteName(), "count_go");
  Seconds(0.25);
  EXPECT_TRUE(Showing(UI_PANEL::PopupStart));
  Seconds(0.1);
  EXPECT_FALSE(Showing(UI_PANEL::PopupStart)) << "closed after its own 0.3 s";
  PopupStart::Show(1, 0.9f);
  Seconds(0.5);
  EXPECT_TRUE(Showing(UI_PANEL::PopupStart)) << "no earlier close is left pending";
  EXPECT_EQ(popup->img->spriteName(), "count_two");
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f);
}

// The two levels differ and the two switches are opposite, so a control wired to the wrong field
// would show. Filling the controls must not count as a change by the player, hence no relays.
TEST_F(PopupTest, SettingsShowTheSavedLevelsAndSwitches) {
  Data().Music = 0.25f;
  Data().Sound = 0.75f;
  Data().Haptic = false;
  Data().ShowGun = true;
  PopupSetting* popup = PopupSetting::Show();
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(popup->sliderMusic->value(), 0.25f);
  EXPECT_FLOAT_EQ(popup->imgSliderMusic->fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(popup->sliderSound->value(), 0.75f);
  EXPECT_FLOAT_EQ(popup->imgSliderSound->fillAmount, 0.75f);
  EXPECT_EQ(popup->imgHaptic->spriteName(), "toggle_off");
  EXPECT_EQ(popup->imgGun->spriteName(), "toggle_on");
  EXPECT_TRUE(relays.empty()) << "opening changes nothing";
}

TEST_F(PopupTest, DraggingTheMusicSliderAppliesAndSavesEveryStep) {
  PopupSetting* popup = PopupSetting::Show();
  ASSERT_NE(popup, nullptr);
  // Each value stands for one step of a drag and sends its own relay; the last one, 0, is what
  // must be in the saved record.
  for (float v : {0.6f, 0.3f, 0.0f}) popup->sliderMusic->SetValue(v);
  EXPECT_FLOAT_EQ(Data().Music, 0.0f);
  EXPECT_FLOAT_EQ(popup->imgSliderMusic->fillAmount, 0.0f);
  EXPECT_EQ(Count("UpdateSoundMusic(MUSIC)"), 3);
  std::unique_ptr<GameData> saved = Database::LoadData();
  ASSERT_NE(saved, nullptr);
  EXPECT_FLOAT_EQ(saved->Music, 0.0f);

  popup->sliderSound->SetValue(0.5f);
  EXPECT_FLOAT_EQ(Data().Sound, 0.5f);
  EXPECT_EQ(Count("UpdateSoundMusic(SOUND)"), 1);

  popup->Close();
  Seconds(1);
  // Puts the control out of step with the data without telling its listeners. SetValue would have
  // saved the 1, and the reopening would prove nothing.
  popup->sliderMusic->SetValueWithoutNotify(1);
  PopupSetting::Show();
  EXPECT_FLOAT_EQ(popup->sliderMusic->value(), 0.0f) << "reopened on the saved level";
}

// Both switches start switched on in the fixture's data, so the first click on each turns it off.
TEST_F(PopupTest, TheSwitchesFlipShowAndSave) {
  PopupSetting* popup = PopupSetting::Show();
  ASSERT_NE(popup, nullptr);
  popup->OnClickHaptic();
  EXPECT_FALSE(Data().Haptic);
  EXPECT_EQ(popup->imgHaptic->spriteName(), "toggle_off");
  popup->OnClickGun();
  EXPECT_FALSE(Data().ShowGun);
  EXPECT_EQ(popup->imgGun->spriteName(), "toggle_off");
  std::unique_ptr<GameData> saved = Database::LoadData();
  ASSERT_NE(saved, nullptr);
  EXPECT_FALSE(saved->Haptic);
  EXPECT_FALSE(saved->ShowGun);

  // As after a restart of the app: a record read back, a fresh popup.
  game->Data = std::move(saved);
  popup->Close();
  Seconds(1);
  // A wrong picture on purpose: it can only change back if opening the popup reads the switch from
  // the data.
  popup->imgGun->SetSprite("toggle_on");
  PopupSetting::Show();
  EXPECT_EQ(popup->imgGun->spriteName(), "toggle_off");
  popup->OnClickGun();
  EXPECT_TRUE(Data().ShowGun);
  EXPECT_EQ(popup->imgGun->spriteName(), "toggle_on");
}

TEST_F(PopupTest, TheRatingOpensWithFiveStarsAndATapLightsUpToIt) {
  PopupRate* popup = PopupRate::Show();
  ASSERT_NE(popup, nullptr);
  // starCount is the index of the last lit star, counted from 0, so 4 means five stars and a tap
  // on star 1 lights two.
  EXPECT_EQ(popup->starCount, 4);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(popup->imgStar[size_t(i)]->spriteName(), "star_on") << i;
  popup->OnClickRate(1);
  const char* expected[5] = {"star_on", "star_on", "star_off", "star_off", "star_off"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(popup->imgStar[size_t(i)]->spriteName(), expected[i]) << i;
}

TEST_F(PopupTest, FourStarsThankThePlayer) {
  PopupRate* popup = PopupRate::Show();
  ASSERT_NE(popup, nullptr);
  // Index 3 is the fourth star, one below the rating that opens the store page.
  popup->OnClickRate(3);
  popup->OnClickConfirm();
  EXPECT_TRUE(opener.opened.empty());
  PopupWarning* warning = Panel<PopupWarning>(UI_PANEL::PopupWarning);
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(Showing(UI_PANEL::PopupWarning));
  EXPECT_EQ(warning->MessageText->text, "Thanks for your feedback!");
  Seconds(1.9);
  EXPECT_TRUE(Showing(UI_PANEL::PopupWarning));
  Seconds(0.6);
  EXPECT_FALSE(Showing(UI_PANEL::PopupWarning)) << "gone after its 2 s";
  EXPECT_FALSE(Showing(UI_PANEL::PopupRate));
}

TEST_F(PopupTest, FiveStarsOpenTheStorePageFromTheSetting) {
  PopupRate* popup = PopupRate::Show();
  ASSERT_NE(popup, nullptr);
  // Confirmed without a tap, so the five stars set on opening are what counts.
  popup->OnClickConfirm();
  ASSERT_EQ(opener.opened, std::vector<std::string>{StorePage::kDefaultUrl});
  EXPECT_EQ(gui->GetPanel(UI_PANEL::PopupWarning), nullptr) << "no thanks message";

  ::setenv(StorePage::kUrlVariable, "https://example.test/lanebeat", 1);
  Seconds(1);
  // The variable is looked up again for this rating, because the same process has already opened
  // the default page once. It is unset afterwards so that later tests get the default again.
  PopupRate::Show()->OnClickConfirm();
  ::unsetenv(StorePage::kUrlVariable);
  ASSERT_EQ(opener.opened.size(), 2u);
  EXPECT_EQ(opener.opened[1], "https://example.test/lanebeat");
}

TEST_F(PopupTest, TheMessageAndNoConnectionPopupsCloseThemselves) {
  PopupWarning* warning = PopupWarning::Show("Not enough Gold!", 2);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->MessageText->text, "Not enough Gold!");
  PopupNointernet* notice = PopupNointernet::Show();
  ASSERT_NE(notice, nullptr);
  // The two popups run side by side: the message was given 2 s, while the notice is still up at
  // 2.9 s and gone by 3.6 s.
  Seconds(2.9);
  EXPECT_TRUE(Showing(UI_PANEL::PopupNoInternet));
  Seconds(0.7);
  EXPECT_FALSE(Showing(UI_PANEL::PopupNoInternet));
  EXPECT_FALSE(Showing(UI_PANEL::PopupWarning));
  EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f) << "only the pause menu touches the time scale";
}

}  // namespace

namespace {

// Offsets in order are 34, 35, 35, 35, 36 and 90, so the median is 35. The mean would be about 44,
// pulled up by the single late tap.
TEST_F(PopupTest, CalibrationTapsAlongToTheClickShowTheirMedianOffsetAndSaveIt) {
  engine::NullAudioDevice device;
  engine.AddSystem(&device);
  // A saved value unlike the measured one, so the test can tell measuring from saving. It also
  // shows the minus sign in the text.
  Data().Offset = -12;
  PopupSetting* popup = PopupSetting::Show();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->txtOffset->text, "-12 ms");
  popup->OnClickCalibrate();
  EXPECT_TRUE(popup->calibrating());
  EXPECT_TRUE(popup->groupCalibration->activeSelf());
  EXPECT_FALSE(popup->groupSettings->activeSelf());
  EXPECT_FALSE(popup->btnSaveOffset->interactable) << "nothing to save yet";
  // Taps 35 ms after the clicks (one 90 ms), each at its own moment between frames.
  const double lateMs[] = {35, 36, 34, 90, 35, 35};
  for (int beat = 0; beat < 6; ++beat) {
    // Taps start at the second click, hence beat + 1. The time is a position on the click track:
    // first beat, plus whole beats, plus the lateness in seconds.
    const double tapAt = audio::kCalibrationFirstBeatSeconds + (beat + 1) * audio::kCalibrationBeatSeconds +
                         lateMs[beat] / 1000.0;
    while (popup->beatSource->heard().seconds < tapAt) Frames(1);
    // A frame usually ends a little after the wanted moment. The scope dates the tap back by that
    // overshoot, so the measured offset is the scripted one and does not depend on the frame
    // length. It holds until the end of this pass.
    const engine::InputTime::Scope at(engine::Time::Current().unscaledTime -
                                      (popup->beatSource->heard().seconds - tapAt));
    popup->OnTapCalibration();
  }
  EXPECT_EQ(popup->txtTaps->text, "Taps: 6");
  // Long enough for the rest of the click track to play out, which ends the calibration by itself.
  Seconds(11);
  EXPECT_FALSE(popup->calibrating()) << "the click track is over";
  ASSERT_EQ(popup->measuredOffsetMs(), std::optional<int>(35));
  EXPECT_EQ(popup->txtCalibration->text, "Offset: +35 ms");
  EXPECT_TRUE(popup->btnSaveOffset->interactable);
  EXPECT_EQ(Data().Offset, -12) << "measured, not saved until asked";
  popup->OnClickSaveOffset();
  EXPECT_EQ(Data().Offset, 35);
  std::unique_ptr<GameData> saved = Database::LoadData();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Offset, 35);
  EXPECT_TRUE(popup->groupSettings->activeSelf());
  EXPECT_EQ(popup->txtOffset->text, "+35 ms");
  // The device is a local variable, so the engine must let go of it before it is destroyed.
  engine.RemoveSystem(&device);
}


// Calibrating runs on the click track's own clock and holds no pause of its own: going away stops game time
// (the background's request) whatever the calibration does meanwhile, and coming back starts it again.
TEST_F(PopupTest, AwayAndBackDuringACalibrationStopsGameTimeOnlyWhileAway) {
  engine::NullAudioDevice device;
  engine.AddSystem(&device);
  auto* services = engine::Object::Create("GameServices")->AddComponent<GameServices>();
  services->SetEnabled(false);  // its background handling only
  PopupSetting* popup = PopupSetting::Show();
  ASSERT_NE(popup, nullptr);
  // Both cases expect the same game time; only the state of the calibration on return differs.
  struct Case {
    const char* what;
    bool closeWhileAway;  // the calibration closed before the app came back
  } cases[] = {{"calibrating throughout", false}, {"calibration closed while away", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    popup->OnClickCalibrate();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f) << "the menus go on while calibrating";
    engine.SendApplicationPause(true);
    // Read after the app went away, so the second of real time that follows must leave it
    // unchanged, even when the calibration is closed in between.
    const double frozen = engine::Time::Current().time;
    if (c.closeWhileAway) popup->OnClickCloseCalibration();
    Seconds(1);
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 0.0f);
    EXPECT_DOUBLE_EQ(engine::Time::Current().time, frozen);
    EXPECT_EQ(popup->calibrating(), !c.closeWhileAway);
    engine.SendApplicationPause(false);
    Seconds(1);
    EXPECT_FLOAT_EQ(engine::Time::Current().timeScale, 1.0f);
    // One second after the return, game time has moved by that second alone: the time away is not
    // made up. The tolerance allows for summed frame steps.
    EXPECT_NEAR(engine::Time::Current().time, frozen + 1.0, 1e-3);
    // Ends the first case's calibration so that the next round can start a new one; in the second
    // case it is closed already.
    popup->OnClickCloseCalibration();
  }
  EXPECT_FALSE(engine.pauses().paused());
  engine.RemoveSystem(&device);
}

}  // namespace
