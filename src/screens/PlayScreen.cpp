/*
 * Shows a running game and keeps its counts: it picks song, opponent and stage from the selection,
 * then turns note results into singing figures, score, hearts, combo and progress. Init prepares a
 * game, clearing the counts on a reload and keeping them on a continue. A hit's timing error must
 * arrive through OnHitTiming before the OnAddScore call that uses it up. OnMiss goes through
 * OnAddScore itself, then takes a heart and ends the game when none is left. Many branches test
 * Context's mode besides the selected song, because endless play keeps the tutorial selected.
 */
#include "screens/PlayScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioAssistant.h"
#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/Database.h"
#include "core/EventGlobalManager.h"
#include "core/GameConst.h"
#include "core/GameManager.h"
#include "core/SimplePool.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/input/Input.h"
#include "engine/object/Check.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Saturating.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ObjectMove.h"
#include "gameplay/ObjectPerfect.h"
#include "screens/PopupPause.h"
#include "screens/PopupStart.h"
#include "screens/ScreenLinks.h"
#include "ui/GUIManager.h"
#include "ui/Palette.h"
#include "core/BWVibrate.h"
#include "util/Utils.h"

namespace tw = engine::tween;

namespace {

constexpr engine::Vec3 kRatingPosition{0, 3, 0};
// Count-ups and fills of the score and the progress bar last 0.5 s.
constexpr float kSettleAfterResetSeconds = 0.55f;
// Steady play peaks at about 16 live tweens.
constexpr size_t kPlayTweenStates = 64;

GameData* Data() {
  GameManager* manager = GameManager::Instance();
  return manager && manager->Data ? manager->Data.get() : nullptr;
}

void SetActive(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}

// Only the first "{0}" is replaced; a text without one comes back unchanged.
std::string HighScoreText(int32_t value) {
  std::string text(GameConst::HighScore);
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
  return text;
}

}  // namespace

// Looks the record up without creating anything, so it may be asked at any time: it gives nullptr
// without an engine, before the first Show, or once the screen is gone.
PlayScreen* PlayScreen::Instance() {
  engine::Engine* e = engine::Engine::TryCurrent();
  const SingletonRecord<PlayScreen>* shown = e ? e->ctx().find<SingletonRecord<PlayScreen>>() : nullptr;
  return shown ? shown->instance.get() : nullptr;
}

PlayScreen* PlayScreen::Show(bool isReload) {
  GUIManager* gui = GUIManager::Instance();
  PlayScreen* screen = gui ? gui->NewPanel<PlayScreen>(UI_PANEL::PlayScreen) : nullptr;
  if (!screen) return nullptr;
  // Both registrations come before OnAppear, so code reached from Init can already find the
  // screen. OnDestroy takes back the play-field one.
  SingletonRecord<PlayScreen>::Current().instance = engine::Handle<PlayScreen>(screen);
  IPlayField::SetInstance(screen, screen->lifeToken());
  // The countdown of the song flow shows its pictures through the countdown popup.
  if (!GameplayHooks::Current().showCountdown) GameplayHooks::Current().showCountdown = [](int type, float duration) {
    PopupStart::Show(type, duration);
  };
  screen->OnAppear(isReload);
  return screen;
}

void PlayScreen::OnAppear(bool isReload) {
  UIPanel::OnAppear(0.0f);
  Init(isReload);
}

void PlayScreen::OnDestroy() {
  IPlayField::ClearInstance(this);
  UIPanel::OnDestroy();
}

// A running countdown counts as a game, so the back key or leaving the app pauses it even while
// isPlaying is still false. A lost game never counts, whatever isPlaying says.
bool PlayScreen::GameInProgress() const {
  if (isLose) return false;
  if (Context::Current().isPlaying) return true;
  const GameplayController* game = engine::FindObjectOfType<GameplayController>();
  return game && game->countdownRunning();
}

