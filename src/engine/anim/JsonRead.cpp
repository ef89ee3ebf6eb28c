/*
 * Checks and converts single JSON members for the animation parsers, and reads whole key lists on
 * top of that. A problem leaves through Fail as a ParseError, so the readers either return a
 * usable value or do not return. The caller passes the record name used in the message and should
 * have checked that the value is an object, because a lookup in anything else merely finds
 * nothing.
 */
#include "engine/anim/JsonRead.h"

namespace engine::anim::detail {

// It never returns, which is why callers go on to use the value after a failed check without an
// else.
void Fail(const std::string& source, const std::string& record, const std::string& field, const std::string& what) {
  throw ParseError{source + ": " + record + ", field \"" + field + "\": " + what + " (" + kFix + ")"};
}

float Reader::Number(const Json& obj, const std::string& record, const char* field, float fallback,
                     bool required) const {
  auto it = obj.find(field);
  if (it == obj.end()) {
    if (required) Fail(source, record, field, "is missing; it must be a number");
    // The fallback covers an absent field alone; one that is present with the wrong type, null
    // included, is an error even when optional.
    return fallback;
  }
  if (!it->is_number()) Fail(source, record, field, "must be a number");
  return it->get<float>();
}

Vec2 Reader::Pair(const Json& obj, const std::string& record, const char* field, Vec2 fallback, bool required) const {
  auto it = obj.find(field);
  if (it == obj.end()) {
    if (required) Fail(source, record, field, "is missing; it must be [x, y]");
    return fallback;
  }
  // The size is tested before the elements, because indexing a const array past its end is
  // undefined.
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    Fail(source, record, field, "must be [x, y], two numbers");
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

Color Reader::Colour(const Json& obj, const std::string& record, const char* field, Color fallback,
                     bool required) const {
  auto it = obj.find(field);
  if (it == obj.end()) {
    if (required) Fail(source, record, field, "is missing; it must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return fallback;
  }
  Color c;
  if (!it->is_string() || !ParseHexColor(it->get<std::string>(), c))
    Fail(source, record, field, "must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
  return c;
}

std::string Reader::Text(const Json& obj, const std::string& record, const char* field, bool required) const {
  auto it = obj.find(field);
  if (it == obj.end()) {
    if (required) Fail(source, record, field, "is missing; it must be a text");
    return {};
  }
  if (!it->is_string()) Fail(source, record, field, "must be a text");
  return it->get<std::string>();
}

// The type test is passed in as a member function such as &Json::is_array, and kind is its wording
// for the message. The result refers into obj, so obj must outlive it.
const Json& Reader::Member(const Json& obj, const std::string& record, const char* field, bool (Json::*is)() const,
                           const char* kind) const {
  auto it = obj.find(field);
  if (it == obj.end()) Fail(source, record, field, std::string("is missing; it must be ") + kind);
  if (!((*it).*is)()) Fail(source, record, field, std::string("must be ") + kind);
  return *it;
}

void ReadKeys(const Reader& r, const Json& keys, const std::string& record, Timeline& timeline) {
  if (!keys.is_array() || keys.empty()) Fail(r.source, record, "keys", "must be a non-empty list of keys");
  // Starting below zero lets a first key at time 0 pass the order check. Times of 0, 0.5, 0.5 fail
  // at the third key.
  float previous = -1;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Json& k = keys[i];
    std::string keyRecord = record + " key " + std::to_string(i);
    if (!k.is_object()) Fail(r.source, keyRecord, "time", "a key must be an object with \"time\"");
    Keyframe key;
    key.time = r.Number(k, keyRecord, "time", 0, true);
    if (key.time < 0) Fail(r.source, keyRecord, "time", "must be 0 or more");
    if (key.time <= previous) Fail(r.source, keyRecord, "time", "keys must be in strictly increasing time order");
    previous = key.time;
    switch (timeline.property) {
      case Timeline::Property::Rotate:
        key.value.x = r.Number(k, keyRecord, "angle", 0, true);
        break;
      case Timeline::Property::Translate:
        // A left-out axis means no change, so {"x": 3} gives an offset of (3, 0).
        key.value = {r.Number(k, keyRecord, "x", 0), r.Number(k, keyRecord, "y", 0)};
        break;
      case Timeline::Property::Scale:
        // Scale is multiplied onto the rest value, so a left-out axis defaults to 1; 0 would
        // flatten the figure.
        key.value = {r.Number(k, keyRecord, "x", 1), r.Number(k, keyRecord, "y", 1)};
        break;
      case Timeline::Property::Color:
        key.color = r.Colour(k, keyRecord, "color", {}, true);
        break;
    }
    std::string curve = r.Text(k, keyRecord, "curve", false);
    // A missing curve and "linear" both leave the keyframe's default curve in place.
    if (curve == "stepped") {
      key.curve = CurveType::Stepped;
    } else if (!curve.empty() && curve != "linear") {
      Fail(r.source, keyRecord, "curve", "\"" + curve + "\" is not a curve; use \"linear\" or \"stepped\"");
    }
    timeline.keys.push_back(key);
  }
}

}  // namespace engine::anim::detail
