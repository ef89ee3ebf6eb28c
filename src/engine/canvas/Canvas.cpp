#include "engine/canvas/Canvas.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSpace.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"

namespace engine {
namespace {

// The run's enabled canvases in the order they were enabled; the renderer breaks ties in the same order.
struct CanvasList {
  std::vector<Canvas*> canvases;
  uint64_t nextSequence = 1;
};
CanvasList& Canvases() { return Engine::Current().ctx().ensure<CanvasList>(); }

}  // namespace

Rect Canvas::BoundsOf(const Affine2D& m, Rect r) {
  Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x, r.y + r.height}),
               m.Apply({r.x + r.width, r.y + r.height})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Canvas::Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Canvas::ApplyGroup(const Object& object, NodeState& s) {
  if (auto* group = object.GetComponent<CanvasGroup>()) {
    s.alpha *= group->alpha;
    s.interactable = s.interactable && group->interactable;
    s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
  }
}

void Canvas::OnEnable() {
  openClips_.reserve(4);
  auto& list = Canvases();
  enableSequence_ = list.nextSequence++;
  list.canvases.push_back(this);
  Register();
}

void Canvas::Leave() {
  // Also from the destructor: the run's list may not have been made, and is not made for this.
  Engine* engine = Engine::TryCurrent();
  if (CanvasList* runList = engine ? engine->ctx().find<CanvasList>() : nullptr) {
    auto& list = runList->canvases;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  Unregister();
}

void Canvas::OnDisable() { Leave(); }

void Canvas::OnDestroy() { Leave(); }

Canvas::~Canvas() { Leave(); }

void Canvas::LateUpdate() {
  if (registered() || !Renderer::Current()) return;
  // Take a new place in both orders so that drawing and hit testing still agree.
  Leave();
  auto& list = Canvases();
  enableSequence_ = list.nextSequence++;
  list.canvases.push_back(this);
  Register();
}

bool Canvas::IsVisible() const { return enabled() && !isDestroyed() && object().activeInHierarchy(); }

std::vector<Canvas*> Canvas::SortedCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvases().canvases) {
    if (c->IsVisible()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->layer() != b->layer()) return int(a->layer()) < int(b->layer());
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->enableSequence_ < b->enableSequence_;
  });
  return out;
}

Canvas::NodeState Canvas::StartState() const {
  NodeState s;
  if (auto* rt = GetComponent<RectTransform>()) {
    Affine2D local = rt->LocalMatrix();
    s.toCanvas = rt->parentRectTransform() ? rt->parentRectTransform()->CanvasMatrix() * local : local;
  } else {
    // A canvas without a rectangle covers the whole canvas space; its children anchor to that.
    s.toCanvas = {};
  }
  // Groups above a nested canvas still apply to it (products and "and"s: the order does not matter).
  for (const Object* o = object().parent(); o; o = o->parent()) ApplyGroup(*o, s);
  return s;
}

void Canvas::Draw(Renderer& renderer) {
  const Affine2D canvasToScreen = renderer.CanvasToScreen();
  // Masks push a clip for their subtree; the walk is flat, so pop clips whose subtree has ended.
  std::vector<const Object*>& clips = openClips_;
  clips.clear();
  auto isUnder = [](const Object* o, const Object* ancestor) {
    for (; o; o = o->parent()) {
      if (o == ancestor) return true;
    }
    return false;
  };
  Walk([&](Object& o, const NodeState& s) {
    while (!clips.empty() && !isUnder(&o, clips.back())) {
      renderer.PopClipRect();
      clips.pop_back();
    }
    auto* rt = o.GetComponent<RectTransform>();
    Rect rect = rt ? rt->rect() : Rect{};
    Affine2D toScreen = canvasToScreen * s.toCanvas;
    if (s.alpha > 0) {
      for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
          g->DrawGraphic(renderer, toScreen, rect, s.alpha);
        } else if (auto* ske = dynamic_cast<anim::SkeletonAnimation*>(c.get()); ske && ske->drawnByOwner) {
          ske->DrawAt(renderer, ske->flipX ? toScreen * Affine2D{-1, 0, 0, 1, 0, 0} : toScreen);
        }
      }
    }
    if (rt && o.GetComponent<RectMask>()) {
      Rect box = BoundsOf(toScreen, rect);
      renderer.PushClipRect({int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.width)),
                             int(std::ceil(box.height))});
      clips.push_back(&o);
    }
  });
  while (!clips.empty()) {
    renderer.PopClipRect();
    clips.pop_back();
  }
}

}  // namespace engine