void PlayScreen::OnDisappear() {
  UIPanel::OnDisappear();
  // The rating picture is an object of its own, spawned from a template, so it is hidden here
  // explicitly.
  if (ObjectPerfect* rating = objStateClone.get()) rating->Hide();
}

bool PlayScreen::OnBackKey() {
  // With no game to pause, false reports the key as not handled here.
  if (!GameInProgress()) return false;
  ButtonPause();
  return true;
}

void PlayScreen::OnApplicationPause(bool paused) {
  if (!paused || !object().activeInHierarchy()) return;
  // With the pause popup already open, the game is not paused a second time; only the popup's
  // count-in back into play is stopped.
  if (PopupPause* open = PopupPause::Open()) {
    open->StopCountIn();
    return;
  }
  if (GameInProgress()) ButtonPause();
}

void PlayScreen::Init(bool isReload) {
  // A busy stretch of play (every lane hit at once, combo and EARLY/LATE texts, the rating) runs a few dozen
  // tweens; their states are made now rather than on the frame of the first such stretch.
  tw::Manager().Reserve(kPlayTweenStates);
  // The rating object is spawned once and reused by later games; the handle turns empty if the
  // object is destroyed, and then a new one is made.
  if (!objStateClone && objStateTemplate) {
    if (engine::Object* o = SimplePool::Spawn(*objStateTemplate, kRatingPosition, {}, false)) {
      objStateClone = o->GetComponent<ObjectPerfect>();
    }
  } else if (!objStateTemplate) {
    engine::WarningOncePerRun("PlayScreen.objStateTemplate",
                              "PlayScreen: no rating template (objStateTemplate is unset), so hits show no rating "
                              "picture; the play screen's panel sets it");
  }
  if (ObjectPerfect* rating = objStateClone.get()) rating->object().SetActive(false);

  // The order matters: GetSongData sets the song and opponent that InitEnemy and ShowPartner read,
  // and InitEnemy decides isUseSkeleton, which GetTimeAnim needs at the end.
  GetSongData();
  InitEnemy();
  ShowPartner(true);
  // The selection names the tutorial all through an endless run: a continue shows the endless song being
  // played, opponent included, again.
  if (!isReload && Context::Current().modePlay == MODE_PLAY::ENDLESS_MODE) {
    // InitEnemy has just applied the tutorial's empty opponent. Without this reset,
    // ChangeEnemyEndless would find the same opponent number as before, return early and leave the
    // stage without an opponent.
    enemyNow = -1;
    ChangeEnemyEndless(endlessSong_);
  }

  if (isReload) {
    SetProgressNow(0);
    score = 0;
    scoreOld = 0;
    move = 0;
    perfectCount = 0;
    // No opponent counts as shown, so the first song of an endless run is sure to set one up.
    enemyNow = -1;
    stats.Reset();
    hasHitError_ = false;
    // Runs after stats.Reset, so the combo is below the threshold and this call just hides its
    // texts and stops their tweens.
    ShowCombo(false, 0);
    if (engine::Text* t = txtAccuracy.get()) t->text = PlayStats::AccuracyText(stats.Accuracy());
    if (engine::Text* t = txtTiming.get()) t->object().SetActive(false);
    endlessSong_ = 0;
    if (engine::Text* t = txtScore.get()) t->text = "0";
    SettleAfterReset();
  }
  if (engine::Object* o = groupHowTo.get()) o->SetActive(false);
  // The card appears only for a fresh game of a player who has neither seen it nor has a play
  // counted, and never on a continue.
  if (const GameData* d = Data(); isReload && d && !d->ShownHowTo && d->PlayCount == 0) ShowHowTo();

  const GameData* data = Data();
  // Hearts are refilled from the saved lives on a continue as well as on a reload, with 6 standing
  // in when there is no save data.
  heart = data ? data->LifeCount : 6;
  if (engine::Text* t = txtHeart.get()) t->text = std::to_string(heart);
  isLose = false;

  const bool endless = Context::Current().modePlay == MODE_PLAY::ENDLESS_MODE;
  SetActive(objProgess.get(), !endless);
  if (engine::Text* t = txtMaxScore.get()) {
    t->object().SetActive(endless);
    if (endless) t->text = HighScoreText(data ? data->EndlessScore : 0);
  }
  GetTimeAnim();
}

