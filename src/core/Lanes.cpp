/*
 * Turns a lane's number or name, as text, into its index, trying the single digit first and then
 * the table's names.
 */
#include "core/Lanes.h"

#include <cctype>

namespace lanes {

int FromName(std::string_view text) {
  // With four lanes "3" gives 3, while "4" matches no name either and ends as -1.
  if (text.size() == 1 && text[0] >= '0' && text[0] < char('0' + kCount)) return text[0] - '0';
  for (int lane = 0; lane < kCount; ++lane) {
    const std::string_view name = kLanes[size_t(lane)].name;
    if (name.size() != text.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) {
      // The casts matter: std::tolower is undefined for a negative char other than EOF.
      same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(text[i]));
    }
    if (same) return lane;
  }
  return -1;
}

}  // namespace lanes
