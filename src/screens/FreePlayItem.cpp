/*
 * Fills one row of the song list from a song's configuration and the player's saved data. Init
 * decides between the locked and the unlocked look; the unlocked one goes on to DisplayScore,
 * which the two difficulty arrows also call after changing diff. The song's ID serves as the index
 * into the saved lists of unlocks, scores and grades. Rows are filled repeatedly, so Init replaces
 * what an earlier fill left behind.
 */
#include "screens/FreePlayItem.h"

#include <algorithm>
#include <string>

#include "audio/AudioAssistant.h"
#include "content/Catalogue.h"
#include "core/GameManager.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/object/Object.h"

namespace {

// Null when there is no game manager or it holds no data; the callers treat that as locked, not
// affordable or a score of 0.
GameData* Data() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Data.get() : nullptr;
}

// An index outside the list reads as 0, so a saved list shorter than the catalogue counts as not
// played.
int32_t At(const std::vector<int32_t>& list, int32_t index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : 0;
}

// Puts the score in place of the first "{0}"; a text without that mark is returned unchanged.
std::string ScoreText(int32_t score) {
  std::string text(GameConst::Score);
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(score));
  return text;
}

}  // namespace

void FreePlayItem::Init(const ::SongConfig& song) {
  // Only the address is kept, so the song must outlive the row's use of it. CanBuy and later
  // refills read it.
  SongConfig = &song;
  orderNum = int32_t(song.ID);

  if (engine::Image* enemy = imgEnemy.get()) {
    const CharacterConfig* character = song.EnemyData();
    if (character && !character->Avatar.empty()) enemy->SetSprite(character->Avatar);
    // Back to the picture's own size before measuring, or a reused row would start from the size
    // fitted to its previous avatar.
    enemy->SetNativeSize();
    // The row is a fixed height: an avatar larger than its box is shown smaller, keeping its shape.
    if (engine::RectTransform* rect = enemy->rectTransform()) {
      const engine::Vec2 size = rect->size();
      const float longest = std::max(size.x, size.y);
      // A 440 by 330 avatar in a box of 220 is scaled by 0.5 to 220 by 165. Smaller ones are not
      // enlarged.
      if (longest > enemyBoxSize && longest > 0) rect->SetSize(size * (enemyBoxSize / longest));
    }
  }
  if (engine::Text* name = txtName.get()) name->text = song.Name;

  GameData* data = Data();
  // Missing data or a song beyond the end of the saved list counts as locked.
  const bool locked =
      !data || size_t(orderNum) >= data->ListUnlockSong.size() || !data->ListUnlockSong[size_t(orderNum)];
  if (engine::Object* o = groupLock.get()) o->SetActive(locked);
  if (engine::Object* o = groupUnlock.get()) o->SetActive(!locked);

  // Init runs many times on the same row; without this the listeners would pile up and one click
  // would move several steps.
  if (engine::Button* left = btnDiffLeft.get()) left->onClick.RemoveAllListeners();
  if (engine::Button* right = btnDiffRight.get()) right->onClick.RemoveAllListeners();

  if (locked) {
    const bool affordable = CanBuy();
    if (engine::Text* state = txtBuyState.get()) state->text = affordable ? "UNLOCK" : "OUT OF COIN";
    if (engine::Button* buy = btnBuy.get()) buy->interactable = affordable;
    if (engine::Text* cost = txtBuyCost.get()) cost->text = std::to_string(song.Price);
  } else {
    DisplayScore();
    if (engine::Text* text = txtDiff.get()) text->text = std::string(ToString(diff));
    if (engine::Button* left = btnDiffLeft.get()) left->onClick.AddListener(this, &FreePlayItem::OnClickLeft);
    if (engine::Button* right = btnDiffRight.get()) right->onClick.AddListener(this, &FreePlayItem::OnClickRight);
  }
  object().SetActive(true);
}

bool FreePlayItem::CanBuy() const {
  const GameData* data = Data();
  return data && SongConfig && data->Gold >= SongConfig->Price;
}

void FreePlayItem::DisplayScore() {
  int32_t score = 0, grade = 0;
  if (GameData* data = Data()) {
    score = At(data->ScoreList(MODE_PLAY::FREE_PLAY, diff), orderNum);
    grade = At(data->PerfectList(MODE_PLAY::FREE_PLAY, diff), orderNum);
  }
  if (engine::Text* text = txtScore.get()) text->text = ScoreText(score);
  if (engine::Image* perfect = imgPerfect.get()) {
    const std::string picture =
        grade >= 0 && size_t(grade) < sprPerfect.size() ? sprPerfect[size_t(grade)] : std::string();
    if (picture.empty()) {
      perfect->sprite = nullptr;
    } else {
      perfect->SetSprite(picture);
    }
    // The grade is shown only with a score other than 0, and only if a picture was found for it.
    perfect->SetEnabled(score != 0 && perfect->sprite != nullptr);
  }
}

void FreePlayItem::OnClickLeft() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  // Goes round from EASY to HARD; the steps between rely on the difficulties having consecutive
  // values.
  diff = diff == Difficult::EASY ? Difficult::HARD : Difficult(int32_t(diff) - 1);
  if (engine::Text* text = txtDiff.get()) text->text = std::string(ToString(diff));
  DisplayScore();
}

void FreePlayItem::OnClickRight() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  diff = diff == Difficult::HARD ? Difficult::EASY : Difficult(int32_t(diff) + 1);
  if (engine::Text* text = txtDiff.get()) text->text = std::string(ToString(diff));
  DisplayScore();
}
