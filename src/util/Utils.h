#pragma once
// General helpers for the screens: count-up texts, animated fills and widths, grouped thousands, and two
// collection checks.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Text;
class Image;
class RectTransform;
}  // namespace engine

class Utils {
 public:
  // Counts `text` from `start` to `end` over `duration` seconds after `delay`, writing whole numbers (truncated
  // toward zero, plain digits) and ending on `end` as a float holds it. It runs on real time: this first sets
  // the tweens' default time mode to real, for every tween made without its own mode from now on. Earlier
  // count-ups on the same text are not stopped.
  static void ChangeText(engine::Text* text, int start, int end, float duration, float delay);
  // Moves the image's fill amount from `start` to `end` over `duration` seconds after `delay`.
  static void ChangeImageFill(engine::Image* image, float start, float end, float duration, float delay);
  // Moves the rectangle's width from its current width to `end` over `duration` seconds; the height stays at
  // what it is now.
  static void ChangeImageWidth(engine::RectTransform* image, float end, float duration);

  // Digits grouped by thousands with the current locale's group separator, no decimals ("-1,234,567").
  [[nodiscard]] static std::string ToFormatString(int64_t s);
  // The same with a given separator and grouping (digits per group from the right, the last repeating, as in
  // std::numpunct::grouping()).
  [[nodiscard]] static std::string FormatGrouped(int64_t s, std::string_view separator,
                                                 std::string_view grouping = "\3");
  // The group separator ToFormatString uses: the current locale's, else ",".
  [[nodiscard]] static const std::string& GroupSeparator();

  // True when the dictionary is missing or empty.
  template <class Map>
  [[nodiscard]] static bool CheckIsNullOrEmpty(const Map* collection) {
    return !collection || collection->empty();
  }
  // The list's last element; a value-initialised one when the list is missing or empty.
  template <class List>
  [[nodiscard]] static typename List::value_type GetLast(const List* collection) {
    if (!collection || collection->empty()) return typename List::value_type{};
    return collection->back();
  }
};
