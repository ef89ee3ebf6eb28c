#pragma once
// Canvas: the root of a tree of interface elements, drawn as one item of the renderer's pass in its layer
// and sorting order, children in hierarchy order (later children on top). A canvas nested in another draws
// itself, in its own layer and order, so a popup layer under the root canvas can sit above world objects.
//
// Disabling the Canvas component hides the tree and takes it out of hit tests; its objects stay active.
// The same walk serves drawing and hit testing, so what is drawn on top is what the pointer hits first.

#include <functional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Graphic;
class Object;

class Canvas : public Component, public Drawable {
 public:
  Canvas() { SetLayer(DrawLayer::Screen); }

  // What the walk knows about an object when it reaches it.
  struct NodeState {
    Affine2D toCanvas;      // the object's space → canvas space
    float alpha = 1;        // product of the canvas groups above and on the object
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;   // a RectMask above limits it to `clip`
    Rect clip{};            // canvas space
  };
  using Visitor = std::function<void(Object& object, const NodeState& state)>;

  // Visits every active object of this canvas (not those of nested canvases) in draw order.
  void Walk(const Visitor& visit) const;

  // Every enabled, active canvas, bottom first (the order the renderer draws them in).
  [[nodiscard]] static std::vector<Canvas*> SortedCanvases();

  void Draw(Renderer& renderer) override;
  [[nodiscard]] bool IsVisible() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void WalkFrom(Object& object, NodeState state, bool root, const Visitor& visit) const;
  [[nodiscard]] NodeState StartState() const;

  uint64_t enableSequence_ = 0;
};

}  // namespace engine
