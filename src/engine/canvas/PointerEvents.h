#pragma once
// Pointer events and the handler interfaces the event system calls. A component receives an event when it
// implements the interface and sits on the object hit by the pointer or on one of its ancestors (the nearest
// one wins).

#include <cstdint>

#include "engine/object/Math.h"

namespace engine {

// Pointer ids: the mouse is kMousePointer; fingers use their touch id + kFingerPointerBase; keyboard and
// gamepad lanes press lane buttons as kLanePointerBase + lane.
inline constexpr int64_t kMousePointer = -1;
inline constexpr int64_t kLanePointerBase = -100;
inline constexpr int64_t kFingerPointerBase = 0;

struct PointerEvent {
  int64_t pointerId = kMousePointer;
  Vec2 position{};       // canvas space
  Vec2 pressPosition{};  // canvas space, where the pointer went down
  Vec2 delta{};          // canvas space, since the last event of this pointer
  Vec2 scrollDelta{};    // wheel: lines, y up
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
  // The same pointer lifted (wherever it is now).
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  // The pointer went down and up on this element without dragging anything.
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& e) = 0;
  virtual void OnDrag(const PointerEvent& e) = 0;
  virtual void OnEndDrag(const PointerEvent& e) = 0;
  // Canvas units the pointer must travel before the drag begins; 0 drags from the first movement.
  [[nodiscard]] virtual float dragThreshold() const { return 10.0f; }
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEvent& e) = 0;
};

}  // namespace engine
