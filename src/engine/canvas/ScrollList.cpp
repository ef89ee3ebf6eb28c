/*
 * Keeps views only for the rows that meet the viewport and parks the others in a pool for reuse.
 * ReloadData asks the data source for the row heights and stores their running offsets; after
 * that, each change of scroll position ends in Refresh, which moves the content, recycles rows
 * that left and requests rows that came in. Drags measure a velocity that Update spends as
 * coasting. Count and heights are read only in ReloadData, so it has to be called again when the
 * source's rows change.
 */
#include "engine/canvas/ScrollList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/canvas/RectMask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"

namespace engine {

void ScrollList::Awake() { EnsureContent(); }

void ScrollList::EnsureContent() {
  if (content_) return;
  if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
  if (!GetComponent<RectMask>()) object().AddComponent<RectMask>();
  Object* c = object().AddChild("Content");
  auto* rt = c->AddComponent<RectTransform>();
  // Pinned to the viewport's top edge with the pivot on top, so the content grows downward and a
  // positive local y lifts it.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  content_ = c;
}

float ScrollList::viewportHeight() const {
  auto* rt = GetComponent<RectTransform>();
  return rt ? rt->height() : 0;
}

float ScrollList::maxScroll() const { return std::max(0.0f, contentHeight() - viewportHeight()); }

void ScrollList::SetScrollPosition(float position) {
  scroll_ = std::clamp(position, 0.0f, maxScroll());
  Refresh();
}

void ScrollList::ScrollToTop() {
  velocity_ = 0;
  SetScrollPosition(0);
}

void ScrollList::ReloadData() {
  EnsureContent();  // a list built and filled in one go may not have woken yet
  for (LiveRow& l : live_) Recycle(l);
  live_.clear();
  sizes_.clear();
  // The leading 0 gives n + 1 entries: heights 50 and 30 make 0, 50, 80.
  offsets_.assign(1, 0.0f);
  int n = dataSource ? std::max(0, dataSource->GetNumberOfRows(*this)) : 0;
  sizes_.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    sizes_.push_back(std::max(0.0f, dataSource->GetRowSize(*this, i)));
    offsets_.push_back(offsets_.back() + sizes_.back());
  }
  if (auto* rt = content_ ? content_->GetComponent<RectTransform>() : nullptr) rt->sizeDelta.y = contentHeight();
  // The new content may be shorter than the old position.
  scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
  Refresh();
}

Object* ScrollList::DequeueRow(const Prefab& prefab) {
  EnsureContent();
  // Refresh stores this in the LiveRow so that the view can be matched when it returns to the
  // pool. Matching is by address, so reuse needs the same Prefab object each time.
  dequeuedPrefab_ = &prefab;
  for (auto it = pool_.begin(); it != pool_.end(); ++it) {
    if (it->prefab != &prefab) continue;
    Object* view = it->view.get();
    pool_.erase(it);
    if (!view) return DequeueRow(prefab);  // destroyed while parked: try the next one
    view->SetActive(true);
    return view;
  }
  return Instantiate(prefab, content_.get());
}

Object* ScrollList::ViewOfRow(int row) const {
  for (const LiveRow& l : live_) {
    if (l.row == row) return l.view.get();
  }
  return nullptr;
}

std::vector<int> ScrollList::VisibleRows() const {
  std::vector<int> rows;
  for (const LiveRow& l : live_) rows.push_back(l.row);
  std::sort(rows.begin(), rows.end());
  return rows;
}

void ScrollList::Recycle(LiveRow& live) {
  if (Object* v = live.view.get()) {
    v->SetActive(false);
    pool_.push_back({live.view, live.prefab});
  }
}

void ScrollList::Refresh() {
  if (Object* c = content_.get()) c->transform.localPosition.y = scroll_;
  // Before the first ReloadData there are no row offsets to search (not even the leading 0).
  if (!dataSource || offsets_.empty()) return;
  const float top = scroll_, bottom = scroll_ + viewportHeight();
  const int n = rowCount();
  // Rows whose span meets [top, bottom): the first one ending below the top to the last one starting above the bottom.
  int first = int(std::upper_bound(offsets_.begin() + 1, offsets_.end(), top) - (offsets_.begin() + 1));
  // With four rows of 50, a viewport of 100 and scroll_ 60, the span is 60 to 160: first is 1,
  // last is 3. With no rows, first is 0 and last is -1, so nothing is requested.
  int last = int(std::lower_bound(offsets_.begin(), offsets_.begin() + n, bottom) - offsets_.begin()) - 1;
  // Rows that left are recycled before new ones are requested, so DequeueRow can hand out their
  // views in the same pass.
  for (size_t i = 0; i < live_.size();) {
    if (live_[i].row < first || live_[i].row > last || !live_[i].view) {
      Recycle(live_[i]);
      live_.erase(live_.begin() + long(i));
    } else {
      ++i;
    }
  }
  for (int row = first; row <= last && row < n; ++row) {
    if (ViewOfRow(row)) continue;
    // Cleared so that a view the source did not dequeue isn't recorded under the previous row's
    // prefab.
    dequeuedPrefab_ = nullptr;
    Object* view = dataSource->GetRowView(*this, row);
    // A gap is not added to live_, so the source is asked for this row again at the next Refresh.
    if (!view) continue;
    if (view->parent() != content_.get()) view->SetParent(content_.get());
    view->SetActive(true);
    view->name = "Row" + std::to_string(row);
    auto* rt = view->GetComponent<RectTransform>();
    if (!rt) rt = view->AddComponent<RectTransform>();
    // Set on each request, because a recycled view still has the size and place of its former row.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, sizes_[size_t(row)]};
    view->transform.localPosition = {0, -offsets_[size_t(row)], 0};
    live_.push_back({row, view, dequeuedPrefab_});
  }
}

void ScrollList::OnBeginDrag(const PointerEvent&) {
  dragging_ = true;
  velocity_ = 0;
  lastDragTime_ = Time::Current().unscaledTime;
}

void ScrollList::OnDrag(const PointerEvent& e) {
  // Dragging up (positive y in canvas space) moves further down the list.
  float before = scroll_;
  SetScrollPosition(scroll_ + e.delta.y);
  double dt = Time::Current().unscaledTime - lastDragTime_;
  // Measured after clamping, so pulling against either end counts as no movement.
  float moved = scroll_ - before;
  if (dt > 1e-6) {
    // Averaging smooths uneven drag events: 400 followed by a measured 800 gives 600.
    velocity_ = Lerp(velocity_, float(moved / dt), 0.5f);
  } else {
    velocity_ = 0;
  }
  lastDragTime_ = Time::Current().unscaledTime;
}

void ScrollList::OnEndDrag(const PointerEvent&) {
  dragging_ = false;
  if (!inertia) velocity_ = 0;
}

void ScrollList::OnScroll(const PointerEvent& e) {
  velocity_ = 0;
  SetScrollPosition(scroll_ - e.scrollDelta.y * wheelStep);
}

void ScrollList::Update() {
  if (dragging_ || velocity_ == 0) return;
  // Coast on real time, so the list still moves while the game is paused.
  float dt = Time::Current().unscaledDeltaTime;
  float before = scroll_;
  SetScrollPosition(scroll_ + velocity_ * dt);
  // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 is 135 after
  // one second, however many frames that took.
  velocity_ *= std::pow(decelerationRate, dt);
  // An unchanged position also means the list has reached an end.
  if (std::fabs(velocity_) < 1 || scroll_ == before) velocity_ = 0;
}

}  // namespace engine
