#pragma once
// AnimationState: which animations play on a skeleton, on numbered tracks, and how time moves through them.
//
// Each track has a current entry and a queue. SetAnimation replaces the current entry (and drops the queue);
// AddAnimation queues an entry that starts `delay` seconds after the start of the entry before it — or, for a
// delay of 0 or less, when that entry has played once plus `delay`. A change of animation is blended over
// `defaultMix` seconds so poses never jump. Higher tracks are applied over lower ones.
//
// TrackEntry pointers stay valid until the entry is replaced, ends its mix-out or the track is cleared.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"

namespace engine::anim {

inline constexpr float kDefaultMixSeconds = 0.08f;

struct TrackEntry {
  const Animation* animation = nullptr;
  bool loop = false;
  // For a queued entry: seconds after the previous entry started at which this one takes over.
  float delay = 0;
  // Seconds this entry has played (scaled by the state's and the entry's time scale).
  float trackTime = 0;
  float timeScale = 1;

  [[nodiscard]] std::string_view name() const;
  // Time within the animation: wraps when looping, holds the last pose when not.
  [[nodiscard]] float AnimationTime() const;
  // Has played through at least once.
  [[nodiscard]] bool IsComplete() const;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  // Plays `name` on `track` now. nullptr (with a log line naming the skeleton and the animation) when the
  // data has no such animation; the track is then left as it was.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Queues `name` after the track's last entry; on an empty track it starts at once.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);

  // The playing entry, or nullptr.
  [[nodiscard]] TrackEntry* GetCurrent(int track) const;
  // The playing animation's name, "" when the track is empty.
  [[nodiscard]] std::string_view CurrentName(int track = 0) const;
  [[nodiscard]] size_t QueuedCount(int track) const;

  void ClearTracks();
  void ClearTrack(int track);

  // Advances every track by `deltaSeconds` × timeScale and starts queued entries whose time has come.
  void Update(float deltaSeconds);
  // Writes the tracks' pose into `skeleton` (from its rest pose) and updates its matrices.
  void Apply(Skeleton& skeleton);

  [[nodiscard]] const SkeletonData& data() const { return *data_; }

  float timeScale = 1;
  // Seconds a change of animation blends from the old pose to the new one (0: cut).
  float defaultMix = kDefaultMixSeconds;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::vector<std::unique_ptr<TrackEntry>> queue;  // front first
    std::unique_ptr<TrackEntry> mixingFrom;
    float mixTime = 0, mixDuration = 0;
  };

  Track& TrackAt(int track);
  TrackEntry* NewEntry(std::string_view name, bool loop);
  void Recycle(std::unique_ptr<TrackEntry> entry);
  void Start(Track& track, std::unique_ptr<TrackEntry> entry);
  static void ApplyEntry(const TrackEntry& entry, const Pose& setup, Pose& pose);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> pool_;  // recycled entries, so steady play allocates nothing
  std::unique_ptr<TrackEntry> pending_;            // made by NewEntry, placed by Set/AddAnimation
  Pose scratchFrom_, scratchTo_;
};

}  // namespace engine::anim
