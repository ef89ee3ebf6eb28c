/*
 * Reads a skeleton from JSON text into SkeletonData and samples its animation timelines.
 * LoadSkeletonFile hands the file's text to ParseSkeletonData, which parses the JSON and passes it
 * to Parse. Parse works in a fixed order, bones, then slots, then animations, because each part
 * refers by name to the ones before it and stores the index it finds. A broken rule ends the load
 * through Fail, and the caller gets a null skeleton with a message instead of a partly filled one.
 * SampleVector and SampleColor later read the stored keys through KeyBefore.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/JsonRead.h"
#include "engine/render/Shapes.h"

namespace engine::anim {

namespace {

using detail::Fail;
using detail::ParseError;
using detail::Reader;
using detail::ReadKeys;
using detail::kFix;
using detail::Json;

// Every shape type ends up as one outline, so colours, gradient, tessellation and line width are
// handled once after the branches. The checks rely on Fail not returning: the code after each one
// assumes that the value is valid.
void ReadShape(const Reader& r, const Json& shape, const std::string& record, AttachmentData& out) {
  std::string type = r.Text(shape, record, "type", true);
  out.kind = AttachmentData::Kind::Shape;
  auto& o = out.outline;
  if (type == "circle") {
    float radius = r.Number(shape, record, "radius", 0, true);
    if (radius <= 0) Fail(r.source, record, "radius", "must be above 0");
    shapes::OutlineCircle(o, r.Pair(shape, record, "center", {}), radius, 40);
  } else if (type == "ellipse") {
    Vec2 radii = r.Pair(shape, record, "radii", {}, true);
    if (radii.x <= 0 || radii.y <= 0) Fail(r.source, record, "radii", "must both be above 0");
    shapes::OutlineEllipse(o, r.Pair(shape, record, "center", {}), radii, 40);
  } else if (type == "rect") {
    Vec2 size = r.Pair(shape, record, "size", {}, true);
    if (size.x <= 0 || size.y <= 0) Fail(r.source, record, "size", "must both be above 0");
    Vec2 c = r.Pair(shape, record, "center", {});
    // A corner radius cannot exceed half the shorter side: a 4 by 2 rectangle asking for 3 gets 1.
    // Zero or less takes the plain four-corner branch below.
    float radius = std::min(r.Number(shape, record, "radius", 0), std::min(size.x, size.y) / 2);
    Rect rect{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
    if (radius > 0) {
      shapes::OutlineRoundedRect(o, rect, radius, 6);
    } else {
      o.insert(o.end(), {{rect.x, rect.y}, {rect.x + rect.width, rect.y},
                         {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}});
    }
  } else if (type == "polygon") {
    const Json& points = r.Member(shape, record, "points", &Json::is_array, "a list of [x, y] points");
    if (points.size() < 3) Fail(r.source, record, "points", "needs at least 3 points");
    for (const Json& p : points) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        Fail(r.source, record, "points", "every point must be [x, y], two numbers");
      o.push_back({p[0].get<float>(), p[1].get<float>()});
    }
  } else if (type == "star") {
    float outer = r.Number(shape, record, "outer", 0, true);
    // The inner radius defaults to half the outer one, so outer 2 alone gives inner 1.
    float inner = r.Number(shape, record, "inner", outer * 0.5f);
    // The cast drops any fraction, so 5.9 becomes 5 points and 2.9 fails the minimum of 3.
    int points = static_cast<int>(r.Number(shape, record, "points", 5));
    if (outer <= 0 || inner <= 0 || points < 3) Fail(r.source, record, "outer", "needs outer, inner > 0, points >= 3");
    shapes::OutlineStar(o, r.Pair(shape, record, "center", {}), outer, inner, points,
                        r.Number(shape, record, "rotation", 90));
  } else if (type == "heart") {
    float size = r.Number(shape, record, "size", 0, true);
    if (size <= 0) Fail(r.source, record, "size", "must be above 0");
    shapes::OutlineHeart(o, r.Pair(shape, record, "center", {}), size, 40);
  } else if (type == "arrow") {
    float length = r.Number(shape, record, "length", 0, true);
    if (length <= 0) Fail(r.source, record, "length", "must be above 0");
    // Head and shaft default to shares of the length, so an arrow of length 10 has a head 9 wide
    // and 5 long on a shaft 4 wide.
    shapes::OutlineArrow(o, r.Pair(shape, record, "center", {}), r.Number(shape, record, "direction", 90),
                         length, r.Number(shape, record, "headWidth", length * 0.9f),
                         r.Number(shape, record, "headLength", length * 0.5f),
                         r.Number(shape, record, "shaftWidth", length * 0.4f),
                         r.Number(shape, record, "corner", 0));
  } else {
    Fail(r.source, record, "type",
         "\"" + type + "\" is not a shape; use circle, ellipse, rect, polygon, star, heart or arrow");
  }
  out.fill = r.Colour(shape, record, "fill", Color::White());
  if (shape.contains("fillBottom")) {
    out.gradient = true;
    out.fillBottom = r.Colour(shape, record, "fillBottom", out.fill);
    // The gradient spans the outline's own height: y values from -1 to 3 put fill at 3 and
    // fillBottom at -1. Reading front() needs a non-empty outline, so this must come after the
    // shape branches.
    float top = o.front().y, bottom = o.front().y;
    for (Vec2 p : o) top = std::max(top, p.y), bottom = std::min(bottom, p.y);
    out.gradientTop = top;
    out.gradientBottom = bottom;
  }
  // Tessellating here, once per load, lets drawing reuse the polygon instead of working it out
  // from the outline each time.
  out.polygon = shapes::Tessellate(o);
  out.line = r.Colour(shape, record, "line", Color::Black());
  out.lineWidth = r.Number(shape, record, "lineWidth", 0);
  if (out.lineWidth < 0) Fail(r.source, record, "lineWidth", "must be 0 or more");
}

// Builds the whole skeleton or leaves through Fail at the first problem. Each record string grows
// as more is known, from the index to the name, so that messages can point at the exact entry.
std::shared_ptr<SkeletonData> Parse(const Json& root, const std::string& source) {
  Reader r{source};
  if (!root.is_object()) Fail(source, "file", "(top level)", "must be a JSON object");
  auto data = std::make_shared<SkeletonData>();
  data->name = r.Text(root, "file", "name", true);
  if (root.contains("bounds")) {
    const Json& b = root["bounds"];
    if (!b.is_array() || b.size() != 4 || !std::all_of(b.begin(), b.end(), [](const Json& v) { return v.is_number(); }))
      Fail(source, "file", "bounds", "must be [x, y, width, height]");
    data->bounds = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
  }

  const Json& bones = r.Member(root, "file", "bones", &Json::is_array, "a list of bones");
  if (bones.empty()) Fail(source, "file", "bones", "needs at least one bone (the root)");
  for (size_t i = 0; i < bones.size(); ++i) {
    const Json& b = bones[i];
    std::string record = "bone " + std::to_string(i);
    if (!b.is_object()) Fail(source, record, "name", "a bone must be an object");
    BoneData bone;
    bone.name = r.Text(b, record, "name", true);
    record += " (" + bone.name + ")";
    // Names must be unique because parents, slots and timelines find their bone by name, and the
    // search returns the first match.
    if (data->FindBone(bone.name) >= 0) Fail(source, record, "name", "another bone already has this name");
    std::string parent = r.Text(b, record, "parent", false);
    if (!parent.empty()) {
      // The current bone is not in the list yet, so a parent can only be an earlier bone. This
      // rules out cycles and self-parenting, and gives Skeleton::UpdateWorldTransform the
      // parents-first order it depends on.
      bone.parent = data->FindBone(parent);
      if (bone.parent < 0) Fail(source, record, "parent", "\"" + parent + "\" is not a bone listed before this one");
    } else if (i != 0) {
      Fail(source, record, "parent", "only the first bone may be without a parent");
    }
    bone.position = {r.Number(b, record, "x", 0), r.Number(b, record, "y", 0)};
    bone.rotation = r.Number(b, record, "rotation", 0);
    // Scale defaults to 1, not 0, so a bone that leaves it out keeps its size.
    bone.scale = {r.Number(b, record, "scaleX", 1), r.Number(b, record, "scaleY", 1)};
    data->bones.push_back(std::move(bone));
  }

  // The order of this list is kept, and it decides which slot is drawn over which.
  const Json& slots = r.Member(root, "file", "slots", &Json::is_array, "a list of slots in draw order");
  for (size_t i = 0; i < slots.size(); ++i) {
    const Json& s = slots[i];
    std::string record = "slot " + std::to_string(i);
    if (!s.is_object()) Fail(source, record, "name", "a slot must be an object");
    SlotData slot;
    slot.name = r.Text(s, record, "name", true);
    record += " (" + slot.name + ")";
    if (data->FindSlot(slot.name) >= 0) Fail(source, record, "name", "another slot already has this name");
    std::string bone = r.Text(s, record, "bone", true);
    slot.bone = data->FindBone(bone);
    if (slot.bone < 0) Fail(source, record, "bone", "\"" + bone + "\" is not a bone of this skeleton");
    slot.color = r.Colour(s, record, "color", Color::White());
    // The attachment has one kind, so both together are refused. A slot with neither is allowed
    // and keeps its default attachment.
    if (s.contains("shape") && s.contains("picture")) Fail(source, record, "shape", "a slot has a shape or a picture, not both");
    if (s.contains("shape")) {
      const Json& shape = r.Member(s, record, "shape", &Json::is_object, "an object");
      ReadShape(r, shape, record + " shape", slot.attachment);
    } else if (s.contains("picture")) {
      const Json& pic = r.Member(s, record, "picture", &Json::is_object, "an object");
      slot.attachment.kind = AttachmentData::Kind::Picture;
      slot.attachment.picture = r.Text(pic, record + " picture", "name", true);
      slot.attachment.center = r.Pair(pic, record + " picture", "center", {});
      slot.attachment.size = r.Pair(pic, record + " picture", "size", {}, true);
      slot.attachment.fill = r.Colour(pic, record + " picture", "tint", Color::White());
    }
    data->slots.push_back(std::move(slot));
  }

  const Json& animations = r.Member(root, "file", "animations", &Json::is_object, "an object of named animations");
  for (auto it = animations.begin(); it != animations.end(); ++it) {
    Animation anim;
    anim.name = it.key();
    std::string record = "animation \"" + anim.name + "\"";
    const Json& a = it.value();
    if (!a.is_object()) Fail(source, record, anim.name, "an animation must be an object");
    if (a.contains("bones")) {
      const Json& boneTimelines = r.Member(a, record, "bones", &Json::is_object, "an object of bone names");
      for (auto b = boneTimelines.begin(); b != boneTimelines.end(); ++b) {
        // Names are resolved to indices once here, so a timeline carries a plain index in target.
        // What the index refers to depends on property: a slot for Color, a bone for the other
        // three.
        int bone = data->FindBone(b.key());
        std::string boneRecord = record + " bone \"" + b.key() + "\"";
        if (bone < 0) Fail(source, boneRecord, b.key(), "is not a bone of this skeleton");
        if (!b.value().is_object()) Fail(source, boneRecord, b.key(), "must be an object of rotate/translate/scale keys");
        for (auto p = b.value().begin(); p != b.value().end(); ++p) {
          Timeline t;
          t.target = bone;
          if (p.key() == "rotate") t.property = Timeline::Property::Rotate;
          else if (p.key() == "translate") t.property = Timeline::Property::Translate;
          else if (p.key() == "scale") t.property = Timeline::Property::Scale;
          else Fail(source, boneRecord, p.key(), "is not a bone timeline; use rotate, translate or scale");
          ReadKeys(r, p.value(), boneRecord + " " + p.key(), t);
          anim.timelines.push_back(std::move(t));
        }
      }
    }
    if (a.contains("slots")) {
      const Json& slotTimelines = r.Member(a, record, "slots", &Json::is_object, "an object of slot names");
      for (auto s = slotTimelines.begin(); s != slotTimelines.end(); ++s) {
        int slot = data->FindSlot(s.key());
        std::string slotRecord = record + " slot \"" + s.key() + "\"";
        if (slot < 0) Fail(source, slotRecord, s.key(), "is not a slot of this skeleton");
        if (!s.value().is_object()) Fail(source, slotRecord, s.key(), "must be an object with \"color\" keys");
        for (auto p = s.value().begin(); p != s.value().end(); ++p) {
          if (p.key() != "color") Fail(source, slotRecord, p.key(), "is not a slot timeline; use color");
          Timeline t;
          t.property = Timeline::Property::Color;
          t.target = slot;
          ReadKeys(r, p.value(), slotRecord + " color", t);
          anim.timelines.push_back(std::move(t));
        }
      }
    }
    // The default length is the latest last key over all timelines: last keys at 0.5 and 1.2 give
    // 1.2. This needs at least one key in each timeline, with the latest at the back.
    for (const Timeline& t : anim.timelines) anim.duration = std::max(anim.duration, t.keys.back().time);
    if (a.contains("duration")) {
      // An explicit length lets a held pose last longer than its last key.
      float d = r.Number(a, record, "duration", 0);
      // Equal is accepted; a shorter length would cut off keys, so it is an error and not a trim.
      if (d < anim.duration) Fail(source, record, "duration", "is shorter than the animation's last key");
      anim.duration = d;
    }
    data->animations.push_back(std::move(anim));
  }
  return data;
}

// Index of the key at or before `time`; -1 before the first.
int KeyBefore(const std::vector<Keyframe>& keys, float time) {
  // The search finds the first key later than time, and one step back is the key in force. With
  // keys at 0, 0.5 and 1, time 0.5 gives index 1, time 2 gives 2 and a time below 0 gives -1. Keys
  // must be in ascending time.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

}  // namespace

// Holds the first value before the first key and the last value after the last key. The timeline
// must have at least one key, since front() is read without a check.
Vec2 SampleVector(const Timeline& timeline, float time) {
  const auto& keys = timeline.keys;
  int i = KeyBefore(keys, time);
  if (i < 0) return keys.front().value;
  // A stepped key holds its value until the next key's time, then jumps.
  if (i + 1 >= static_cast<int>(keys.size()) || keys[i].curve == CurveType::Stepped) return keys[i].value;
  const Keyframe& a = keys[i];
  const Keyframe& b = keys[i + 1];
  // The next key is strictly later than time and this one is not, so the divisor is above zero.
  // Between keys at 1 and 3, time 1.5 gives 0.25, a quarter of the way from a to b.
  return Lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

// Follows the same rules as SampleVector, but reads each key's color instead of its value.
Color SampleColor(const Timeline& timeline, float time) {
  const auto& keys = timeline.keys;
  int i = KeyBefore(keys, time);
  if (i < 0) return keys.front().color;
  if (i + 1 >= static_cast<int>(keys.size()) || keys[i].curve == CurveType::Stepped) return keys[i].color;
  const Keyframe& a = keys[i];
  const Keyframe& b = keys[i + 1];
  return Lerp(a.color, b.color, (time - a.time) / (b.time - a.time));
}

// A linear search by name that returns -1 when nothing matches; Parse uses that both to reject
// duplicates and to detect unknown names.
int SkeletonData::FindBone(std::string_view boneName) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == slotName) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the animations vector, so it holds only while that vector is left
// unchanged.
const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
  for (const Animation& a : animations)
    if (a.name == animationName) return &a;
  return nullptr;
}

// Accepts # followed by 6 or 8 hex digits in either case. On failure it returns false and leaves
// out untouched, because out is written only after every digit has passed.
bool ParseHexColor(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  auto hex = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  // Alpha stays at 1 when the text has only six digits.
  float channels[4] = {1, 1, 1, 1};
  // The length check leaves an even number of digits after the #, so i + 1 stays inside the text
  // and c stays below 4.
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int hi = hex(text[i]), lo = hex(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Two digits give 0 to 255, scaled to 0 to 1: 80 is 8 * 16 + 0 = 128, or about 0.502.
    channels[c] = (hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// Text that is not JSON and JSON that breaks a skeleton rule are caught separately, and both come
// back as a null skeleton with a message. On success the message is empty. The source is used only
// to label messages.
SkeletonLoadResult ParseSkeletonData(std::string_view jsonText, const std::string& source) {
  Json root;
  try {
    root = Json::parse(jsonText);
  } catch (const Json::parse_error& e) {
    return {nullptr, source + ": not valid JSON (" + e.what() + "); " + kFix};
  }
  try {
    return {Parse(root, source), ""};
  } catch (const ParseError& e) {
    return {nullptr, e.message};
  }
}

SkeletonLoadResult LoadSkeletonFile(const std::string& path) {
  // Binary mode hands the bytes to the parser unchanged, with no line-ending translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, path + ": cannot be read; check that the file exists (skeletons live in assets/skeletons/)"};
  std::ostringstream text;
  text << in.rdbuf();
  // The path doubles as the source name, so parse messages name the file.
  return ParseSkeletonData(text.str(), path);
}

}  // namespace engine::anim
