#pragma once
// FreePlayScreen: every song of the catalogue in a recycling list, in catalogue order or in hot order (top
// hits). Locked songs are unlocked here for gold, or tried once; unlocked ones are played at the row's
// difficulty.
//
// The list is built on the first visit of a run and when the order changes; otherwise a visit keeps the rows,
// their difficulties and the scroll position, and fills each visible row again with the current record and
// gold. A row filled before another unlock lowered the gold refuses its unlock tap when the gold
// no longer covers the price ("Not enough Gold!"), and refreshes itself to "OUT OF COIN".

#include <vector>

#include "engine/canvas/ScrollList.h"
#include "engine/object/Handle.h"
#include "engine/object/Prefab.h"
#include "ui/UIPanel.h"

namespace engine {
class Text;
}

struct SongConfig;
class FreePlayItem;

class FreePlayScreen : public UIPanel, public engine::ScrollListDataSource {
 public:
  static constexpr float kRowSize = 400;

  engine::Handle<engine::Text> txtGold;
  // "Free Play" or "Top Hits", by the order shown.
  engine::Handle<engine::Text> txtTitle;
  engine::Handle<engine::ScrollList> itemScrollView;
  // The row template; not owned (a template lives as long as the game).
  const engine::Prefab* item = nullptr;
  bool isHot = false;
  std::vector<const SongConfig*> listHot;

  static FreePlayScreen* Show(bool isHot);

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::FreePlayScreen; }
  void OnAppear(bool reload);
  void Init(bool isReload);
  void ButtonBack();

  // The row actions; `lvl` is the row's song value.
  void OnClickPlay(int lvl, FreePlayItem* item);
  void OnClickBuy(int lvl, FreePlayItem* item);
  void OnClickTry(int lvl);

  // The list's data source.
  [[nodiscard]] int GetNumberOfRows(engine::ScrollList& list) override;
  [[nodiscard]] float GetRowSize(engine::ScrollList& list, int row) override;
  engine::Object* GetRowView(engine::ScrollList& list, int row) override;

  // The song row `row` shows in the current order, or nullptr.
  [[nodiscard]] const SongConfig* SongOfRow(int row) const;

 private:
  void StartSong(int lvl, Difficult diff);
  // Each row in view shows the saved record and gold of now, at the row's own difficulty.
  void RefreshVisibleRows();
};
