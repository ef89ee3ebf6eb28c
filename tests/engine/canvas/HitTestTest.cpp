/*
 * Checks which graphic a pointer position finds when several overlap on the canvas. The tests
 * build small trees of images under the fixture's root, then ask the event system for the topmost
 * hit at an offset from the canvas centre. They cover sibling and parent order, graphics that let
 * the pointer through, order between canvases, clipping by a mask, and whether a pointer counts as
 * over the UI.
 */
#include <gtest/gtest.h>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasTestFixture.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/Text.h"

using engine::Object;
using engine::Vec2;

namespace {

class HitTest : public CanvasTest {
 protected:
  // An empty result means that the ray met no graphic, so tests must give a name to every object
  // they expect to hit.
  std::string TopAt(Vec2 fromCentre) {
    engine::Graphic* g = events.RaycastTop(FromCentre(fromCentre));
    return g ? g->object().name : "";
  }
};

TEST_F(HitTest, LaterSiblingIsOnTopAndChildrenAboveTheirParent) {
  Object* back = AddImage(root, "back", {0, 0}, {400, 400});
  AddImage(root, "front", {100, 0}, {200, 200});
  // Spans x -150..-50 and y -50..50, so (-150, 150) lies above it and reaches only back.
  AddImage(back, "backChild", {-100, 0}, {100, 100});
  EXPECT_EQ(TopAt({100, 0}), "front");
  EXPECT_EQ(TopAt({-100, 0}), "backChild");
  EXPECT_EQ(TopAt({-150, 150}), "back");
  EXPECT_EQ(TopAt({300, 300}), "");
  std::vector<engine::Graphic*> all;
  events.RaycastAll(FromCentre({100, 0}), all);
  ASSERT_EQ(all.size(), 2u);
  // Hits are listed from the top down: front is at index 0. The child ends at x -50 and is not
  // among them.
  EXPECT_EQ(all[1]->object().name, "back");
}

TEST_F(HitTest, TargetsThatDoNotTakeThePointerLetItThrough) {
  AddImage(root, "button", {0, 0}, {200, 200});
  Object* label = AddImage(root, "label", {0, 0}, {200, 200});
  label->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(TopAt({0, 0}), "button");

  Object* text = root->AddChild("txtScore");
  text->AddComponent<engine::RectTransform>()->sizeDelta = {200, 200};
  text->AddComponent<engine::Text>()->text = "Score";
  EXPECT_EQ(TopAt({0, 0}), "button") << "texts are no raycast targets unless asked";

  // Like the objects before it, glass is added after the button and covers it, so it would win if
  // it took the pointer.
  Object* glass = AddImage(root, "glass", {0, 0}, {200, 200});
  glass->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(TopAt({0, 0}), "button");

  Object* hidden = AddImage(root, "hidden", {0, 0}, {200, 200});
  hidden->SetActive(false);
  Object* disabled = AddImage(root, "disabled", {0, 0}, {200, 200});
  disabled->GetComponent<engine::Image>()->SetEnabled(false);
  EXPECT_EQ(TopAt({0, 0}), "button");
}

TEST_F(HitTest, CanvasesOrderByLayerThenSortingOrderWhateverTheHierarchy) {
  // A popup layer nested under the screen canvas still sits above it.
  Object* popupLayer = root->AddChild("LayerPopup");
  popupLayer->AddComponent<engine::Canvas>()->SetLayer(engine::DrawLayer::Popup);
  AddImage(popupLayer, "popup", {0, 0}, {200, 200});
  // As a later sibling of the popup layer this image would win by hierarchy alone; the canvas
  // layer has to outrank that.
  AddImage(root, "screenOnTopInHierarchy", {0, 0}, {200, 200});
  EXPECT_EQ(TopAt({0, 0}), "popup");

  Object* other = Object::Create("Overlay");
  auto* overlay = other->AddComponent<engine::Canvas>();
  overlay->SetLayer(engine::DrawLayer::Popup);
  overlay->SetSortingOrder(-1);
  AddImage(other, "overlay", {0, 0}, {200, 200});
  EXPECT_EQ(TopAt({0, 0}), "popup");
  overlay->SetSortingOrder(1);
  EXPECT_EQ(TopAt({0, 0}), "overlay");

  overlay->SetEnabled(false);
  EXPECT_EQ(TopAt({0, 0}), "popup") << "a disabled canvas is out of hit tests";
}

TEST_F(HitTest, MaskCutsOffWhatLiesOutsideIt) {
  Object* viewport = AddImage(root, "viewport", {0, 0}, {200, 200});
  viewport->GetComponent<engine::Image>()->raycastTarget = false;
  viewport->AddComponent<engine::RectMask>();
  AddImage(viewport, "row", {0, 150}, {200, 200});  // spans y 50..250, half outside
  // The mask ends at y 100, which leaves 50..100 of the row to hit.
  EXPECT_EQ(TopAt({0, 75}), "row");
  EXPECT_EQ(TopAt({0, 150}), "");
}

TEST_F(HitTest, PointerOverUiFollowsTheMouseAndFingers) {
  AddImage(root, "panel", {0, 0}, {200, 200});
  engine::InputEvent move;
  move.type = engine::InputEvent::Type::PointerMove;
  move.pointerId = engine::kMousePointer;
  move.position = Screen(FromCentre({0, 0}));
  input.Inject(move);
  // Injected events wait for the frame's input step, whereas the direct PointerDown below counts
  // at once.
  Frames(1);
  EXPECT_TRUE(events.IsPointerOverUI());
  // The mouse has to leave the panel first, or the finger's press and lift below would prove
  // nothing.
  move.position = Screen(FromCentre({400, 400}));
  input.Inject(move);
  Frames(1);
  EXPECT_FALSE(events.IsPointerOverUI());
  events.PointerDown(7, Screen(FromCentre({50, 50})));
  EXPECT_TRUE(events.IsPointerOverUI());
  events.PointerUp(7, Screen(FromCentre({50, 50})));
  EXPECT_FALSE(events.IsPointerOverUI());
}

}  // namespace
