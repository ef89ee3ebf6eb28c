#pragma once
// SkeletonData: the shared, read-only description of a skeletal figure — bones with a rest pose, slots that
// draw a shape or a picture on a bone (their order is the draw order), and named animations of keyframed bone
// rotation, translation and scale and slot colour. Read from JSON (see tools/skelgen for the format's writer).
//
// Many SkeletonAnimation components share one SkeletonData; nothing in it changes after loading.
//
// The file: {"kind": "skeleton", "name", "bounds": [x, y, w, h],
//   "bones": [{"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, ...]   (parents first),
//   "slots": [{"name", "bone", "color": "#rrggbb[aa]", "shape": {...} | "picture": {"name", "size", "center"}}],
//   "animations": {"NAME": {"duration", "bones": {"BONE": {"rotate": [{"time", "angle", "curve"}],
//       "translate" / "scale": [{"time", "x", "y", "curve"}]}}, "slots": {"SLOT": {"color": [{"time", "color"}]}}}}}
// Shapes: circle (center, radius), ellipse (center, radii), rect (center, size, radius), polygon (points),
// star (center, outer, inner, points, rotation), heart (center, size), arrow (center, direction, length,
// headWidth, headLength, shaftWidth, corner); each with fill, optional fillBottom (vertical gradient), line and
// lineWidth. "curve" is "linear" (the default) or "stepped".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Math.h"
#include "engine/render/Shapes.h"

namespace engine::anim {

struct BoneData {
  std::string name;
  int parent = -1;  // index of the parent bone; parents always come before their children
  // Rest pose, relative to the parent: position (skeleton units), rotation (degrees, counter-clockwise), scale.
  Vec2 position{};
  float rotation = 0;
  Vec2 scale{1, 1};
};

// What a slot draws, in its bone's space (y up). The outline is built once when the data is read.
struct AttachmentData {
  enum class Kind { None, Shape, Picture };
  Kind kind = Kind::None;
  // Shape: a closed outline, filled with `fill` (a vertical gradient to `fillBottom` when `gradient`), then
  // optionally stroked with `line` of `lineWidth`.
  std::vector<Vec2> outline;
  // The outline cut into triangles once, when read; drawing only transforms it.
  shapes::PolygonMesh polygon;
  Color fill = Color::White();
  Color fillBottom = Color::White();
  bool gradient = false;
  float gradientTop = 0, gradientBottom = 0;  // local y of the two gradient ends
  Color line = Color::Black();
  float lineWidth = 0;
  // Picture: an atlas sprite name drawn centred on `center` with `size` (skeleton units).
  std::string picture;
  Vec2 center{};
  Vec2 size{1, 1};
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color color = Color::White();  // rest tint, multiplied into the attachment's colours
  AttachmentData attachment;
};

enum class CurveType { Linear, Stepped };

// One key of a timeline. Rotation uses value.x; translation and scale use x and y; colour uses `color`.
struct Keyframe {
  float time = 0;
  Vec2 value{};
  Color color{};
  CurveType curve = CurveType::Linear;  // how the value travels from this key to the next
};

struct Timeline {
  enum class Property { Rotate, Translate, Scale, Color };
  Property property = Property::Rotate;
  int target = 0;  // bone index, or slot index for Color
  std::vector<Keyframe> keys;  // sorted by time, at least one
};

// Rotation and translation keys are offsets added to the rest pose; scale keys multiply it; colour keys replace
// the slot's tint.
struct Animation {
  std::string name;
  float duration = 0;  // seconds; the time of the last key of any timeline
  std::vector<Timeline> timelines;
};

// Value of a timeline at `time` (clamped to its first and last keys).
[[nodiscard]] Vec2 SampleVector(const Timeline& timeline, float time);
[[nodiscard]] Color SampleColor(const Timeline& timeline, float time);

class SkeletonData {
 public:
  std::string name;
  // Bounds of the figure in its rest pose (skeleton units), for framing it in pictures.
  Rect bounds{-1, 0, 2, 2};
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in draw order
  std::vector<Animation> animations;

  [[nodiscard]] int FindBone(std::string_view boneName) const;
  [[nodiscard]] int FindSlot(std::string_view slotName) const;
  [[nodiscard]] const Animation* FindAnimation(std::string_view animationName) const;
};

struct SkeletonLoadResult {
  std::shared_ptr<const SkeletonData> data;  // nullptr on error
  std::string error;                         // "" on success
};

// Reads a skeleton from JSON text; `source` names the file in error messages. Every error names the file, the
// record and the field, and says what to fix; nothing is half-loaded.
[[nodiscard]] SkeletonLoadResult ParseSkeletonData(std::string_view jsonText, const std::string& source);
[[nodiscard]] SkeletonLoadResult LoadSkeletonFile(const std::string& path);

// Colours in the files are "#rrggbb" or "#rrggbbaa"; false when the text is neither.
[[nodiscard]] bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine::anim