void PlayScreen::SettleAfterReset() {
  // OnAddScore and OnAddMove raise these counters when they start a tween, which tells the delayed
  // calls below whether play has moved on. A count-up begun 0.1 s before the reset ends 0.4 s
  // after it, so the check at 0.55 s comes later than its last write.
  countUpsSinceReset_ = 0;
  fillsSinceReset_ = 0;
  // A count-up or fill started before the reset would end on its old value. One started after it ends later
  // than any older one, so only when none has started is the value written again, once all have ended.
  engine::Handle<PlayScreen> self(this);
  tw::DelayedCall(kSettleAfterResetSeconds, [self] {
    if (self && self->countUpsSinceReset_ == 0 && self->txtScore) self->txtScore->text = std::to_string(self->score);
  })
      .SetUpdate(true)
      .SetLink(object());
  tw::DelayedCall(kSettleAfterResetSeconds, [self] {
    if (self && self->fillsSinceReset_ == 0) self->SetProgressNow(float(self->move) / float(std::max(1, self->maxMove)));
  })
      .SetUpdate(false)
      .SetLink(object());
}

void PlayScreen::GetSongData() {
  const ConfigManager* config = ConfigManager::Instance();
  if (!config) {
    currentSong = nullptr;
    currentEnemy = nullptr;
    return;
  }
  // Outside story mode currentWeek keeps its earlier value.
  if (Context::Current().modePlay == MODE_PLAY::STORY_MODE)
    currentWeek = config->GetWeek(Context::Current().selectedWeek);
  currentSong = config->GetSong(Context::Current().selectedSong);
  // The tutorial has no opponent of its own here; the null makes ShowEnemy hide both figures, and
  // OnEnemyHit lets the partner sing instead.
  currentEnemy = currentSong && currentSong->ID != KEZ_Song::Tutorial ? currentSong->EnemyData() : nullptr;
  if (currentSong) ShowBackground(*currentSong);
}

// With no sprite atlas loaded at all, the stage also keeps its picture, but without the warning.
void PlayScreen::ShowBackground(const SongConfig& song) {
  engine::Image* bg = Background.get();
  if (!bg || song.Background.empty()) return;
  if (const engine::Sprite* picture = engine::SpriteAtlas::Get(song.Background)) {
    bg->sprite = picture;
  } else if (engine::SpriteAtlas::Current()) {
    // A stage without its picture keeps the one it shows rather than going blank.
    engine::log::Warning("play screen: song '" + song.Name + "' asks for the background '" + song.Background +
                         "', which the game art lacks; the stage keeps its picture. Add assets/art/" +
                         song.Background + ".png or draw it with the game art.");
  }
}

void PlayScreen::InitEnemy() { ShowEnemy(currentEnemy); }

