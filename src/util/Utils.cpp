#include "util/Utils.h"

#include <locale>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"

namespace {

std::string Utf8(wchar_t wc) {
  auto c = uint32_t(wc);
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

struct Grouping {
  std::string separator = ",";
  std::string grouping = "\3";
};

// Read once: the environment's locale does not change while the game runs.
const Grouping& LocaleGrouping() {
  static const Grouping g = [] {
    Grouping out;
    try {
      std::locale env("");
      // The wide facet carries separators that are no single byte (a narrow no-break space, say).
      const auto& punct = std::use_facet<std::numpunct<wchar_t>>(env);
      const std::string grouping = punct.grouping();
      const wchar_t sep = punct.thousands_sep();
      // The "C" locale groups nothing: treat it as no locale set.
      if (!grouping.empty() && grouping[0] > 0 && sep != 0) {
        out.separator = Utf8(sep);
        out.grouping = grouping;
      }
    } catch (const std::runtime_error&) {
      // LANG names a locale this system lacks.
    }
    return out;
  }();
  return g;
}

}  // namespace

void Utils::ChangeText(engine::Text* text, int start, int end, float duration, float delay) {
  engine::tween::SetDefaultTimeMode(engine::tween::TimeMode::Real);
  if (!text) return;
  const float from = float(start);
  engine::tween::To([from] { return from; },
                    // Through 64 bits: a float near the int limit rounds past it.
                    [text](float v) { text->text = std::to_string(int64_t(v)); }, float(end), duration)
      .SetDelay(delay)
      .SetLink(text->object());
}

void Utils::ChangeImageFill(engine::Image* image, float start, float end, float duration, float delay) {
  if (!image) return;
  engine::tween::To([start] { return start; }, [image](float v) { image->SetFillAmount(v); }, end, duration)
      .SetDelay(delay)
      .SetLink(image->object());
}

void Utils::ChangeImageWidth(engine::RectTransform* image, float end, float duration) {
  if (!image) return;
  const float height = image->size().y;
  engine::tween::To([image] { return image->size(); }, [image](engine::Vec2 v) { image->SetSize(v); },
                    engine::Vec2{end, height}, duration)
      .SetLink(image->object());
}

std::string Utils::FormatGrouped(int64_t s, std::string_view separator, std::string_view grouping) {
  // The magnitude as unsigned, so the most negative value has one too.
  uint64_t magnitude = s < 0 ? uint64_t(0) - uint64_t(s) : uint64_t(s);
  std::string digits = std::to_string(magnitude);
  std::string out;
  size_t groupIndex = 0;
  int groupSize = grouping.empty() ? 0 : int(grouping[0]);
  int inGroup = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    if (groupSize > 0 && inGroup == groupSize) {
      out.insert(0, separator);
      inGroup = 0;
      if (groupIndex + 1 < grouping.size()) groupSize = int(grouping[++groupIndex]);
    }
    out.insert(out.begin(), digits[i]);
    ++inGroup;
  }
  if (s < 0) out.insert(out.begin(), '-');
  return out;
}

std::string Utils::ToFormatString(int64_t s) {
  const Grouping& g = LocaleGrouping();
  return FormatGrouped(s, g.separator, g.grouping);
}

const std::string& Utils::GroupSeparator() { return LocaleGrouping().separator; }
