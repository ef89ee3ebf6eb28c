/*
 * Turns input events into calls on interface components. A pointer down hit-tests the canvases and
 * stores a press target and a drag target in that pointer's state; later moves and the lift go to
 * those two, wherever the pointer is by then. A drag that reaches its threshold takes the pointer
 * from a different pressed component, which then gets no click. Lane keys skip hit testing and
 * press their registered buttons directly, and while a lane button is showing, navigation and
 * submit do nothing. Pointer positions are converted on arrival, so handlers get them in canvas
 * space.
 */
#include "engine/canvas/EventSystem.h"

#include <algorithm>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSpace.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// The newest system is the current one; each remembers the one it replaced and puts it back when
// destroyed.
EventSystem* gCurrent = nullptr;

// The element a press on `hit` goes to: the nearest component taking pointer downs or clicks.
Component* PressHandlerOf(Object* hit) {
  for (Object* o = hit; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->isDestroyed() || !c->enabled()) continue;
      // Click-only components count as well, so they can own a press and be compared with the lift
      // in PointerUp.
      if (dynamic_cast<PointerDownHandler*>(c.get()) || dynamic_cast<PointerClickHandler*>(c.get())) return c.get();
    }
  }
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Input* input) : input_(input) {
  previous_ = gCurrent;
  gCurrent = this;
  pointers_.reserve(10);
  scratchHits_.reserve(32);
  if (input_) {
    // `this` is the listener key here and below; the destructor removes by the same key, because
    // the lambdas must not outlive the object they call.
    input_->onPointer.AddListener(this, std::function<void(const InputEvent&)>([this](const InputEvent& e) {
      switch (e.type) {
        case InputEvent::Type::PointerDown: PointerDown(e.pointerId, e.position); break;
        case InputEvent::Type::PointerMove: PointerMove(e.pointerId, e.position); break;
        case InputEvent::Type::PointerUp: PointerUp(e.pointerId, e.position); break;
        case InputEvent::Type::Wheel: Scroll(e.position, e.wheel); break;
        default: break;
      }
    }));
    input_->onLaneDown.AddListener(this, std::function<void(int, int64_t)>([this](int lane, int64_t id) { LaneDown(lane, id); }));
    input_->onLaneUp.AddListener(this, std::function<void(int, int64_t)>([this](int lane, int64_t id) { LaneUp(lane, id); }));
    input_->onNavigate.AddListener(this, std::function<void(int)>([this](int step) { Navigate(step); }));
    input_->onSubmit.AddListener(this, std::function<void()>([this] { Submit(); }));
  }
}

EventSystem::~EventSystem() {
  if (input_) {
    input_->onPointer.RemoveListener(this);
    input_->onLaneDown.RemoveListener(this);
    input_->onLaneUp.RemoveListener(this);
    input_->onNavigate.RemoveListener(this);
    input_->onSubmit.RemoveListener(this);
  }
  if (gCurrent == this) gCurrent = previous_;
}

EventSystem* EventSystem::Current() { return gCurrent; }

// ---- hit testing ----

void EventSystem::RaycastAll(Vec2 p, std::vector<Graphic*>& hits) const {
  // Collects in draw order, canvases bottom first and later children after earlier ones, then
  // reverses so that the top-most graphic leads.
  hits.clear();
  for (Canvas* canvas : Canvas::SortedCanvases()) {
    canvas->Walk([&](Object& o, const Canvas::NodeState& s) {
      if (!s.blocksRaycasts) return;
      // The clip is a box in canvas space, so it is tested with the point as given, before the
      // point is taken into the object's own space.
      if (s.clipped && !s.clip.Contains(p)) return;
      auto* rt = o.GetComponent<RectTransform>();
      if (!rt) return;
      for (const auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->enabled() || g->isDestroyed()) continue;
        Affine2D m = s.toCanvas;
        // A matrix that flattens the object, such as a scale of 0 on one axis, has no inverse, and
        // nothing of the object is left to hit.
        if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) continue;
        // Moving the point into the object's space, and not the rectangle out of it, keeps the
        // test exact for rotated and scaled elements.
        if (rt->rect().Contains(m.Inverse().Apply(p))) {
          hits.push_back(g);
          // One hit per object is enough, even if it carries several graphics.
          break;
        }
      }
    });
  }
  std::reverse(hits.begin(), hits.end());  // drawn last = on top = first
}

Graphic* EventSystem::RaycastTop(Vec2 p) const {
  RaycastAll(p, scratchHits_);
  return scratchHits_.empty() ? nullptr : scratchHits_.front();
}

bool EventSystem::IsPointerOverUI(int64_t pointerId) const {
  const PointerState* s = FindState(pointerId);
  Vec2 screen = s ? s->position : Vec2{};
  if (!s) {
    if (pointerId != kMousePointer || !input_) return false;
    screen = input_->mousePosition();
  }
  return RaycastTop(canvas_space::ScreenToCanvas(screen)) != nullptr;
}

