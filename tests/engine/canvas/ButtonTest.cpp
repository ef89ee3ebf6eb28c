/*
 * Drives canvas buttons with pointers, lane keys and navigation, and counts the events they raise.
 * Pointer calls go straight to the event system and show at once, while injected keys take effect
 * when a frame runs. A press belongs to the pointer or key that made it, and the tests follow that
 * ownership through sliding, overlapping, disabling and hiding.
 */
#include <gtest/gtest.h>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasTestFixture.h"

using engine::Button;
using engine::Object;
using engine::Vec2;

namespace {

// Counts a button's events.
struct Counter {
  int clicks = 0, presses = 0, releases = 0;
  // The listeners capture this counter's address, so it must stay in place while the button can
  // still raise events.
  void Watch(Button* b) {
    b->onClick.AddListener(this, std::function<void()>([this] { ++clicks; }));
    b->onPress.AddListener(this, std::function<void()>([this] { ++presses; }));
    b->onRelease.AddListener(this, std::function<void()>([this] { ++releases; }));
  }
};

// Takes positions relative to the canvas centre, like those given to AddButton, and turns them
// into screen pixels: (300, -700) is canvas point (840, 260), which is pixel (840, 1660) once y is
// flipped.
class ButtonTest : public CanvasTest {
 protected:
  void Down(int64_t id, Vec2 c) { events.PointerDown(id, Screen(FromCentre(c))); }
  void Move(int64_t id, Vec2 c) { events.PointerMove(id, Screen(FromCentre(c))); }
  void Up(int64_t id, Vec2 c) { events.PointerUp(id, Screen(FromCentre(c))); }
};

TEST_F(ButtonTest, TapClicksAndLiftingElsewhereOnlyReleases) {
  Button* b = AddButton(root, "btnPlay", {0, 0}, {200, 100});
  Counter n;
  n.Watch(b);
  Down(1, {0, 0});
  EXPECT_TRUE(b->isPressed());
  // Ten units off centre is still inside the button, which reaches 100 to each side, so lifting
  // there counts as a click.
  Up(1, {10, 0});
  EXPECT_EQ(n.clicks, 1);
  EXPECT_EQ(n.presses, 1);
  EXPECT_EQ(n.releases, 1);

  Down(1, {0, 0});
  Move(1, {400, 400});
  EXPECT_TRUE(b->isPressed()) << "the finger keeps the button it pressed";
  Up(1, {400, 400});
  EXPECT_EQ(n.clicks, 1);
  EXPECT_EQ(n.releases, 2);
  EXPECT_FALSE(b->isPressed());
}

TEST_F(ButtonTest, TwoFingersOnTwoButtonsOneLifted) {
  Button* left = AddButton(root, "lsButton0", {-300, -700}, {200, 200});
  Button* right = AddButton(root, "lsButton3", {300, -700}, {200, 200});
  Counter l, r;
  l.Watch(left);
  r.Watch(right);
  Down(10, {-300, -700});
  Down(11, {300, -700});
  EXPECT_TRUE(left->isPressed());
  EXPECT_TRUE(right->isPressed());
  // The first finger slides onto the other button and lifts there: its own button lets go, the other stays.
  Move(10, {300, -700});
  // Where the finger lifts does not matter to the right button: it was pressed by pointer 11
  // alone, so it gets neither a press nor a release from pointer 10.
  Up(10, {300, -700});
  EXPECT_FALSE(left->isPressed());
  EXPECT_TRUE(right->isPressed());
  EXPECT_EQ(l.releases, 1);
  EXPECT_EQ(r.releases, 0);
  EXPECT_EQ(r.presses, 1);
  Up(11, {300, -700});
  EXPECT_EQ(r.releases, 1);
  EXPECT_EQ(events.pointersDown(), 0u);
}

// Each pointer raises its own press and release, but the button stays pressed until the last of
// them lifts.
TEST_F(ButtonTest, TwoFingersOnOneButtonPressTwiceAndReleaseTwice) {
  Button* b = AddButton(root, "lane", {0, 0}, {200, 200});
  Counter n;
  n.Watch(b);
  Down(1, {0, 0});
  Down(2, {20, 0});
  Up(1, {0, 0});
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(n.presses, 2);
  EXPECT_EQ(n.releases, 1);
  Up(2, {0, 0});
  EXPECT_FALSE(b->isPressed());
}

TEST_F(ButtonTest, NotInteractableButtonTakesThePointerButDoesNothing) {
  Button* under = AddButton(root, "under", {0, 0}, {200, 200});
  // Added after the other button at the same place, so this one is on top and is hit first.
  Button* b = AddButton(root, "btnBuy", {0, 0}, {200, 200});
  Counter nu, nb;
  nu.Watch(under);
  nb.Watch(b);
  b->interactable = false;
  Down(1, {0, 0});
  Up(1, {0, 0});
  EXPECT_EQ(nb.clicks + nb.presses + nb.releases, 0);
  EXPECT_EQ(nu.clicks, 0) << "the pointer does not fall through to the button below";

  // The button's own flag is on again, so only the group on its parent can be what blocks it now.
  b->interactable = true;
  b->object().parent()->AddComponent<engine::CanvasGroup>()->interactable = false;
  EXPECT_FALSE(b->IsInteractable());
  Down(1, {0, 0});
  Up(1, {0, 0});
  EXPECT_EQ(nb.clicks, 0);
}

TEST_F(ButtonTest, TintShowsPressedAndDisabledWithoutTouchingTheColour) {
  Button* b = AddButton(root, "btn", {0, 0}, {200, 200});
  auto* img = b->GetComponent<engine::Image>();
  img->color = engine::Color::Hex(0x33cc66);
  Down(1, {0, 0});
  EXPECT_EQ(img->tint, b->pressedColor);
  Up(1, {0, 0});
  EXPECT_EQ(img->tint, b->normalColor);
  b->interactable = false;
  // Press tints are checked straight after the pointer event; the disabled tint is checked after a
  // frame has run.
  Frames(1);
  EXPECT_EQ(img->tint, b->disabledColor);
  EXPECT_EQ(img->color, engine::Color::Hex(0x33cc66));
}

// Both keys of a lane act as separate holds on one button. Letting go of F gives the first
// release, and hiding the button while Down is still held gives the second. The later key-up must
// not add a third.
TEST_F(ButtonTest, LaneKeysPressTheLaneButtonsAndHidingReleases) {
  Button* lane1 = AddButton(root, "lsButton1", {0, -700}, {200, 200});
  events.SetLaneButton(1, lane1);
  Counter n;
  n.Watch(lane1);
  input.InjectKey(SDLK_f, true);
  input.InjectKey(SDLK_DOWN, true);  // the other key of the same lane
  Frames(1);
  EXPECT_EQ(n.presses, 2);
  input.InjectKey(SDLK_f, false);
  Frames(1);
  EXPECT_TRUE(lane1->isPressed());
  lane1->object().SetActive(false);
  EXPECT_EQ(n.releases, 2) << "a hidden button lets go of every press";
  input.InjectKey(SDLK_DOWN, false);
  Frames(1);
  EXPECT_EQ(n.releases, 2);
}

TEST_F(ButtonTest, NavigationWalksTopToBottomAndSubmitClicks) {
  Button* top = AddButton(root, "ButtonStart", {0, 300}, {200, 100});
  Button* bottom = AddButton(root, "ButtonBack", {0, -300}, {200, 100});
  // Made last but placed between the other two, so the walk has to go by position and has to step
  // over it.
  Button* off = AddButton(root, "btnOff", {0, 0}, {200, 100});
  off->interactable = false;
  Counter n;
  n.Watch(bottom);
  input.InjectKey(SDLK_TAB, true);
  input.InjectKey(SDLK_TAB, false);
  Frames(1);
  EXPECT_EQ(events.selected(), top);
  events.Navigate(1);
  EXPECT_EQ(events.selected(), bottom) << "a button that is not interactable is skipped";
  input.InjectKey(SDLK_RETURN, true);
  input.InjectKey(SDLK_RETURN, false);
  Frames(1);
  EXPECT_EQ(n.clicks, 1);
  events.Navigate(1);
  EXPECT_EQ(events.selected(), top) << "wraps around";
}

}  // namespace