// Shows the opponent in one of two ways: a character without skeleton data uses the picture with
// frame animation, and one with it uses the skeleton figure. Both are hidden first, so the
// previous opponent never stays beside the new one. isUseSkeleton records the choice for
// OnEnemyHit and GetTimeAnim, and is true when there is no character.
void PlayScreen::ShowEnemy(const CharacterConfig* character) {
  SetActive(imgEnemy ? &imgEnemy->object() : nullptr, false);
  SetActive(skeEnemy ? &skeEnemy->object() : nullptr, false);
  // A return to idle still pending from the last opponent would otherwise cut into the new one's
  // singing.
  if (corAnimIdle) {
    StopRoutine(corAnimIdle);
    corAnimIdle = 0;
  }
  if (!character) {
    isUseSkeleton = true;
    return;
  }
  if (character->SkeletonData.empty()) {
    isUseSkeleton = false;
    engine::Image* picture = imgEnemy.get();
    if (!picture) return;
    picture->object().SetActive(true);
    picture->SetSprite(character->Avatar);
    engine::anim::Animator* frames = animEnemy.get();
    if (!frames || !characterLibrary) return;
    std::shared_ptr<const engine::anim::AnimatorData> data = characterLibrary->Frames(character->AnimData);
    if (!data) return;
    // The same data as before needs no new controller; restarting its default state is enough and
    // leaves the transform alone.
    if (frames->controller() != data.get()) {
      // A new controller takes the transform it finds as its rest: give it the layout's, not a pose of the
      // previous opponent's animation.
      engine::Transform& tr = picture->object().transform;
      // The layout's transform is recorded once, before the first controller is set, and is put
      // back before each later change of controller.
      if (!enemyRest_.recorded) enemyRest_ = {true, tr.localPosition, tr.localEulerAngles, tr.localScale};
      tr.localPosition = enemyRest_.position;
      tr.localEulerAngles = enemyRest_.rotation;
      tr.localScale = enemyRest_.scale;
      // The offsets of the frame animation are in the data's units: the picture takes the data's size.
      if (auto* rect = picture->object().GetComponent<engine::RectTransform>()) rect->SetSize(data->size);
      frames->SetController(data);
    } else {
      frames->Play(data->defaultState.empty() ? std::string_view("Idle") : std::string_view(data->defaultState));
    }
    return;
  }
  isUseSkeleton = true;
  engine::anim::SkeletonAnimation* figure = skeEnemy.get();
  if (!figure) return;
  figure->object().SetActive(true);
  figure->ClearState();
  // The data must be in place before Initialize builds the figure from it, and the idle animation
  // is set only on the rebuilt figure.
  figure->skeletonData = characterLibrary ? characterLibrary->Skeleton(character->SkeletonData) : nullptr;
  figure->Initialize(true);
  figure->SetAnimation(0, "idle", true);
}

void PlayScreen::ShowPartner(bool on) {
  engine::anim::SkeletonAnimation* partner = skePartner.get();
  if (!partner) return;
  partner->object().SetActive(on);
  if (!on) return;
  partner->SetAnimation(0, "idle", true);
  if (!currentSong) return;
  const auto diff = size_t(Context::Current().selectedDiff);
  if (diff < currentSong->Datas.size()) {
    // The idle speeds up with the song but never drops below normal speed: at 1.5 times
    // kPartnerBeatBpm it runs at 1.5, and at half of it still at 1. A difficulty outside the
    // song's data leaves the scale as it was.
    partner->timeScale = std::max(1.0f, currentSong->Datas[diff].SongData.song.bpm / kPartnerBeatBpm);
  }
}

void PlayScreen::GetTimeAnim() {
  if (isUseSkeleton) return;
  const engine::anim::Animator* frames = animEnemy.get();
  if (!frames) return;
  const float length = frames->ClipLength("Up");
  // A negative length leaves timeMin at its earlier value.
  if (length >= 0) timeMin = length;
}

void PlayScreen::ChangeEnemy() {
  GetSongData();
  InitEnemy();
  GetTimeAnim();
}

void PlayScreen::ChangeEnemyEndless(int indexSong) {
  // An endless run goes through the whole catalogue: each song brings its own opponent and stage. The
  // tutorial song that starts the run shows its catalogue opponent too, since in endless mode the opponent's
  // notes are sung by the opponent, never by the partner.
  const ConfigManager* config = ConfigManager::Instance();
  // An index outside the catalogue changes nothing: the song and opponent on show stay.
  if (!config || indexSong < 0 || size_t(indexSong) >= config->Songs.size()) return;
  const SongConfig& song = config->Songs[size_t(indexSong)];
  // Remembered for Init, which shows this song again when an endless run is continued.
  endlessSong_ = indexSong;
  currentSong = &song;
  ShowBackground(song);
  ShowPartner(true);
  // The same opponent in two songs running keeps its animation going; only the stage, the song and
  // the partner's tempo have changed by then.
  if (int32_t(song.Enemy) == enemyNow) return;
  enemyNow = int32_t(song.Enemy);
  currentEnemy = config->GetCharacter(song.Enemy);
  ShowEnemy(currentEnemy);
  GetTimeAnim();
}

