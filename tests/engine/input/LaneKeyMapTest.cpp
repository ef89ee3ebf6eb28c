// Binding lane keys and pad buttons: conflicts refused, names stored and read back, the input system using
// the map it is given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/LaneKeyMap.h"

namespace {

using engine::LaneKeyMap;

}  // namespace

// Binding returns a reason when it refuses and nothing when it accepts, so a false result means
// success here and in the tests below.
TEST(LaneKeyMap, ABindingThatTakesAnotherSlotsKeyOrAMenuKeyIsRefusedWithAReason) {
  struct Case {
    int lane, slot;
    SDL_Keycode key;
    bool accepted;
    const char* says;  // part of the refusal
  };
  // The cases start from the default map: D, F, J and K in slot 0 of lanes 0 to 3, and the arrow
  // keys in slot 1. A refusal names the key first and then the lane it already plays.
  const Case cases[] = {
      {0, 0, SDLK_a, true, ""},
      {0, 0, SDLK_f, false, "F already plays Down"},
      {3, 1, SDLK_LEFT, false, "Left already plays Left"},
      {0, 1, SDLK_d, false, "D already plays Left"},  // the lane's other slot is taken too
      {2, 0, SDLK_j, true, ""},                       // its own key again: nothing changes
      {1, 1, SDLK_ESCAPE, false, "kept for the menus"},
      {1, 1, SDLK_RETURN, false, "kept for the menus"},
      {1, 1, SDLK_TAB, false, "kept for the menus"},
      {4, 0, SDLK_z, false, "no such lane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + " on lane " + std::to_string(c.lane));
    // Each case gets a new map, so an accepted binding cannot cause a conflict in a later one.
    LaneKeyMap map;
    const LaneKeyMap before = map;
    const auto refused = map.BindKey(c.lane, c.slot, c.key);
    // An accepted binding has no reason to report, hence the negation.
    EXPECT_EQ(!refused, c.accepted);
    if (refused) {
      EXPECT_NE(refused->find(c.says), std::string::npos) << *refused;
      EXPECT_EQ(map, before) << "a refused binding changes nothing";
    } else {
      EXPECT_EQ(map.LaneOfKey(c.key), c.lane);
    }
  }
  LaneKeyMap map;
  ASSERT_FALSE(map.BindKey(0, 0, SDLK_a));
  EXPECT_EQ(map.LaneOfKey(SDLK_d), -1) << "the old key plays nothing now";
}

TEST(LaneKeyMap, PadButtonsRefuseConflictsAndThePauseButtons) {
  LaneKeyMap map;
  // True means refused. A already plays lane 1 by default, and Start is kept for pausing.
  EXPECT_TRUE(map.BindButton(0, 0, SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(map.BindButton(0, 0, SDL_CONTROLLER_BUTTON_START));
  EXPECT_FALSE(map.BindButton(0, 0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  EXPECT_EQ(map.LaneOfButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 0);
  // The left shoulder took the slot that X had, so X plays no lane any more.
  EXPECT_EQ(map.LaneOfButton(SDL_CONTROLLER_BUTTON_X), -1);
}

TEST(LaneKeyMap, NamesReadBackOnlyAsEightDistinctKeys) {
  LaneKeyMap map;
  ASSERT_FALSE(map.BindKey(0, 0, SDLK_a));
  // Together with the binding above this changes the first and the last of the eight names, so a
  // list read back in another order would show.
  ASSERT_FALSE(map.BindKey(3, 1, SDLK_SPACE));
  LaneKeyMap back;
  ASSERT_FALSE(back.SetKeyNames(map.KeyNames()));
  EXPECT_EQ(back, map);
  ASSERT_FALSE(map.BindButton(1, 0, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
  ASSERT_FALSE(back.SetButtonNames(map.ButtonNames()));
  // Buttons have their own list of names; reading them back needs the same order as writing them.
  EXPECT_EQ(back.buttons, map.buttons);

  struct Bad {
    std::vector<std::string> names;
    const char* says;
  };
  // Names go lane by lane, slot 0 before slot 1. Each list breaks one rule: too short, an unknown
  // name, a key used twice, a menu key.
  const Bad bad[] = {
      {{"A", "Left", "F", "Down", "J", "Up", "K"}, "7 names"},
      {{"A", "Left", "F", "Down", "J", "Up", "K", "Nope"}, "no key name"},
      {{"A", "Left", "F", "Down", "J", "Up", "K", "A"}, "already plays"},
      {{"A", "Left", "F", "Down", "J", "Up", "K", "Escape"}, "kept for the menus"},
  };
  for (const Bad& b : bad) {
    LaneKeyMap m;
    const auto why = m.SetKeyNames(b.names);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(b.says), std::string::npos) << *why;
    // Three of the lists fail only at their last name, so a map filled in while reading would be
    // left half changed.
    EXPECT_EQ(m, LaneKeyMap{}) << "the map stays as it was";
  }
}

TEST(LaneKeyMapInput, TheInputSystemPressesLanesWithTheMapItIsGivenAndCapturesABinding) {
  // No engine runs here, so the test calls the dispatch itself in place of a frame.
  engine::Input input(false);
  std::vector<std::pair<int, bool>> lanes;
  int owner = 0;
  input.onLaneDown.AddListener(&owner, [&](int lane, int64_t) { lanes.push_back({lane, true}); });
  input.onLaneUp.AddListener(&owner, [&](int lane, int64_t) { lanes.push_back({lane, false}); });
  LaneKeyMap map;
  ASSERT_FALSE(map.BindKey(0, 0, SDLK_a));
  input.SetLaneMap(map);
  // A has replaced D in the map, so of these two keys only A presses lane 0.
  input.InjectKey(SDLK_d, true);
  input.InjectKey(SDLK_a, true);
  input.DispatchInput();
  EXPECT_EQ(lanes, (std::vector<std::pair<int, bool>>{{0, true}}));
  EXPECT_EQ(input.lastDevice(), engine::Input::Device::Keyboard);
  // Moving A off the lane while it is held lets the lane go.
  input.SetLaneMap(LaneKeyMap{});
  // The release was reported by the map change itself, with no dispatch in between.
  EXPECT_EQ(lanes.back(), (std::pair<int, bool>{0, false}));
  EXPECT_FALSE(input.IsLaneHeld(0));
  input.InjectKey(SDLK_a, false);
  input.InjectKey(SDLK_d, false);
  input.DispatchInput();
  // D was already down when the default map gave it lane 0 again. That counts as no press, and its
  // release reports nothing either: one press and one release remain.
  EXPECT_EQ(lanes.size(), 2u);

  // Waiting for a binding: the next key goes to the capture alone.
  SDL_Keycode captured = SDLK_UNKNOWN;
  int pauses = 0;
  input.onPause.AddListener(&owner, [&] { ++pauses; });
  // Set before the events are injected, since it takes the next press that is dispatched.
  input.CaptureNextPress([&](SDL_Keycode key, int) { captured = key; });
  input.InjectKey(SDLK_ESCAPE, true);
  input.InjectKey(SDLK_ESCAPE, false);
  input.InjectKey(SDLK_f, true);
  input.DispatchInput();
  // The capture ends with the press and not with the dispatch, so F in the same batch plays lane 1
  // as usual.
  EXPECT_EQ(captured, SDLK_ESCAPE);
  EXPECT_EQ(pauses, 0) << "the captured Escape pauses nothing";
  EXPECT_EQ(lanes.back(), (std::pair<int, bool>{1, true})) << "the capture took one press only";
  EXPECT_FALSE(input.capturing());

  // A pad button rebound to a lane presses it; the one it replaced presses nothing.
  LaneKeyMap pad;
  ASSERT_FALSE(pad.BindButton(2, 0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  input.SetLaneMap(pad);
  // Cleared after the new map is set, so the list holds nothing but what the pad does.
  lanes.clear();
  for (int button : {int(SDL_CONTROLLER_BUTTON_Y), int(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)}) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::ButtonDown;
    e.button = button;
    // Each button gets a pointer id of its own, which keeps presses of different buttons apart.
    e.pointerId = engine::Input::kGamepadLanePointer - button;
    input.Inject(e);
  }
  input.DispatchInput();
  EXPECT_EQ(lanes, (std::vector<std::pair<int, bool>>{{2, true}}));
  EXPECT_EQ(input.lastDevice(), engine::Input::Device::Gamepad);
}
