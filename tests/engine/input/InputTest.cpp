/*
 * Checks how the input system turns keys, pad buttons and injected lane presses into lane and
 * pause events. Injecting only queues an event; running a frame delivers it, after which the tests
 * read the recorded events and the held state. The fixture registers the input with the engine and
 * records lane events as pairs in the order they arrive.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/EngineTestFixture.h"
#include "engine/input/Input.h"

namespace {

class InputTest : public EngineTest {
 protected:
  // Built with false, it is fed by the inject calls of the tests rather than by SDL's queue.
  engine::Input input{false};
  std::vector<std::pair<int, bool>> lanes;  // lane, down
  int pauses = 0;

  InputTest() {
    engine.AddSystem(&input);
    input.onLaneDown.AddListener(this, std::function<void(int, int64_t)>([this](int l, int64_t) { lanes.push_back({l, true}); }));
    input.onLaneUp.AddListener(this, std::function<void(int, int64_t)>([this](int l, int64_t) { lanes.push_back({l, false}); }));
    input.onPause.AddListener(this, std::function<void()>([this] { ++pauses; }));
  }
  // The input is a member of this class and is destroyed before the base fixture, so the engine
  // must let go of it here.
  ~InputTest() override { engine.RemoveSystem(&input); }
};

// Lanes 0 to 3 run left, down, up, right, and -1 stands for no lane. X, A, Y and B follow the
// places of these buttons on the pad.
TEST(InputLaneMap, KeysAndGamepadButtonsMapToTheFourLanes) {
  struct Case {
    SDL_Keycode key;
    int lane;
  } keys[] = {{SDLK_d, 0}, {SDLK_f, 1}, {SDLK_j, 2}, {SDLK_k, 3}, {SDLK_LEFT, 0}, {SDLK_DOWN, 1},
              {SDLK_UP, 2}, {SDLK_RIGHT, 3}, {SDLK_a, -1}, {SDLK_ESCAPE, -1}, {SDLK_SPACE, -1}};
  for (const Case& c : keys) EXPECT_EQ(engine::Input::LaneOfKey(c.key), c.lane) << SDL_GetKeyName(c.key);
  struct Pad {
    int button, lane;
  } pads[] = {{SDL_CONTROLLER_BUTTON_X, 0}, {SDL_CONTROLLER_BUTTON_A, 1}, {SDL_CONTROLLER_BUTTON_Y, 2},
              {SDL_CONTROLLER_BUTTON_B, 3}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
              {SDL_CONTROLLER_BUTTON_DPAD_UP, 2}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
              {SDL_CONTROLLER_BUTTON_START, -1}};
  for (const Pad& p : pads) EXPECT_EQ(engine::Input::LaneOfGamepadButton(p.button), p.lane) << p.button;
}

TEST_F(InputTest, EventsArriveInTheNextDispatchInOrder) {
  input.InjectKey(SDLK_d, true);
  EXPECT_TRUE(lanes.empty()) << "nothing is delivered before the frame's input step";
  Frames(1);
  ASSERT_EQ(lanes.size(), 1u);
  EXPECT_TRUE(input.GetKey(SDLK_d));
  EXPECT_TRUE(input.GetKeyDown(SDLK_d));
  EXPECT_TRUE(input.IsLaneHeld(0));
  // A frame without new events clears the down edge but leaves the key held.
  Frames(1);
  EXPECT_FALSE(input.GetKeyDown(SDLK_d)) << "down only in the frame it happened";
  EXPECT_TRUE(input.GetKey(SDLK_d));
  input.InjectKey(SDLK_d, false);
  Frames(1);
  EXPECT_TRUE(input.GetKeyUp(SDLK_d));
  EXPECT_FALSE(input.IsLaneHeld(0));
  EXPECT_EQ(lanes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}}));
}

TEST_F(InputTest, LaneStaysHeldUntilEverySourceLetsGo) {
  input.InjectKey(SDLK_j, true);
  input.InjectKey(SDLK_UP, true);
  input.InjectLane(2, true);
  input.InjectKey(SDLK_j, true);  // a second down without an up is one press
  Frames(1);
  // J, Up and the injected lane are three sources of lane 2, and each reports its own press; the
  // repeated J adds none.
  EXPECT_EQ(lanes.size(), 3u);
  input.InjectKey(SDLK_j, false);
  input.InjectLane(2, false);
  Frames(1);
  // The Up key is still down and holds the lane by itself.
  EXPECT_TRUE(input.IsLaneHeld(2));
  input.InjectKey(SDLK_UP, false);
  input.InjectLane(2, false);  // released twice: the second is ignored
  Frames(1);
  EXPECT_FALSE(input.IsLaneHeld(2));
  // Three presses and three releases, one pair for each source.
  EXPECT_EQ(lanes.size(), 6u);
}

TEST_F(InputTest, EscapeAndBackPause) {
  input.InjectKey(SDLK_ESCAPE, true);
  input.InjectKey(SDLK_ESCAPE, false);
  input.InjectKey(SDLK_AC_BACK, true);
  input.InjectKey(SDLK_AC_BACK, false);
  Frames(1);
  // One pause for each key pressed; the releases add none.
  EXPECT_EQ(pauses, 2);
  EXPECT_TRUE(lanes.empty());
}

TEST_F(InputTest, HandlersInjectingEventsSeeThemNextFrame) {
  int downs = 0;
  input.onLaneDown.AddListener(&downs, std::function<void(int, int64_t)>([&](int lane, int64_t) {
    ++downs;
    // Queued during the dispatch, so it waits for the next frame. Only lane 0 injects again, which
    // ends the chain after two presses.
    if (lane == 0) input.InjectLane(1, true);
  }));
  input.InjectLane(0, true);
  Frames(1);
  EXPECT_EQ(downs, 1);
  Frames(1);
  EXPECT_EQ(downs, 2);
}

TEST(InputKeyNames, ScriptNamesResolveThroughSdl) {
  EXPECT_EQ(engine::Input::KeyFromName("Escape"), SDLK_ESCAPE);
  // SDL names letter keys in upper case, while their key codes are the lower-case characters.
  EXPECT_EQ(engine::Input::KeyFromName("D"), SDLK_d);
  EXPECT_EQ(engine::Input::KeyFromName("Left"), SDLK_LEFT);
  EXPECT_EQ(engine::Input::KeyFromName("NoSuchKey"), SDLK_UNKNOWN);
}

}  // namespace