// The singing pose loops, so a note longer than the clip does not freeze on its last frame; idle
// is queued behind it with `time` as the delay.
void PlayScreen::Sing(engine::anim::SkeletonAnimation* figure, std::string_view name, float time) {
  if (!figure) return;
  figure->SetAnimation(0, name, true);
  figure->AddAnimation(0, "idle", true, time);
}

void PlayScreen::SetProgressNow(float value) {
  if (engine::Image* bar = imgProgess.get()) bar->SetFillAmount(value);
}

void PlayScreen::OnAddMove(int anim, float time) {
  ++move;
  if (Context::Current().modePlay != MODE_PLAY::ENDLESS_MODE) {
    if (engine::Image* bar = imgProgess.get()) {
      ++fillsSinceReset_;
      // The fill starts from what the bar shows now, so a note that arrives during an earlier fill
      // causes no jump. Move 30 of 120 aims at 0.25, and the max avoids dividing by zero while
      // maxMove is 0.
      Utils::ChangeImageFill(bar, bar->fillAmount, float(move) / float(std::max(1, maxMove)), kFillSeconds, 0);
    }
  }
  Sing(skePlayer.get(), SkeletonSingName(anim), time);
}

void PlayScreen::OnMiss() {
  // A missed note counts as progress too, so the lose screen's percentage includes the note that
  // ended the game.
  ++move;
  if (Context::Current().modePlay != MODE_PLAY::ENDLESS_MODE) SetProgressNow(float(move) / float(std::max(1, maxMove)));
  // Score, rating, combo and accuracy are brought up to date before the heart is taken, so they
  // are final by the time a loss is announced.
  OnAddScore(ObjectMove::kScoreMiss);
  if (engine::anim::SkeletonAnimation* player = skePlayer.get()) {
    player->SetAnimation(0, "sad", false);
    player->AddAnimation(0, "idle", true, 0);
  }
  --heart;
  if (engine::Text* t = txtHeart.get()) t->text = std::to_string(std::max(0, heart));
  // The flag lets only the first miss at zero hearts end the game; later misses still lower heart,
  // but open no second lose screen, and the text stays at 0.
  if (heart <= 0 && !isLose) {
    isLose = true;
    if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnEndPlay.Dispatch(true);
    ScreenLinks::LoseScreen();
    // OnAddScore raises the endless best in memory only; this writes it to the save.
    if (Context::Current().modePlay == MODE_PLAY::ENDLESS_MODE) Database::SaveData();
  }
}

