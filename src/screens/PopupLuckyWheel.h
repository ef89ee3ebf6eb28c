#pragma once
// PopupLuckyWheel: a six-segment prize wheel with a free spin every two hours (a countdown shows in its place
// while it cools down) and an extra spin at any time. The prize is drawn first, then the wheel turns so that
// the drawn segment stops under the pointer; the prize is paid when it stops and a reminder is set for two
// hours later.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/Handle.h"
#include "engine/platform/DateTime.h"
#include "ui/UIPanel.h"

namespace engine {
class Button;
class Object;
class Text;
class Transform;
}  // namespace engine

class PopupLuckyWheel : public UIPanel {
 public:
  static constexpr double kFreeSpinHours = 2.0;
  static constexpr float kSpinSeconds = 3.0f;
  static constexpr float kUnlockDelaySeconds = 0.5f;
  static constexpr int kSegments = 6;
  static constexpr float kSegmentDegrees = 60.0f;
  static constexpr const char* kCountDownCall = "CountDown";
  static constexpr float kCountDownSeconds = 1.0f;

  engine::Handle<engine::Object> objWheel;
  engine::Handle<engine::Object> btnCountDown;
  engine::Handle<engine::Button> btnFree;
  engine::Handle<engine::Button> btnExtraSpin;
  engine::Handle<engine::Button> btnClose;
  engine::Handle<engine::Text> txtCountDown;
  std::chrono::milliseconds tp{0};
  // Prize of each segment, clockwise from the top at rest: lives on segment 0, gold on the others. The wheel's
  // picture is drawn from this list.
  static constexpr std::array<int32_t, kSegments> kPrizes{1, 5000, 2000, 1000, 500, 200};
  static constexpr int kLifeSegment = 0;
  std::array<int32_t, kSegments> reward = kPrizes;
  bool isBackShowBuyLife = false;

  // Draws a whole number from `min` to `max`, both included. The wheel's randomness goes through it so that a
  // test or a headless run can seed or script it.
  using RandomRange = std::function<int(int min, int max)>;
  // The run's; unset: a generator seeded once per run (a fixed seed in a headless run).
  [[nodiscard]] static RandomRange& randomRange();
  // Seeds the default generator (the headless run and tests).
  static void SeedRandom(uint32_t seed);

  static PopupLuckyWheel* Show(bool showBuyLife);

  using UIPanel::OnAppear;
  [[nodiscard]] UI_PANEL GetID() const override { return UI_PANEL::PopupLuckyWheel; }
  void OnAppear(bool showBuyLife);
  void Close() override;

  void ButtonFree();
  void ButtonExtraSpin();

  void InitTime();
  void CountDown();
  void SetActiveButton(bool isActive);
  void OnExtraSpin();
  void Rotate();
  // The segment of a draw value 0-99: 0 → 0, 1-9 → 1, 10-24 → 2, 25-44 → 3, 45-69 → 4, 70-99 → 5.
  [[nodiscard]] static int SegmentOfDraw(int r);
  [[nodiscard]] int GetRewardType();
  // Degrees the wheel turns to bring `segment` under the pointer after `turns` whole turns.
  [[nodiscard]] static float TargetAngle(int turns, int segment);
  void CompleteRotate(int rw);
  void SetNextPN();

  // Shows the time left in txtCountDown; false (text unchanged) when none is left.
  bool ShowTimeLeft();
  // "hh:mm:ss" of the hours within the day, minutes and seconds of `left`.
  [[nodiscard]] static std::string FormatCountDown(std::chrono::milliseconds left);

 private:
  [[nodiscard]] static int Random(int min, int max);
};
