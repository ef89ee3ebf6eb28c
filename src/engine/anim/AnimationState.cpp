/*
 * Keeps time for the animations on each track and writes their combined pose into a skeleton.
 * SetAnimation and AddAnimation build an entry in pending_, then move it into a track; Update
 * advances the clocks and promotes queued entries, and Apply samples whatever is current without
 * moving time. Entries that are finished with go back to a shared pool and are wiped when reused.
 * An entry's animation pointer is borrowed from data_, which this object keeps alive.
 */
#include "engine/anim/AnimationState.h"

#include <cmath>
#include <string>

#include "engine/object/Log.h"

namespace engine::anim {

std::string_view TrackEntry::name() const { return animation ? std::string_view(animation->name) : std::string_view(); }

float TrackEntry::AnimationTime() const {
  float duration = animation ? animation->duration : 0;
  if (duration <= 0) return 0;
  // With a duration of 2 and a trackTime of 5, a looping entry samples at 1 and a non-looping one
  // at 2. The trackTime itself is not wrapped, which queue delays and IsComplete depend on.
  if (loop) return std::fmod(trackTime, duration);
  return std::min(trackTime, duration);
}

bool TrackEntry::IsComplete() const { return !animation || trackTime >= animation->duration; }

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // A figure plays, mixes and queues a few entries at once; having them from the start keeps the first
  // presses of a song from allocating.
  pool_.reserve(8);
  for (int i = 0; i < 4; ++i) pool_.push_back(std::make_unique<TrackEntry>());
}

AnimationState::Track& AnimationState::TrackAt(int track) {
  // Negative numbers fall back to track 0 here, whereas the lookups treat them as empty. Growing
  // tracks_ may move the tracks, so a Track reference must not be held across another TrackAt
  // call.
  if (track < 0) track = 0;
  if (static_cast<size_t>(track) >= tracks_.size()) {
    tracks_.resize(track + 1);
    tracks_[track].queue.reserve(4);
  }
  return tracks_[track];
}

TrackEntry* AnimationState::NewEntry(std::string_view name, bool loop) {
  const Animation* animation = data_->FindAnimation(name);
  if (!animation) {
    log::Error("skeleton \"" + data_->name + "\" has no animation \"" + std::string(name) +
               "\"; add it to the skeleton's data (tools/skelgen) or play one it has");
    return nullptr;
  }
  // The name has been found by now, so a failed lookup takes nothing from the pool. A reused entry
  // is reset to defaults, otherwise its old trackTime, delay and timeScale would carry over.
  if (!pool_.empty()) {
    pending_ = std::move(pool_.back());
    pool_.pop_back();
    *pending_ = TrackEntry{};
  } else {
    pending_ = std::make_unique<TrackEntry>();
  }
  pending_->animation = animation;
  pending_->loop = loop;
  return pending_.get();
}

void AnimationState::Recycle(std::unique_ptr<TrackEntry> entry) {
  if (entry) pool_.push_back(std::move(entry));
}

void AnimationState::Start(Track& track, std::unique_ptr<TrackEntry> entry) {
  if (track.current && defaultMix > 0) {
    // Blend from the entry being left; an older mix still under way is dropped (its pose is mostly gone).
    Recycle(std::move(track.mixingFrom));
    track.mixingFrom = std::move(track.current);
    track.mixTime = 0;
    track.mixDuration = defaultMix;
  } else {
    Recycle(std::move(track.current));
  }
  // Both branches have moved track.current away by this point, so no entry is destroyed by the
  // assignment.
  track.current = std::move(entry);
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, std::string_view name, bool loop) {
  // This comes before anything touches the track, so an unknown name cannot drop the queue. The
  // raw pointer stays good after pending_ is moved, because only ownership changes and not the
  // entry's address.
  TrackEntry* entry = NewEntry(name, loop);
  if (!entry) return nullptr;
  Track& track = TrackAt(trackIndex);
  for (auto& queued : track.queue) Recycle(std::move(queued));
  track.queue.clear();
  Start(track, std::move(pending_));
  return entry;
}

TrackEntry* AnimationState::AddAnimation(int trackIndex, std::string_view name, bool loop, float delay) {
  TrackEntry* entry = NewEntry(name, loop);
  if (!entry) return nullptr;
  Track& track = TrackAt(trackIndex);
  const TrackEntry* last = !track.queue.empty() ? track.queue.back().get() : track.current.get();
  // A track without a current entry has no queue either: additions to it start at once and
  // ClearTrack empties both. Update relies on this when it skips such tracks.
  if (!last) {
    Start(track, std::move(pending_));
    return entry;
  }
  // For a previous entry lasting 2 seconds, a delay of 0 becomes 2, -0.5 becomes 1.5, and -3 is
  // held at 0. The result is compared with that entry's trackTime, so its time scale affects when
  // the change happens.
  if (delay <= 0) {
    float duration = last->animation ? last->animation->duration : 0;
    delay = std::max(0.0f, duration + delay);
  }
  entry->delay = delay;
  track.queue.push_back(std::move(pending_));
  return entry;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[track].current.get();
}

