#pragma once
// LaneKeyMap: which keys and gamepad buttons press each of the four lanes (two of each a lane). The input
// system holds the map in use; the game changes it from the saved settings and the controls page.

#include <SDL.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaneKeyMap {
  static constexpr int kLanes = 4;
  static constexpr int kSlots = 2;
  // What the player calls each lane; the refusals below name lanes this way.
  static constexpr std::array<const char*, kLanes> kLaneNames{"Left", "Down", "Up", "Right"};

  // Lanes 0..3 (Left, Down, Up, Right): D F J K and the arrow keys; X A Y B and the d-pad.
  std::array<std::array<SDL_Keycode, kSlots>, kLanes> keys{{{SDLK_d, SDLK_LEFT},
                                                            {SDLK_f, SDLK_DOWN},
                                                            {SDLK_j, SDLK_UP},
                                                            {SDLK_k, SDLK_RIGHT}}};
  std::array<std::array<int, kSlots>, kLanes> buttons{{{SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                                                       {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
                                                       {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_DPAD_UP},
                                                       {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}}};

  // −1 for keys and buttons that press no lane.
  [[nodiscard]] int LaneOfKey(SDL_Keycode key) const;
  [[nodiscard]] int LaneOfButton(int button) const;

  // Binds `key` to `slot` of `lane`. Refused (nullopt on success, else the reason, for the player) when the
  // key is one the game keeps for itself (Escape, Return, Tab, Back) or already presses another slot.
  [[nodiscard]] std::optional<std::string> BindKey(int lane, int slot, SDL_Keycode key);
  [[nodiscard]] std::optional<std::string> BindButton(int lane, int slot, int button);

  // Names as SDL spells them ("D", "Left"; "x", "dpleft"), lane by lane, two a lane.
  [[nodiscard]] std::vector<std::string> KeyNames() const;
  [[nodiscard]] std::vector<std::string> ButtonNames() const;
  // Reads names back; a list that is not eight distinct bindable names leaves the map as it is and says why.
  [[nodiscard]] std::optional<std::string> SetKeyNames(const std::vector<std::string>& names);
  [[nodiscard]] std::optional<std::string> SetButtonNames(const std::vector<std::string>& names);

  // "D", "Left", "Space": what a lane button shows for a key.
  [[nodiscard]] static std::string KeyLabel(SDL_Keycode key);
  [[nodiscard]] static std::string ButtonLabel(int button);
  [[nodiscard]] static bool IsReservedKey(SDL_Keycode key);

  bool operator==(const LaneKeyMap&) const = default;
};

}  // namespace engine
