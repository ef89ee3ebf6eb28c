/*
 * Checks how a slider turns pointer positions into values and moves its fill and handle along. The
 * fixture builds an 800-wide slider at the value 0.5 and records each change event. The tests then
 * press, drag and release with a single pointer id and compare the value, the events and the
 * parts' anchors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/CanvasTestFixture.h"
#include "engine/canvas/Slider.h"

using engine::Object;
using engine::Slider;
using engine::Vec2;

namespace {

class SliderTest : public CanvasTest {
 protected:
  Slider* slider = nullptr;
  engine::RectTransform* fill = nullptr;
  engine::RectTransform* handle = nullptr;
  std::vector<float> changes;

  SliderTest() {
    // 800 wide, centred: x from 140 to 940 in canvas space.
    Object* o = AddImage(root, "sliderMusic", {0, 0}, {800, 60});
    Object* f = AddImage(o, "Fill", {0, 0}, {0, 0});
    fill = f->GetComponent<engine::RectTransform>();
    Object* h = AddImage(o, "Handle", {0, 0}, {80, 80});
    handle = h->GetComponent<engine::RectTransform>();
    // The parts are assigned before the first value is set, so that they are placed for 0.5.
    // Setting it without notice leaves the change list empty for the tests.
    slider = o->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.AddListener(this, std::function<void(float)>([this](float v) { changes.push_back(v); }));
    slider->SetValueWithoutNotify(0.5f);
  }
  void Down(Vec2 c) { events.PointerDown(1, Screen(c)); }
  void Move(Vec2 c) { events.PointerMove(1, Screen(c)); }
  void Up(Vec2 c) { events.PointerUp(1, Screen(c)); }
};

TEST_F(SliderTest, PressJumpsAndDragFollowsAndClamps) {
  Down({340, 960});  // a quarter along
  // (340 - 140) / 800 = 0.25. The handle covers x 500..580, so this press is on the track and
  // jumps.
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
  Move({740, 960});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  // Beyond the right end and above the slider's 60 units of height: the drag keeps its hold, and
  // the value stops at 1.
  Move({2000, 1200});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  Move({-50, 960});
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  Up({-50, 960});
  // One event for each of 0.25, 0.75, 1 and 0; the release adds none.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_FLOAT_EQ(changes.back(), 0.0f);
  // Fill and handle follow the value.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.0f);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.0f);
}

TEST_F(SliderTest, GrabbingTheHandleDoesNotMakeItJump) {
  // The handle sits at 0.5 (x 540); take it 30 units right of its centre.
  Down({570, 960});
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4);
  EXPECT_TRUE(changes.empty()) << "no change, no event";
  Move({650, 960});  // 80 further: a tenth of the width
  // The grab offset of 30 is kept, so the handle goes to 650 - 30 = 620 and the value to (620 -
  // 140) / 800 = 0.6.
  EXPECT_NEAR(slider->value(), 0.6f, 1e-4);
  EXPECT_NEAR(handle->CanvasCenter().x, 620, 1e-2);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
  slider->interactable = false;
  Down({340, 960});
  Move({740, 960});
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, RangeOtherThanUnitMapsAlongTheWidth) {
  slider->minValue = 10;
  slider->maxValue = 20;
  slider->SetValue(30);
  EXPECT_FLOAT_EQ(slider->value(), 20);
  Down({340, 960});
  // A quarter of the way from 10 to 20.
  EXPECT_NEAR(slider->value(), 12.5f, 1e-3);
  EXPECT_NEAR(slider->normalizedValue(), 0.25f, 1e-4);
}

}  // namespace