std::string_view AnimationState::CurrentName(int track) const {
  const TrackEntry* e = GetCurrent(track);
  return e ? e->name() : std::string_view();
}

size_t AnimationState::QueuedCount(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return 0;
  return tracks_[track].queue.size();
}

void AnimationState::ClearTrack(int trackIndex) {
  if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
  Track& track = tracks_[trackIndex];
  Recycle(std::move(track.current));
  Recycle(std::move(track.mixingFrom));
  for (auto& queued : track.queue) Recycle(std::move(queued));
  track.queue.clear();
  track.mixTime = track.mixDuration = 0;
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Update(float deltaSeconds) {
  float delta = deltaSeconds * timeScale;
  for (Track& track : tracks_) {
    if (!track.current) continue;
    track.current->trackTime += delta * track.current->timeScale;
    if (track.mixingFrom) {
      track.mixingFrom->trackTime += delta * track.mixingFrom->timeScale;
      track.mixTime += delta;
      // Moving the entry out leaves mixingFrom null, which is how Apply knows that the blend is
      // over.
      if (track.mixTime >= track.mixDuration) Recycle(std::move(track.mixingFrom));
    }
    // Several queued entries may fall due in one long step; each hands its overshoot to the next, so the
    // result does not depend on the frame rate.
    while (!track.queue.empty() && track.current->trackTime >= track.queue.front()->delay) {
      float scale = track.current->timeScale;
      // Dividing by the entry's scale turns the excess back into the state's time. With a delay of
      // 1, a trackTime of 1.3 and a scale of 2, the overshoot is 0.15, which the next entry then
      // multiplies by its own scale. A scale of 0 or less gives no overshoot.
      float overshoot = scale > 0 ? (track.current->trackTime - track.queue.front()->delay) / scale : 0;
      std::unique_ptr<TrackEntry> next = std::move(track.queue.front());
      track.queue.erase(track.queue.begin());
      next->trackTime = overshoot * next->timeScale;
      Start(track, std::move(next));
      // Start has just set mixTime to 0; the blend should be as far along as the new entry is. The
      // value may exceed mixDuration, and Apply clamps it.
      if (track.mixingFrom) track.mixTime = overshoot;
    }
  }
}

// Values are built from the setup pose and not from what pose already holds, so a higher track
// replaces a lower one for the properties it drives and leaves the rest alone. With a setup
// rotation of 10 and a sample of 20 the bone ends at 30, whatever a lower track wrote. Scale
// multiplies the setup value, and colour replaces it outright.
void AnimationState::ApplyEntry(const TrackEntry& entry, const Pose& setup, Pose& pose) {
  if (!entry.animation) return;
  float time = entry.AnimationTime();
  for (const Timeline& t : entry.animation->timelines) {
    switch (t.property) {
      case Timeline::Property::Rotate:
        pose.bones[t.target].rotation = setup.bones[t.target].rotation + SampleVector(t, time).x;
        break;
      case Timeline::Property::Translate:
        pose.bones[t.target].position = setup.bones[t.target].position + SampleVector(t, time);
        break;
      case Timeline::Property::Scale: {
        Vec2 s = SampleVector(t, time);
        pose.bones[t.target].scale = {setup.bones[t.target].scale.x * s.x, setup.bones[t.target].scale.y * s.y};
        break;
      }
      case Timeline::Property::Color: pose.slots[t.target] = SampleColor(t, time); break;
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  skeleton.SetToSetupPose();
  const Pose& setup = skeleton.setupPose();
  for (Track& track : tracks_) {
    if (!track.current) continue;
    if (track.mixingFrom && track.mixDuration > 0) {
      // Both copies start from the pose built by the lower tracks, so a bone that just one of the
      // two entries moves is blended against the value beneath this track. A mixTime of 0.02 out
      // of 0.08 gives a blend fraction of 0.25.
      scratchFrom_ = skeleton.pose;
      scratchTo_ = skeleton.pose;
      ApplyEntry(*track.mixingFrom, setup, scratchFrom_);
      ApplyEntry(*track.current, setup, scratchTo_);
      BlendPose(scratchFrom_, scratchTo_, Clamp01(track.mixTime / track.mixDuration), skeleton.pose);
    } else {
      ApplyEntry(*track.current, setup, skeleton.pose);
    }
  }
  skeleton.UpdateWorldTransform();
}

}  // namespace engine::anim