bool EventSystem::IsPointerOverUI() const {
  if (IsPointerOverUI(kMousePointer)) return true;
  for (const PointerState& s : pointers_) {
    if (s.down && s.id != kMousePointer && IsPointerOverUI(s.id)) return true;
  }
  return false;
}

// ---- pointers ----

EventSystem::PointerState& EventSystem::State(int64_t id) {
  for (PointerState& s : pointers_) {
    if (s.id == id) return s;
  }
  // A new entry can move the vector's storage, so references from earlier State calls may not
  // survive this.
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

const EventSystem::PointerState* EventSystem::FindState(int64_t id) const {
  for (const PointerState& s : pointers_) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

PointerEvent EventSystem::MakeEvent(const PointerState& s, Vec2 delta) const {
  PointerEvent e;
  e.pointerId = s.id;
  e.position = s.position;
  e.pressPosition = s.pressPosition;
  e.delta = delta;
  return e;
}

void EventSystem::PointerDown(int64_t id, Vec2 screen) {
  PointerState& s = State(id);
  if (s.down) PointerUp(id, screen);  // a lost lift: let the old press go first
  // Looked up again because PointerUp erases a finger's entry, which leaves `s` dangling; State
  // then makes a fresh one.
  PointerState& st = State(id);
  st.down = true;
  st.dragging = false;
  st.position = st.pressPosition = canvas_space::ScreenToCanvas(screen);
  st.press.Reset();
  st.drag.Reset();
  Graphic* top = RaycastTop(st.position);
  // The pointer stays down with both targets empty, so a finger that lands on nothing and slides
  // onto a button does not press it.
  if (!top) return;
  Object* hit = &top->object();
  Component* press = PressHandlerOf(hit);
  // Press and drag targets are found separately and may be two components, for example a button on
  // something that can be dragged.
  if (auto* drag = FindHandler<DragHandler>(hit)) st.drag = Handle<Component>(dynamic_cast<Component*>(drag));
  if (press) {
    st.press = Handle<Component>(press);
    // Selection follows the pointer, so Return does not click something the player moved away from.
    if (selected_ && selected_.get() != press) SetSelected(nullptr);
    PointerEvent e = MakeEvent(st);
    if (auto* h = dynamic_cast<PointerDownHandler*>(press)) h->OnPointerDown(e);
  }
}

void EventSystem::PointerMove(int64_t id, Vec2 screen) {
  PointerState& s = State(id);
  Vec2 p = canvas_space::ScreenToCanvas(screen);
  Vec2 delta = p - s.position;
  s.position = p;
  // A mouse that only hovers still has its position updated above, so the delta of its next move
  // is right.
  if (!s.down) return;
  auto* drag = s.drag ? dynamic_cast<DragHandler*>(s.drag.get()) : nullptr;
  if (!drag) return;
  if (!s.dragging) {
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and
    // starts the drag. Until then the press stays alive and can still become a click.
    if ((p - s.pressPosition).Length() < drag->dragThreshold()) return;
    s.dragging = true;
    // If one component is both targets, it keeps its press and gets OnPointerUp at the real lift;
    // `dragging` alone then rules out the click.
    if (s.press.get() != s.drag.get()) {
      // The drag takes the pointer: the element pressed lets go and will not be clicked.
      if (auto* h = dynamic_cast<PointerDownHandler*>(s.press.get())) h->OnPointerUp(MakeEvent(s));
      // Without this the lift would send the same component a second OnPointerUp.
      s.press.Reset();
    }
    // The move that starts a drag sends OnBeginDrag and OnDrag with the same delta, which covers
    // that move only. The distance since the press comes from pressPosition.
    drag->OnBeginDrag(MakeEvent(s, delta));
  }
  drag->OnDrag(MakeEvent(s, delta));
}

void EventSystem::PointerUp(int64_t id, Vec2 screen) {
  PointerState& s = State(id);
  if (!s.down) return;
  Vec2 p = canvas_space::ScreenToCanvas(screen);
  Vec2 delta = p - s.position;
  s.position = p;
  // Cleared before the handlers run, so they no longer see this pointer counted in pointersDown or
  // reported by pressedBy.
  s.down = false;
  Component* press = s.press.get();
  PointerEvent e = MakeEvent(s, delta);
  // Sent wherever the pointer lifts, and before the click, so a button fires onRelease ahead of
  // onClick.
  if (auto* h = dynamic_cast<PointerDownHandler*>(press)) h->OnPointerUp(e);
  if (auto* click = dynamic_cast<PointerClickHandler*>(press); click && !s.dragging) {
    // A click needs the pointer to lift over the element it pressed.
    Graphic* top = RaycastTop(p);
    // Comparing handlers, not graphics, lets a press on a button's label and a lift on its
    // background count as one click. The active check comes after OnPointerUp because that call
    // may have hidden the element.
    if (top && PressHandlerOf(&top->object()) == press && press->isActiveAndEnabled()) click->OnPointerClick(e);
  }
  if (s.dragging) {
    if (auto* drag = dynamic_cast<DragHandler*>(s.drag.get())) drag->OnEndDrag(e);
  }
  s.dragging = false;
  s.press.Reset();
  s.drag.Reset();
  // Fingers come and go; the mouse stays known for IsPointerOverUI.
  if (id != kMousePointer) {
    // `s` refers into this vector and must not be used after the erase.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [id](const PointerState& q) { return q.id == id; }),
                    pointers_.end());
  }
}

void EventSystem::Scroll(Vec2 screen, Vec2 lines) {
  Vec2 p = canvas_space::ScreenToCanvas(screen);
  Graphic* top = RaycastTop(p);
  if (!top) return;
  if (auto* h = FindHandler<ScrollHandler>(&top->object())) {
    PointerEvent e;
    e.position = p;
    e.scrollDelta = lines;
    h->OnScroll(e);
  }
}

Component* EventSystem::pressedBy(int64_t id) const {
  const PointerState* s = FindState(id);
  return s && s->down ? s->press.get() : nullptr;
}

size_t EventSystem::pointersDown() const {
  return size_t(std::count_if(pointers_.begin(), pointers_.end(), [](const PointerState& s) { return s.down; }));
}

// ---- lanes ----

void EventSystem::SetLaneButton(int lane, Button* button) {
  // A lane out of range is ignored, and a null button clears its lane.
  if (lane >= 0 && lane < kLaneCount) lanes_[lane] = Handle<Button>(button);
}

Button* EventSystem::laneButton(int lane) const { return lane >= 0 && lane < kLaneCount ? lanes_[lane].get() : nullptr; }

bool EventSystem::lanesActive() const {
  for (const auto& b : lanes_) {
    // Asks only whether the button is showing: one that is not interactable still keeps the arrows
    // for the lanes.
    if (b && b->object().activeInHierarchy()) return true;
  }
  return false;
}

void EventSystem::LaneDown(int lane, int64_t pointerId) {
  Button* b = laneButton(lane);
  // The id goes on to the button, so a key and a finger with different ids on one lane are two
  // separate presses.
  if (b && b->isActiveAndEnabled()) b->Press(pointerId);
}

void EventSystem::LaneUp(int lane, int64_t pointerId) {
  // Released even when hidden meanwhile (the button ignores a pointer it no longer holds).
  if (Button* b = laneButton(lane)) b->Release(pointerId);
}

// ---- navigation ----

void EventSystem::CollectButtons(std::vector<Button*>& out) const {
  out.clear();
  for (Canvas* canvas : Canvas::SortedCanvases()) {
    canvas->Walk([&](Object& o, const Canvas::NodeState& s) {
      // Keeps the keyboard from reaching what the pointer could not press, and skips buttons faded
      // out completely.
      if (!s.interactable || !s.blocksRaycasts || s.alpha <= 0) return;
      if (auto* b = o.GetComponent<Button>(); b && b->isActiveAndEnabled() && b->IsInteractable()) out.push_back(b);
    });
  }
}

void EventSystem::SetSelected(Button* button) {
  // The old button is cleared first, so selecting the same one again still leaves it highlighted.
  if (Button* old = selected_.get()) old->SetSelected(false);
  selected_ = Handle<Button>(button);
  if (button) button->SetSelected(true);
}

void EventSystem::Navigate(int step) {
  if (lanesActive()) return;  // the arrows play lanes
  std::vector<Button*> buttons;
  CollectButtons(buttons);
  if (buttons.empty()) return;
  // Only the top-most canvas's buttons: a popup keeps the focus away from the screen below it.
  Canvas* topCanvas = buttons.back()->object().GetComponentInParent<Canvas>();
  // Buttons were collected bottom canvas first, so the last one belongs to the top-most canvas
  // that has a usable button.
  std::erase_if(buttons, [&](Button* b) { return b->object().GetComponentInParent<Canvas>() != topCanvas; });
  std::stable_sort(buttons.begin(), buttons.end(), [](Button* a, Button* b) {
    Vec2 pa = a->GetComponent<RectTransform>() ? a->GetComponent<RectTransform>()->CanvasCenter() : Vec2{};
    Vec2 pb = b->GetComponent<RectTransform>() ? b->GetComponent<RectTransform>()->CanvasCenter() : Vec2{};
    if (std::fabs(pa.y - pb.y) > 1) return pa.y > pb.y;  // top first
    return pa.x < pb.x;
  });
  auto it = std::find(buttons.begin(), buttons.end(), selected_.get());
  int n = int(buttons.size());
  // Without a selection among these buttons, a forward step takes the first and a backward step
  // the last. Otherwise it wraps: with 4 buttons, index 0 and step -1, -1 % 4 is -1 in C++, and
  // adding 4 gives 3.
  int index = it == buttons.end() ? (step > 0 ? 0 : n - 1) : ((int(it - buttons.begin()) + step) % n + n) % n;
  SetSelected(buttons[size_t(index)]);
}

void EventSystem::Submit() {
  if (lanesActive()) return;
  Button* b = selected_.get();
  // selected_ can still name a button that has since been hidden, since Button::OnDisable clears
  // only the button's own flag. Click checks interactability itself.
  if (b && b->isActiveAndEnabled()) b->Click();
}

}  // namespace engine