// Every score change passes through here, for judged taps, misses and hold ticks alike. A tap or a
// miss also updates the rating picture and the statistics, while a hold tick gives only the burst,
// the haptic and its points.
void PlayScreen::OnAddScore(int sc) {
  if (engine::anim::SkeletonAnimation* burst = skeEffectScore.get()) {
    burst->SetAnimation(0, "action", false);
    burst->AddAnimation(0, "idle", true, 0);
  }
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnActiveEffectScore.Dispatch();

  int state = -1;
  // The notes score a judged tap by its rating, so the score says which rating it was; a hold tick has none.
  if (sc == ObjectMove::kScorePerfect) {
    ++perfectCount;
    state = 2;
  } else if (sc == ObjectMove::kScoreGood) {
    state = 1;
  } else if (sc == ObjectMove::kScoreMiss) {
    state = 0;
  }
  // A hold tick leaves state at -1, so it neither extends the combo nor counts towards the
  // accuracy.
  if (state >= 0) {
    if (ObjectPerfect* rating = objStateClone.get()) rating->Setup(state);
    ShowStats(state == 2 ? PlayStats::Rating::Perfect : state == 1 ? PlayStats::Rating::Good : PlayStats::Rating::Miss);
  }

  const GameData* data = Data();
  if (data && data->Haptic) {
    const engine::HapticType type =
        sc == ObjectMove::kScoreMiss ? engine::HapticType::Failure : engine::HapticType::LightImpact;
    StartRoutine(Context::IECallback(kHapticDelaySeconds, [type] { BWVibrate::Haptic(type); }));
  }

  // The tutorial keeps its score on misses, and so does endless mode, which plays with the tutorial selected.
  if (sc < 0 && Context::Current().selectedSong == KEZ_Song::Tutorial) return;

  scoreOld = score;
  // The sum saturates instead of overflowing and is then held at 0 from below: a score of 30 with
  // -50 added becomes 0. score takes its new value at once, and only the text counts up to it.
  score = std::max(0, engine::AddSaturated(score, sc));
  if (engine::Text* t = txtScore.get()) {
    ++countUpsSinceReset_;
    Utils::ChangeText(t, scoreOld, score, kCountSeconds, 0);
  }

  if (Context::Current().modePlay == MODE_PLAY::ENDLESS_MODE) {
    GameManager* manager = GameManager::Instance();
    // The best follows the score during play, so its text rises along with a record run.
    if (manager && manager->Data && score > manager->Data->EndlessScore) {
      manager->Data->EndlessScore = score;
      if (engine::Text* t = txtMaxScore.get()) t->text = HighScoreText(score);
    }
  }
}

bool PlayScreen::PlaysByTouch() {
  const std::string_view platform = SDL_GetPlatform();
  if (platform == "Android" || platform == "iOS") return true;
  // A browser on a phone has a touch screen and usually no keyboard.
  return platform == "Emscripten" && SDL_GetNumTouchDevices() > 0;
}

std::string PlayScreen::HowToText(bool touch, const std::vector<std::string>& laneKeyNames) {
  if (touch) {
    return "Tap each lane's button as its arrow lands on it.\nKeep your finger down through a long note.";
  }
  std::string first, second;
  // The names come in pairs, two keys for each lane, and are split into two rows: A, Left, S, Down
  // gives "A S" and "Left Down". An odd name at the end is dropped.
  for (size_t i = 0; i + 1 < laneKeyNames.size(); i += 2) {
    first += (first.empty() ? "" : " ") + laneKeyNames[i];
    second += (second.empty() ? "" : " ") + laneKeyNames[i + 1];
  }
  return "Press " + first + " (or " + second + ") as each arrow lands on its button.\nHold the key through a long "
         "note. Escape pauses.";
}

void PlayScreen::ShowHowTo() {
  engine::Object* card = groupHowTo.get();
  if (!card) return;
  std::vector<std::string> names;
  if (const engine::Input* input = engine::Input::Current()) {
    for (const auto& lane : input->laneMap().keys) {
      for (SDL_Keycode key : lane) names.push_back(engine::LaneKeyMap::KeyLabel(key));
    }
  } else {
    // Without an input object, the names come from a default key map.
    names = engine::LaneKeyMap{}.KeyNames();
  }
  if (engine::Text* t = txtHowTo.get()) t->text = HowToText(PlaysByTouch(), names);
  card->SetActive(true);
  if (GameData* data = Data()) {
    // Marked and saved as soon as the card is up, so quitting during the first game does not bring
    // it back.
    data->ShownHowTo = true;
    Database::SaveData();
  }
  StartRoutine(HideHowTo());
}

engine::Routine PlayScreen::HideHowTo() {
  while (!Context::Current().isPlaying) co_await engine::NextFrame();
  // This time starts only once play has begun, so a countdown of any length does not use it up.
  co_await engine::WaitSeconds(kHowToPlayingSeconds);
  if (engine::Object* card = groupHowTo.get()) card->SetActive(false);
}

// Only stores the error; ShowStats reads it for the next judged note and then drops it, so a note
// without an error of its own cannot show an old one.
void PlayScreen::OnHitTiming(float errorMs) {
  hasHitError_ = true;
  hitErrorMs_ = errorMs;
}

