#pragma once
// Where an installed program finds what it ships with: beside the program, or under its install prefix
// (PREFIX/bin/lanebeat → PREFIX/share/...), so the game runs from any working directory and can be moved.

#include <string>
#include <string_view>

namespace engine::install {

// The folder of the running program, without a trailing slash; "" when the platform cannot say.
[[nodiscard]] std::string ProgramFolder();

// The first of `candidates` (relative to the program's folder, such as "../share/lanebeat/assets") that
// exists, as a full path; "" when none does.
[[nodiscard]] std::string FindBesideProgram(std::initializer_list<std::string_view> candidates);

}  // namespace engine::install
