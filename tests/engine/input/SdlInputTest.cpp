/*
 * Checks that events from SDL's queue reach the input system in the right form. Small helpers push
 * finger, mouse and key events by hand, and the next frame reads and delivers them. The tests look
 * at pointer ids and positions, at dropped duplicates and key repeats, and at the quit request
 * passed on to the engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineTestFixture.h"
#include "engine/input/Input.h"

namespace {

// SDL's own queue feeding the input system (the dummy video driver; events pushed by hand).
class SdlInputTest : public EngineTest {
 protected:
  engine::Input input{true};
  std::vector<engine::InputEvent> pointers;

  SdlInputTest() {
    engine.AddSystem(&input);
    input.onPointer.AddListener(this, std::function<void(const engine::InputEvent&)>(
                                          [this](const engine::InputEvent& e) { pointers.push_back(e); }));
    // SDL's queue is shared by the whole process, so events left over from earlier would show up
    // among this test's pointers.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  ~SdlInputTest() override { engine.RemoveSystem(&input); }

  // SDL gives finger positions as fractions of the window from 0 to 1, whereas the mouse helper
  // below takes pixels.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }
};

TEST_F(SdlInputTest, FingersArriveAsTheirOwnPointersAndSyntheticMouseEventsAreDropped) {
  Finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f);
  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 135, 480);  // what SDL would make of the finger
  Finger(SDL_FINGERDOWN, 9, 0.75f, 0.9f);
  Finger(SDL_FINGERUP, 5, 0.25f, 0.5f);
  MouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 200);  // a real mouse
  Frames(1);
  // Five events went in. The mouse press marked with SDL's touch id is left out, as it would count
  // the first finger twice.
  ASSERT_EQ(pointers.size(), 4u);
  EXPECT_EQ(pointers[0].type, engine::InputEvent::Type::PointerDown);
  // The ids need not be SDL's 5 and 9; what matters is that they differ and that a lift carries
  // the id of its press.
  EXPECT_NE(pointers[0].pointerId, pointers[1].pointerId);
  EXPECT_EQ(pointers[2].pointerId, pointers[0].pointerId) << "the lift belongs to the finger that went down";
  EXPECT_EQ(pointers[2].type, engine::InputEvent::Type::PointerUp);
  // Without a renderer the screen is the 1080 × 1920 reference.
  EXPECT_FLOAT_EQ(pointers[1].position.x, 810);
  // 0.9 × 1920 = 1728, with y counted down from the top as SDL does.
  EXPECT_FLOAT_EQ(pointers[1].position.y, 1728);
  EXPECT_EQ(pointers[3].pointerId, engine::Input::kMousePointer);
  EXPECT_GE(pointers[0].pointerId, 0);
}

TEST_F(SdlInputTest, KeyRepeatsAreNoNewPresses) {
  int downs = 0;
  input.onLaneDown.AddListener(&downs, std::function<void(int, int64_t)>([&downs](int, int64_t) { ++downs; }));
  Key(SDL_KEYDOWN, SDLK_k);
  Key(SDL_KEYDOWN, SDLK_k, true);
  Key(SDL_KEYDOWN, SDLK_k, true);
  Frames(1);
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(input.IsLaneHeld(3));
  Key(SDL_KEYUP, SDLK_k);
  Frames(1);
  // One release is enough, so the repeats did not pile up as further holds on the lane.
  EXPECT_FALSE(input.IsLaneHeld(3));
}

TEST_F(SdlInputTest, QuitAsksTheEngineToStop) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // The quit event is read in the frame's input step, so the request appears only after a frame
  // has run.
  Frames(1);
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
