#pragma once
// FreePlayItem: one row of the free-play list. A locked song shows its price with an unlock and a trial
// button; an unlocked one shows its best score and grade at the row's difficulty and a play button. The
// difficulty belongs to the row view: it goes back to EASY whenever the view is filled for a row.

#include <string>
#include <vector>

#include "core/GameConst.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

struct SongConfig;

class FreePlayItem : public engine::Component {
 public:
  engine::Handle<engine::Image> imgEnemy;
  engine::Handle<engine::Text> txtName;
  engine::Handle<engine::Object> groupLock;
  engine::Handle<engine::Button> btnBuy;
  engine::Handle<engine::Text> txtBuyState;
  engine::Handle<engine::Text> txtBuyCost;
  engine::Handle<engine::Button> btnTry;
  engine::Handle<engine::Object> groupUnlock;
  engine::Handle<engine::Text> txtScore;
  engine::Handle<engine::Button> btnPlay;
  engine::Handle<engine::Text> txtDiff;
  engine::Handle<engine::Button> btnDiffLeft;
  engine::Handle<engine::Button> btnDiffRight;
  engine::Handle<engine::Image> imgPerfect;
  // Picture names by saved grade value.
  std::vector<std::string> sprPerfect;
  // Largest size of the opponent's picture in the row; a bigger avatar is scaled down to fit, keeping its shape.
  float enemyBoxSize = 220;

  Difficult diff = Difficult::EASY;
  int32_t orderNum = 0;
  const ::SongConfig* SongConfig = nullptr;

  // Fills the row for `song` at the row's current difficulty.
  void Init(const ::SongConfig& song);
  void DisplayScore();
  void OnClickLeft();
  void OnClickRight();
  // Whether the unlock button would take the song now (the gold covers the price).
  [[nodiscard]] bool CanBuy() const;
};