const char* PlayScreen::TimingWord(float errorMs) { return errorMs < 0 ? "EARLY" : "LATE"; }

float PlayScreen::Progress() const {
  return std::clamp(float(move) / float(std::max(1, maxMove)), 0.0f, 1.0f);
}

void PlayScreen::ShowStats(PlayStats::Rating rating) {
  // Read before Add, because a miss ends the run and ShowCombo needs the length it had.
  const int32_t before = stats.combo();
  stats.Add(rating);
  const bool hit = rating != PlayStats::Rating::Miss;
  const GameData* data = Data();
  if (hit && hasHitError_) {
    stats.AddTimingError(hitErrorMs_);
    // A press on the very sample of its note (autoplay) is neither.
    const bool timed = std::fabs(hitErrorMs_) >= kTimingMarkerMinMs;
    // A good hit shows its EARLY or LATE word whenever the error is large enough; a perfect one
    // does so only if the player's setting asks for it.
    if (timed && (rating == PlayStats::Rating::Good || (data && data->EarlyLatePerfect))) ShowTiming(hitErrorMs_);
  }
  if (hit && data && data->HitSound) AudioAssistant::HitSound(AudioAssistant::PressOutputFrame());
  hasHitError_ = false;
  ShowCombo(!hit, before);
  if (engine::Text* t = txtAccuracy.get()) t->text = PlayStats::AccuracyText(stats.Accuracy());
}

// Draws the combo in one of two ways: a broken run of at least kComboShownFrom fades out with its
// final number, and otherwise the current run is shown with a punch, or hidden while it is too
// short.
void PlayScreen::ShowCombo(bool broke, int32_t lost) {
  engine::Text* number = txtCombo.get();
  engine::Text* caption = txtComboCaption.get();
  if (!number) return;
  engine::Object& o = number->object();
  // A break or punch still running would go on writing scale and alpha, so both tweens are stopped
  // and their values restored before anything new is drawn.
  tw::Kill(&o.transform, false);
  tw::Kill(number, false);
  o.transform.localScale = engine::Vec3::One();
  number->color.a = 1;
  if (broke && lost >= kComboShownFrom) {
    // The run that was lost drops away in the miss colour.
    number->text = std::to_string(lost);
    number->color = art::palette::kPink;
    if (caption) caption->object().SetActive(false);
    o.SetActive(true);
    // The tween callbacks hold a handle, not the pointer, and check it, since the text may be
    // destroyed before they run.
    engine::Handle<engine::Text> h(number);
    tw::To([h] { return h ? h->color.a : 0.0f; }, [h](float a) { if (h) h->color.a = a; }, 0, kComboBreakSeconds)
        .SetTarget(number)
        .SetLink(o)
        .OnComplete([h] {
          if (h) h->object().SetActive(false);
        });
    tw::ScaleTo(o, {1.35f, 0.6f, 1}, kComboBreakSeconds).SetLink(o);
    return;
  }
  const int32_t combo = stats.combo();
  const bool shown = combo >= kComboShownFrom;
  o.SetActive(shown);
  if (caption) caption->object().SetActive(shown);
  if (!shown) return;
  number->text = std::to_string(combo);
  number->color = art::palette::kGold;
  tw::PunchScale(o, {kComboPunch, kComboPunch, 0}, kComboPunchSeconds, 1, 0.5f).SetLink(o).OnComplete([h = engine::Handle<engine::Object>(&o)] {
    if (h) h->transform.localScale = engine::Vec3::One();
  });
}

