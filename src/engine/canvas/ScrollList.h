#pragma once
// ScrollList: a vertical list that shows rows from a data source and keeps only the visible ones alive.
//
// The list asks its source for the row count, each row's height and the view of a row as it scrolls into
// sight; a row that leaves the view goes back to the pool, and when it comes back the source is asked to
// fill a view again. Views are named `Row` + the index they show. The list clips its rows to its own
// rectangle; drag and the mouse wheel scroll it, with inertia after a drag.

#include <memory>
#include <vector>

#include "engine/canvas/PointerEvents.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Prefab.h"

namespace engine {

class ScrollList;
class RectTransform;

class ScrollListDataSource {
 public:
  virtual ~ScrollListDataSource() = default;
  [[nodiscard]] virtual int GetNumberOfRows(ScrollList& list) = 0;
  // The row's height in canvas units along the scroll direction.
  [[nodiscard]] virtual float GetRowSize(ScrollList& list, int row) = 0;
  // A view for `row`, usually list.DequeueRow(template) filled for that row. nullptr leaves a gap.
  virtual Object* GetRowView(ScrollList& list, int row) = 0;
};

class ScrollList : public Component, public DragHandler, public ScrollHandler, public PointerDownHandler {
 public:
  ScrollListDataSource* dataSource = nullptr;
  // Canvas units per wheel line.
  float wheelStep = 120;
  // Fraction of velocity kept after one second of coasting.
  float decelerationRate = 0.135f;
  bool inertia = true;

  // Forgets every row (views back to the pool), asks the source for the count and sizes again, and fills
  // the rows now in view. The scroll position is kept, clamped to the new length.
  void ReloadData();
  void ScrollToTop();
  // Distance scrolled from the top, canvas units (0 … maxScroll()).
  [[nodiscard]] float scrollPosition() const { return scroll_; }
  void SetScrollPosition(float position);
  [[nodiscard]] float maxScroll() const;
  [[nodiscard]] float contentHeight() const { return offsets_.empty() ? 0 : offsets_.back(); }
  [[nodiscard]] int rowCount() const { return int(sizes_.size()); }

  // A recycled view made from `prefab` (active, under the content), or a new one.
  Object* DequeueRow(const Prefab& prefab);
  // The live view of `row`, or nullptr when that row is not in view.
  [[nodiscard]] Object* ViewOfRow(int row) const;
  // Rows currently alive, in index order.
  [[nodiscard]] std::vector<int> VisibleRows() const;
  [[nodiscard]] Object* content() const { return content_.get(); }

  void OnPointerDown(const PointerEvent&) override { velocity_ = 0; }
  void OnPointerUp(const PointerEvent&) override {}
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnScroll(const PointerEvent& e) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct LiveRow {
    int row;
    Handle<Object> view;
    const Prefab* prefab;
  };
  struct PooledView {
    Handle<Object> view;
    const Prefab* prefab;
  };
  void EnsureContent();
  void Refresh();
  void Recycle(LiveRow& live);
  [[nodiscard]] float viewportHeight() const;

  Handle<Object> content_;
  std::vector<float> sizes_;
  std::vector<float> offsets_;  // offsets_[i] = top of row i; offsets_[n] = content height
  std::vector<LiveRow> live_;
  std::vector<PooledView> pool_;
  const Prefab* dequeuedPrefab_ = nullptr;
  float scroll_ = 0;
  float velocity_ = 0;  // canvas units per second, positive scrolls down the list
  bool dragging_ = false;
  double lastDragTime_ = 0;
};

}  // namespace engine
