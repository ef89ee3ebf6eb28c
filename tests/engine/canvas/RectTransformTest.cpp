/*
 * Checks where a rectangle ends up in canvas space, given its anchors, pivot, size and position. A
 * table of layouts runs through one parameterised test that compares two opposite corners with the
 * expected ones. The other tests cover a parent other than the canvas, setting a size on stretched
 * anchors, and point containment under rotation and scale. The figures rest on a canvas of 1080 ×
 * 1920 with y pointing up.
 */
#include <gtest/gtest.h>

#include "engine/canvas/CanvasTestFixture.h"

using engine::Object;
using engine::RectTransform;
using engine::Vec2;

namespace {

// Lower-left and upper-right corners in canvas space (no rotation).
struct Corners {
  Vec2 lo, hi;
};
// The rectangle is in the element's own space, so both corners must go through the matrix before
// they can be compared with canvas coordinates.
Corners CornersOf(const RectTransform& rt) {
  engine::Rect r = rt.rect();
  engine::Affine2D m = rt.CanvasMatrix();
  return {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y + r.height})};
}

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
  Vec2 lo, hi;  // expected corners inside a 1080 × 1920 canvas
};

class RectTransformLayout : public CanvasTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectTransformLayout, CornersFollowAnchorsPivotAndPosition) {
  const LayoutCase& c = GetParam();
  Object* o = root->AddChild("element");
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  rt->sizeDelta = c.sizeDelta;
  // The position is the pivot's offset from the anchor point. For "centred, moved" the pivot lands
  // at (540 + 10, 960 - 20) = (550, 940), and half the size on either side gives 450..650 by
  // 890..990.
  o->transform.localPosition = {c.position.x, c.position.y, 0};
  Corners k = CornersOf(*rt);
  EXPECT_NEAR(k.lo.x, c.lo.x, 1e-3) << c.name;
  EXPECT_NEAR(k.lo.y, c.lo.y, 1e-3) << c.name;
  EXPECT_NEAR(k.hi.x, c.hi.x, 1e-3) << c.name;
  EXPECT_NEAR(k.hi.y, c.hi.y, 1e-3) << c.name;
}

// The size delta is added to the span between the anchors: inset 20 is 1080 - 40 = 1040 wide,
// hence x 20..1060. Where both anchors coincide the span is zero and the delta is the size itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformLayout,
    ::testing::Values(
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910}, {640, 1010}},
        LayoutCase{"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {10, -20}, {450, 890}, {650, 990}},
        LayoutCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        LayoutCase{"stretched, inset 20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {20, 20}, {1060, 1900}},
        LayoutCase{"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {300, 120}, {30, -40}, {30, 1760}, {330, 1880}},
        LayoutCase{"bottom band, pivot bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 250}, {0, 50}, {0, 50}, {1080, 300}},
        LayoutCase{"right edge, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 100}, {0, 0}, {980, 910}, {1080, 1010}}));

TEST_F(CanvasTest, ChildAnchorsToItsParentsRectangleNotTheCanvas) {
  Object* panel = root->AddChild("panel");
  auto* prt = panel->AddComponent<RectTransform>();
  prt->SetAnchorPoint({0, 0}, {400, 200});  // lower-left corner of the canvas, pivot there too
  // The panel now covers x 100..500 and y 100..300.
  panel->transform.localPosition = {100, 100, 0};
  Object* child = panel->AddChild("child");
  auto* crt = child->AddComponent<RectTransform>();
  crt->anchorMin = {1, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {1, 1};
  crt->sizeDelta = {50, 50};
  Corners k = CornersOf(*crt);
  EXPECT_NEAR(k.hi.x, 500, 1e-3);  // the panel's upper-right corner
  EXPECT_NEAR(k.hi.y, 300, 1e-3);
  EXPECT_NEAR(k.lo.x, 450, 1e-3);
  EXPECT_NEAR(k.lo.y, 250, 1e-3);
}

TEST_F(CanvasTest, SetSizeWorksOnStretchedAnchorsToo) {
  Object* o = root->AddChild("bar");
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0.5f};
  rt->anchorMax = {1, 0.5f};
  rt->sizeDelta = {-80, 40};
  EXPECT_FLOAT_EQ(rt->width(), 1000);
  // The size is reached through the delta while the anchors go on spanning 1080: 600 - 1080 =
  // -480.
  rt->SetSize({600, 40});
  EXPECT_FLOAT_EQ(rt->width(), 600);
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, -480);
}

TEST_F(CanvasTest, ScaleAndRotationTurnAboutThePivot) {
  Object* o = root->AddChild("arrow");
  auto* rt = o->AddComponent<RectTransform>();
  rt->sizeDelta = {200, 40};  // centred at (540, 960)
  o->transform.localEulerAngles.z = 90;
  // Upright now: 40 wide, 200 tall.
  EXPECT_TRUE(rt->ContainsCanvasPoint({540, 1050}));
  // Inside the unrotated bar, which reached from x 440 to 640, but outside the upright one at
  // 520..560.
  EXPECT_FALSE(rt->ContainsCanvasPoint({630, 960}));
  // Half the size about the same pivot leaves y 910..1010, so 1050 drops out and 1000 stays in.
  o->transform.localScale = {0.5f, 0.5f, 1};
  EXPECT_FALSE(rt->ContainsCanvasPoint({540, 1050}));
  EXPECT_TRUE(rt->ContainsCanvasPoint({540, 1000}));
  // A zero scale leaves no area and a matrix without an inverse, so even the pivot itself must
  // miss.
  o->transform.localScale = {0, 0, 1};
  EXPECT_FALSE(rt->ContainsCanvasPoint({540, 960})) << "an element scaled to nothing is not hit";
}

}  // namespace
