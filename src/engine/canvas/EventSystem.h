#pragma once
// EventSystem: routes pointers, lane presses and menu navigation to the interface.
//
// Hit tests go from the top: canvases in draw order, objects in hierarchy order, the last drawn raycast
// target under the point wins. A pointer that goes down on an element keeps it until the pointer lifts
// (each finger its own), so a finger sliding off a lane button still releases that button. A drag that
// starts on something inside a scroll list hands the pointer to the list and cancels the press.
//
// Positions come in screen pixels (what the input system delivers) and are mapped to canvas space here.

#include <cstdint>
#include <vector>

#include "engine/canvas/PointerEvents.h"
#include "engine/object/Handle.h"
#include "engine/object/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Button;
class Component;
class Graphic;
class Input;
class Object;

class EventSystem {
 public:
  // Becomes the current event system; with `input`, listens to its pointer, lane and navigation events.
  explicit EventSystem(Input* input = nullptr);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  [[nodiscard]] static EventSystem* Current();

  // ---- hit testing (canvas space) ----
  // Every raycast target under the point, the top one first.
  void RaycastAll(Vec2 canvasPoint, std::vector<Graphic*>& hits) const;
  [[nodiscard]] Graphic* RaycastTop(Vec2 canvasPoint) const;
  // The nearest component on `object` or above it that implements H (enabled, not destroyed), or nullptr.
  template <class H>
  [[nodiscard]] static H* FindHandler(Object* object);
  // Whether an interface element lies under the mouse or under any finger that is down.
  [[nodiscard]] bool IsPointerOverUI() const;
  [[nodiscard]] bool IsPointerOverUI(int64_t pointerId) const;

  // ---- pointers (screen pixels) ----
  void PointerDown(int64_t pointerId, Vec2 screen);
  void PointerMove(int64_t pointerId, Vec2 screen);
  void PointerUp(int64_t pointerId, Vec2 screen);
  void Scroll(Vec2 screen, Vec2 lines);
  // The element a pointer pressed and still holds, or nullptr.
  [[nodiscard]] Component* pressedBy(int64_t pointerId) const;
  [[nodiscard]] size_t pointersDown() const;

  // ---- lanes (keys, gamepad, scripts) press the lane buttons as a finger would ----
  void SetLaneButton(int lane, Button* button);
  [[nodiscard]] Button* laneButton(int lane) const;
  // `pointerId` tells the presses of one lane apart (two keys on one lane are two presses).
  void LaneDown(int lane, int64_t pointerId);
  void LaneUp(int lane, int64_t pointerId);
  [[nodiscard]] bool lanesActive() const;

  // ---- menu navigation ----
  // Moves the selection to the next (+1) or previous (−1) interactable button on screen, top to bottom.
  void Navigate(int step);
  // Clicks the selected button.
  void Submit();
  [[nodiscard]] Button* selected() const { return selected_.get(); }
  void SetSelected(Button* button);

  static constexpr int kLaneCount = 4;

 private:
  struct PointerState {
    int64_t id = 0;
    bool down = false;
    Vec2 position{}, pressPosition{};
    Handle<Component> press;  // a PointerDownHandler or PointerClickHandler
    Handle<Component> drag;   // a DragHandler that may take the pointer
    bool dragging = false;
  };
  PointerState& State(int64_t pointerId);
  [[nodiscard]] const PointerState* FindState(int64_t pointerId) const;
  [[nodiscard]] PointerEvent MakeEvent(const PointerState& s, Vec2 delta = {}) const;
  void CollectButtons(std::vector<Button*>& out) const;

  std::vector<PointerState> pointers_;
  Handle<Button> lanes_[kLaneCount];
  Handle<Button> selected_;
  Input* input_ = nullptr;
  EventSystem* previous_ = nullptr;
  mutable std::vector<Graphic*> scratchHits_;
};

template <class H>
H* EventSystem::FindHandler(Object* object) {
  for (Object* o = object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->isDestroyed() || !c->enabled()) continue;
      if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
  }
  return nullptr;
}

}  // namespace engine
