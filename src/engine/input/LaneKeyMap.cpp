/*
 * Looks up the lane for a pressed key or button, and changes the two slots of a lane under rules
 * that keep one input from playing two slots. Lookups scan the slot tables in lane order. Single
 * changes go through BindKey and BindButton, which check first and write last, so a refusal leaves
 * the table alone. Whole lists read from names go through the same two methods on a copy, which
 * replaces the map once each name has been accepted.
 */
#include "engine/input/LaneKeyMap.h"

namespace engine {

int LaneKeyMap::LaneOfKey(SDL_Keycode key) const {
  // A cleared slot holds SDLK_UNKNOWN, so without this test an unrecognised key would match the
  // first empty slot.
  if (key == SDLK_UNKNOWN) return -1;
  for (int lane = 0; lane < kLanes; ++lane) {
    for (SDL_Keycode k : keys[size_t(lane)]) {
      if (k == key) return lane;
    }
  }
  return -1;
}

int LaneKeyMap::LaneOfButton(int button) const {
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return -1;
  for (int lane = 0; lane < kLanes; ++lane) {
    for (int b : buttons[size_t(lane)]) {
      if (b == button) return lane;
    }
  }
  return -1;
}

bool LaneKeyMap::IsReservedKey(SDL_Keycode key) {
  return key == SDLK_ESCAPE || key == SDLK_AC_BACK || key == SDLK_RETURN || key == SDLK_KP_ENTER ||
         key == SDLK_TAB || key == SDLK_UNKNOWN;
}

std::string LaneKeyMap::KeyLabel(SDL_Keycode key) {
  const char* name = SDL_GetKeyName(key);
  // SDL gives an empty name, not null, for a key it can't name; both become "?".
  return name && *name ? name : "?";
}

std::string LaneKeyMap::ButtonLabel(int button) {
  // The d-pad by its arrows; UTF-8, drawn by the game's font.
  static constexpr const char* kLabels[] = {"A",  "B",  "X",  "Y",  "Back", "Guide", "Start", "L3",
                                            "R3", "LB", "RB", "Pad \xE2\x86\x91", "Pad \xE2\x86\x93",
                                            "Pad \xE2\x86\x90", "Pad \xE2\x86\x92"};
  // The table is indexed by SDL's button value: A is 0 and the d-pad takes 11 to 14. Higher
  // values, such as paddles, fall through to SDL's own name.
  if (button >= 0 && size_t(button) < std::size(kLabels)) return kLabels[button];
  const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button));
  return name ? name : "?";
}

std::optional<std::string> LaneKeyMap::BindKey(int lane, int slot, SDL_Keycode key) {
  if (lane < 0 || lane >= kLanes || slot < 0 || slot >= kSlots) return "There is no such lane key.";
  if (IsReservedKey(key)) return KeyLabel(key) + " is kept for the menus; pick another key.";
  for (int l = 0; l < kLanes; ++l) {
    for (int s = 0; s < kSlots; ++s) {
      // The target slot is skipped, so binding a key where it already sits succeeds. The lane's
      // other slot still counts: with the default keys, F for lane 0 is refused because it plays
      // Down.
      if (keys[size_t(l)][size_t(s)] != key || (l == lane && s == slot)) continue;
      return KeyLabel(key) + " already plays " + kLaneNames[size_t(l)] + "; pick another key.";
    }
  }
  keys[size_t(lane)][size_t(slot)] = key;
  return std::nullopt;
}

std::optional<std::string> LaneKeyMap::BindButton(int lane, int slot, int button) {
  if (lane < 0 || lane >= kLanes || slot < 0 || slot >= kSlots) return "There is no such lane button.";
  // Past this test the button is a real one, so the scan below can't mistake an empty slot, which
  // holds -1, for a duplicate.
  if (button == SDL_CONTROLLER_BUTTON_START || button == SDL_CONTROLLER_BUTTON_BACK ||
      button == SDL_CONTROLLER_BUTTON_GUIDE || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) {
    return ButtonLabel(button) + " is kept for pausing; pick another button.";
  }
  for (int l = 0; l < kLanes; ++l) {
    for (int s = 0; s < kSlots; ++s) {
      if (buttons[size_t(l)][size_t(s)] != button || (l == lane && s == slot)) continue;
      return ButtonLabel(button) + " already plays " + kLaneNames[size_t(l)] + "; pick another button.";
    }
  }
  buttons[size_t(lane)][size_t(slot)] = button;
  return std::nullopt;
}

std::vector<std::string> LaneKeyMap::KeyNames() const {
  std::vector<std::string> out;
  for (const auto& lane : keys) {
    for (SDL_Keycode k : lane) out.push_back(SDL_GetKeyName(k));
  }
  return out;
}

std::vector<std::string> LaneKeyMap::ButtonNames() const {
  std::vector<std::string> out;
  for (const auto& lane : buttons) {
    for (int b : lane) {
      const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b));
      // A std::string can't be made from null, so a button without a name becomes an empty entry
      // and the list keeps its length and order.
      out.push_back(name ? name : "");
    }
  }
  return out;
}

std::optional<std::string> LaneKeyMap::SetKeyNames(const std::vector<std::string>& names) {
  if (names.size() != size_t(kLanes * kSlots)) {
    return "the lane keys hold " + std::to_string(names.size()) + " names, not " + std::to_string(kLanes * kSlots);
  }
  // Work on a copy with emptied slots: the old keys then can't clash with the new ones, so a list
  // that merely swaps D and F is accepted, and an early return leaves this map untouched.
  LaneKeyMap next = *this;
  next.keys = {};
  for (size_t i = 0; i < names.size(); ++i) {
    const SDL_Keycode key = SDL_GetKeyFromName(names[i].c_str());
    if (key == SDLK_UNKNOWN) return "\"" + names[i] + "\" is no key name";
    // Names run lane by lane, so index 5 is lane 2, slot 1. Duplicates within the list are caught
    // here, as earlier names are already bound in the copy.
    if (auto refused = next.BindKey(int(i) / kSlots, int(i) % kSlots, key)) return "\"" + names[i] + "\": " + *refused;
  }
  *this = next;
  return std::nullopt;
}

std::optional<std::string> LaneKeyMap::SetButtonNames(const std::vector<std::string>& names) {
  if (names.size() != size_t(kLanes * kSlots)) {
    return "the lane buttons hold " + std::to_string(names.size()) + " names, not " + std::to_string(kLanes * kSlots);
  }
  LaneKeyMap next = *this;
  // Unlike the keys, these can't be cleared with {}: 0 is the A button, and it would then seem
  // taken in each empty slot.
  for (auto& lane : next.buttons) lane = {SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_BUTTON_INVALID};
  for (size_t i = 0; i < names.size(); ++i) {
    const int button = SDL_GameControllerGetButtonFromString(names[i].c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return "\"" + names[i] + "\" is no gamepad button name";
    if (auto refused = next.BindButton(int(i) / kSlots, int(i) % kSlots, button)) {
      return "\"" + names[i] + "\": " + *refused;
    }
  }
  *this = next;
  return std::nullopt;
}

}  // namespace engine
