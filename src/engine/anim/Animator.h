#pragma once
// Frame animation: an Animator plays named states of an AnimatorData on its object — keyframed offsets of the
// object's position, rotation and scale, a tint, and picture changes — for figures drawn as one picture.
//
// The offsets are relative to the object's transform when the data was set (its rest), so a layout can
// place the object freely. The picture and tint are handed to `applyLook`, which the owner wires to whatever
// draws the picture (a canvas Image, a SpriteRenderer).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine::anim {

struct SpriteKey {
  float time = 0;
  std::string picture;
};

// One state and its clip.
struct AnimatorState {
  std::string name;
  float length = 0;  // seconds
  bool loop = true;
  std::vector<Timeline> timelines;  // Rotate, Translate, Scale or Color; `target` unused
  std::vector<SpriteKey> sprites;   // stepped picture changes, by time
};

class AnimatorData {
 public:
  std::string name;
  std::string picture;   // the picture shown at rest (usually the character's avatar)
  Vec2 size{1, 1};       // the picture's size, in the units of the object it is drawn on
  std::string defaultState;
  std::vector<AnimatorState> states;  // in authored order

  [[nodiscard]] const AnimatorState* FindState(std::string_view stateName) const;
};

struct AnimatorLoadResult {
  std::shared_ptr<const AnimatorData> data;
  std::string error;
};
[[nodiscard]] AnimatorLoadResult ParseAnimatorData(std::string_view jsonText, const std::string& source);
[[nodiscard]] AnimatorLoadResult LoadAnimatorFile(const std::string& path);

// What a state looks like at one moment.
struct AnimatorSample {
  Vec2 offset{};
  float rotation = 0;  // degrees
  Vec2 scale{1, 1};
  Color tint = Color::White();
  std::string_view picture;
};
[[nodiscard]] AnimatorSample SampleState(const AnimatorData& data, const AnimatorState& state, float time);

struct AnimatorClipInfo {
  std::string_view name;
  float length = 0;
};

class Animator : public Component {
 public:
  // Sets the data and the rest transform (the object's transform now) and plays the default state.
  void SetController(std::shared_ptr<const AnimatorData> data);
  [[nodiscard]] const AnimatorData* controller() const { return data_.get(); }

  // Plays `stateName` from its start. Logs and keeps the current state when the data has no such state.
  bool Play(std::string_view stateName);
  // Playback speed (1 = as authored); the game's time scale applies on top.
  float speed = 1;

  [[nodiscard]] std::string_view currentStateName() const;
  // Seconds into the current state.
  [[nodiscard]] float stateTime() const { return time_; }
  // Fraction of the current clip played (above 1 once a clip has played through).
  [[nodiscard]] float normalizedTime() const;
  // A state is playing and has not reached the end of a non-looping clip.
  [[nodiscard]] bool isPlaying() const;
  // Every clip of the controller, in authored order.
  [[nodiscard]] std::vector<AnimatorClipInfo> clips() const;
  // Length of the first clip named `stateName`; a negative value when there is none.
  [[nodiscard]] float ClipLength(std::string_view stateName) const;

  // The current look, as last applied.
  [[nodiscard]] const AnimatorSample& sample() const { return sample_; }
  // Called after each application with the picture and tint to show.
  std::function<void(std::string_view picture, Color tint)> applyLook;

  // Advances and applies as Update would.
  void Advance(float deltaSeconds);

 protected:
  void Update() override;

 private:
  void ApplyNow();

  std::shared_ptr<const AnimatorData> data_;
  const AnimatorState* state_ = nullptr;
  float time_ = 0;
  Vec3 restPosition_{};
  float restRotation_ = 0;
  Vec3 restScale_{1, 1, 1};
  bool hasRest_ = false;
  AnimatorSample sample_;
};

}  // namespace engine::anim
