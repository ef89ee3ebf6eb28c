#pragma once
// Canvas: the root of a tree of interface elements, drawn as one item of the renderer's pass in its layer
// and sorting order, children in hierarchy order (later children on top). A canvas nested in another draws
// itself, in its own layer and order, so a popup layer under the root canvas can sit above world objects.
//
// Disabling the Canvas component hides the tree and takes it out of hit tests; its objects stay active.
// The same walk serves drawing and hit testing, so what is drawn on top is what the pointer hits first.

#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Renderer.h"

namespace engine {

class Graphic;
class Object;

class Canvas : public Component, public Drawable {
 public:
  Canvas() { SetLayer(DrawLayer::Screen); }
  ~Canvas() override;

  // What the walk knows about an object when it reaches it.
  struct NodeState {
    Affine2D toCanvas;      // the object's space → canvas space
    float alpha = 1;        // product of the canvas groups above and on the object
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;   // a RectMask above limits it to `clip`
    Rect clip{};            // canvas space
  };
  // Visits every active object of this canvas (not those of nested canvases) in draw order:
  // visit(Object&, const NodeState&). Allocates nothing.
  template <class Visitor>
  void Walk(Visitor&& visit) const {
    if (!object().activeInHierarchy()) return;
    WalkFrom(object(), StartState(), true, visit);
  }

  // Every enabled, active canvas, bottom first (the order the renderer draws them in).
  [[nodiscard]] static std::vector<Canvas*> SortedCanvases();

  void Draw(Renderer& renderer) override;
  [[nodiscard]] bool IsVisible() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Joins a renderer made after the canvas was enabled.
  void LateUpdate() override;

 private:
  template <class Visitor>
  void WalkFrom(Object& o, NodeState s, bool root, Visitor& visit) const;
  [[nodiscard]] NodeState StartState() const;
  void Leave();
  static void ApplyGroup(const Object& object, NodeState& s);
  static Rect BoundsOf(const Affine2D& m, Rect r);
  static Rect Intersect(Rect a, Rect b);

  uint64_t enableSequence_ = 0;
  std::vector<const Object*> openClips_;  // masks whose subtree the draw walk is inside
};

template <class Visitor>
void Canvas::WalkFrom(Object& o, NodeState s, bool root, Visitor& visit) const {
  if (!o.activeSelf()) return;
  if (!root) {
    if (auto* nested = o.GetComponent<Canvas>(); nested && nested->enabled()) return;  // draws itself
    if (auto* rt = o.GetComponent<RectTransform>()) {
      s.toCanvas = s.toCanvas * rt->LocalMatrix();
    } else {
      s.toCanvas = s.toCanvas * o.transform.LocalMatrix();
    }
  }
  ApplyGroup(o, s);
  visit(o, static_cast<const NodeState&>(s));
  if (o.GetComponent<RectMask>()) {
    if (auto* rt = o.GetComponent<RectTransform>()) {
      Rect box = BoundsOf(s.toCanvas, rt->rect());
      s.clip = s.clipped ? Intersect(s.clip, box) : box;
      s.clipped = true;
    }
  }
  for (size_t i = 0; i < o.childCount(); ++i) WalkFrom(*o.GetChild(i), s, false, visit);
}

}  // namespace engine