void PlayScreen::ShowTiming(float errorMs) {
  engine::Text* t = txtTiming.get();
  if (!t) return;
  engine::Object& o = t->object();
  // An earlier word's fade would go on dimming the new one. Setting the whole colour below also
  // replaces the alpha which that fade had lowered.
  tw::Kill(t, false);
  t->text = TimingWord(errorMs);
  t->color = errorMs < 0 ? art::palette::kCyan : art::palette::kOrange;
  o.SetActive(true);
  engine::Handle<engine::Text> h(t);
  tw::To([h] { return h ? h->color.a : 0.0f; }, [h](float a) { if (h) h->color.a = a; }, 0, 0.15f)
      .SetDelay(kTimingShowSeconds)
      .SetTarget(t)
      .SetLink(o)
      .OnComplete([h] {
        if (h) h->object().SetActive(false);
      });
}

// Picks who sings an opponent's note and from which set of names: the partner in the real
// tutorial, otherwise the skeleton figure or the frame animation, as ShowEnemy decided.
void PlayScreen::OnEnemyHit(int anim, float time) {
  const bool tutorial = Context::Current().selectedSong == KEZ_Song::Tutorial;
  const bool endless = Context::Current().modePlay == MODE_PLAY::ENDLESS_MODE;
  // Endless mode plays with the tutorial selected but shows real opponents, pictures ones included.
  const bool frameNames = !isUseSkeleton && (!tutorial || endless);
  const std::string_view name = frameNames ? FrameSingName(anim) : SkeletonSingName(anim);

  if (tutorial && !endless) {
    Sing(skePartner.get(), name, time);
  } else if (isUseSkeleton) {
    Sing(skeEnemy.get(), name, time);
  } else if (engine::anim::Animator* frames = animEnemy.get()) {
    frames->Play(name);
    // The frame animation gets its return to idle from a routine, and the one from the previous
    // note must stop first or it would cut this note short.
    if (corAnimIdle) StopRoutine(corAnimIdle);
    // A short note still plays for at least timeMin: with timeMin 0.4 and a note of 0.1 s, idle
    // returns after 0.4 s.
    corAnimIdle = StartRoutine(AnimIdle(std::max(timeMin, time)));
  }
  if (currentSong && currentSong->EnemyShakeCamera) Shake();
}

engine::Routine PlayScreen::AnimIdle(float waitSeconds) {
  co_await engine::WaitSeconds(waitSeconds);
  // Cleared first, so that later code does not try to stop a routine that has already run out.
  corAnimIdle = 0;
  if (engine::anim::Animator* frames = animEnemy.get()) frames->Play("Idle");
}

void PlayScreen::Shake() {
  engine::Image* bg = Background.get();
  if (!bg) return;
  engine::Object& o = bg->object();
  // Shakes can follow each other faster than they end; starting each from scale one keeps the
  // background from growing or shrinking bit by bit.
  tw::Kill(&o.transform, false);
  o.transform.localScale = engine::Vec3::One();
  engine::Handle<engine::Object> target(&o);
  tw::PunchScale(o, {kShakeStrength, kShakeStrength, kShakeStrength}, kShakeSeconds, 0, 0.01f).OnComplete([target] {
    if (target) target->transform.localScale = engine::Vec3::One();
  });
}

void PlayScreen::OnWin() {
  // A song that ends after the last heart is gone must not open the win screen over the lose
  // screen.
  if (isLose) return;
  ScreenLinks::WinScreen(score, PerfectFraction());
}

// Measured against all moves of the song, not just those judged so far: 45 perfects out of 60 give
// 0.75.
float PlayScreen::PerfectFraction() const { return float(perfectCount) / float(std::max(1, maxMove)); }

void PlayScreen::ButtonPause() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  // The chart clock and the music stop together.
  GameplayController::PauseGameTiming();
  PopupPause::Show();
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnActiveTarget.Dispatch(false);
}

std::string_view PlayScreen::SkeletonSingName(int anim) {
  // An index outside 0 to 3 falls back to the first name, so -1 or 4 still gives a valid
  // animation.
  return kSkeletonSing[size_t(anim >= 0 && anim < 4 ? anim : 0)];
}

std::string_view PlayScreen::FrameSingName(int anim) { return kFrameSing[size_t(anim >= 0 && anim < 4 ? anim : 0)]; }
