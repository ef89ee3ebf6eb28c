// The 2-second message banner over the screen or popup that called it: it lies clear of that panel's title and
// controls, and a finger on one of them reaches it, not the banner.

#include <algorithm>
#include <functional>

#include "RewardsFixture.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "screens/PopupBuyLife.h"
#include "screens/PopupDailyReward.h"
#include "screens/PopupWarning.h"

namespace rewards_test {
namespace {

// The rectangle of `o` in canvas units (panels are never rotated).
engine::Rect CanvasRect(const engine::Object& o) {
  const auto* rt = o.GetComponent<engine::RectTransform>();
  if (!rt) return {};
  const engine::Rect local = rt->rect();
  const engine::Affine2D m = rt->CanvasMatrix();
  const engine::Vec2 a = m.Apply({local.x, local.y});
  const engine::Vec2 b = m.Apply({local.x + local.width, local.y + local.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class MessageBannerTest : public RewardsTest {
 public:
  engine::EventSystem events;
  using RewardsTest::data;
};

TEST_F(MessageBannerTest, TheBannerLiesClearOfTheCallersControlsAndLetsTapsThrough) {
  struct Case {
    const char* caller;
    UI_PANEL panel;
    std::function<void(MessageBannerTest&)> refuse;  // opens the caller and has it show its message
    std::vector<const char*> controls;
  } cases[] = {
      {"the daily reward, claimed today", UI_PANEL::PopupDailyReward,
       [](MessageBannerTest& t) {
         t.data->TimeClaimDailyReward = engine::platform::Clock().Now();
         PopupDailyReward::Show()->OnClickClaim();
       },
       {"Root/groupBox/Close", "Root/groupBox/groupTitle"}},
      {"the lives popup, short of gold", UI_PANEL::PopupBuyLife,
       [](MessageBannerTest& t) {
         t.data->Gold = 0;
         PopupBuyLife::Show()->ButtonBuy();
       },
       {"Root/groupBox/Close", "Root/groupBox/groupTitle", "Root/groupBox/ButtonBuy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    c.refuse(*this);
    Seconds(0.6);  // the banner has dropped in
    ASSERT_TRUE(Showing(UI_PANEL::PopupWarning));
    auto* warning = dynamic_cast<PopupWarning*>(gui->GetPanel(UI_PANEL::PopupWarning));
    const engine::Object* banner = warning->object().Find("Root/groupMessage");
    ASSERT_NE(banner, nullptr);
    const engine::Object& caller = gui->GetPanel(c.panel)->object();
    for (const char* path : c.controls) {
      const engine::Object* control = caller.Find(path);
      ASSERT_NE(control, nullptr) << path;
      EXPECT_FALSE(Overlap(CanvasRect(*banner), CanvasRect(*control))) << path << " lies under the banner";
      const engine::Graphic* top = events.RaycastTop(CanvasRect(*control).Center());
      ASSERT_NE(top, nullptr) << path;
      EXPECT_TRUE(top->object().Path().find(control->Path()) == 0) << path << ": a tap there hits " << top->object().Path();
    }
    // Whatever lies under the banner itself is not kept from the finger either.
    const engine::Graphic* underBanner = events.RaycastTop(CanvasRect(*banner).Center());
    EXPECT_TRUE(!underBanner || underBanner->object().Path().find(warning->object().Path()) != 0)
        << "the banner takes the tap meant for " << underBanner->object().Path();
    Seconds(2.5);
    gui->GetPanel(c.panel)->Close();
    Seconds(1);
  }
}

}  // namespace
}  // namespace rewards_test
