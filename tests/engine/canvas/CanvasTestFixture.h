#pragma once
// An engine with input, an event system and one screen canvas; no renderer, so canvas space is the
// 1080 × 1920 reference and screen pixels are canvas units with y flipped.

#include <string>

#include "engine/EngineTestFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSpace.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"

class CanvasTest : public EngineTest {
 protected:
  engine::Input input{false};
  engine::EventSystem events{&input};
  engine::Object* root = nullptr;

  CanvasTest() {
    engine.AddSystem(&input);
    root = engine::Object::Create("LayerScreen");
    root->AddComponent<engine::Canvas>();
  }
  ~CanvasTest() override { engine.RemoveSystem(&input); }

  // A child of `parent` with an image of `size` whose centre sits at `centre` (parent's centre space).
  engine::Object* AddImage(engine::Object* parent, std::string name, engine::Vec2 centre, engine::Vec2 size) {
    engine::Object* o = parent->AddChild(std::move(name));
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    o->transform.localPosition = {centre.x, centre.y, 0};
    o->AddComponent<engine::Image>();
    return o;
  }
  engine::Button* AddButton(engine::Object* parent, std::string name, engine::Vec2 centre, engine::Vec2 size) {
    return AddImage(parent, std::move(name), centre, size)->AddComponent<engine::Button>();
  }

  // Canvas point (origin lower-left) → the screen pixels input delivers.
  static engine::Vec2 Screen(engine::Vec2 canvas) { return engine::canvas_space::CanvasToScreenPoint(canvas); }
  // Canvas point of a position given relative to the canvas centre, as the objects above are placed.
  static engine::Vec2 FromCentre(engine::Vec2 p) { return {540 + p.x, 960 + p.y}; }
};
