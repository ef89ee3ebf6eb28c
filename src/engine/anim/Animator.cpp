/*
 * Reads picture animations from JSON and plays them on an object's transform. ParseFrames checks
 * the data before playback sees it, SampleState works out the look at one moment, and Animator
 * keeps the clock and adds the sample to a stored rest transform. SetController must come before
 * Play, which needs data to look states up in. Since SetController applies the default state at
 * once, applyLook has to be set beforehand to receive that first picture and tint.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/anim/JsonRead.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"

namespace engine::anim {

using detail::Fail;
using detail::Json;
using detail::Reader;

const AnimatorState* AnimatorData::FindState(std::string_view stateName) const {
  for (const AnimatorState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

namespace {

std::shared_ptr<AnimatorData> ParseFrames(const Json& root, const std::string& source) {
  // Reader holds a reference to source, so the string has to outlive it.
  Reader r{source};
  if (!root.is_object()) Fail(source, "file", "(top level)", "must be a JSON object");
  auto data = std::make_shared<AnimatorData>();
  data->name = r.Text(root, "file", "name", true);
  data->picture = r.Text(root, "file", "picture", true);
  data->size = r.Pair(root, "file", "size", {1, 1});
  const Json& states = r.Member(root, "file", "states", &Json::is_array, "a list of states");
  if (states.empty()) Fail(source, "file", "states", "needs at least one state");
  for (size_t i = 0; i < states.size(); ++i) {
    const Json& s = states[i];
    std::string record = "state " + std::to_string(i);
    if (!s.is_object()) Fail(source, record, "name", "a state must be an object");
    AnimatorState state;
    state.name = r.Text(s, record, "name", true);
    // From here on errors carry the index and the name, as in "state 2 (idle)".
    record += " (" + state.name + ")";
    state.length = r.Number(s, record, "length", 0, true);
    // Playback divides by the length and takes remainders with it, so zero must never get through.
    if (state.length <= 0) Fail(source, record, "length", "must be above 0 seconds");
    auto loop = s.find("loop");
    if (loop != s.end()) {
      if (!loop->is_boolean()) Fail(source, record, "loop", "must be true or false");
      state.loop = loop->get<bool>();
    }
    if (s.contains("keys")) {
      const Json& keys = r.Member(s, record, "keys", &Json::is_object, "an object of timelines");
      for (auto p = keys.begin(); p != keys.end(); ++p) {
        if (p.key() == "sprite") {
          const Json& list = p.value();
          if (!list.is_array() || list.empty()) Fail(source, record + " sprite", "keys", "must be a non-empty list");
          for (size_t k = 0; k < list.size(); ++k) {
            std::string keyRecord = record + " sprite key " + std::to_string(k);
            if (!list[k].is_object()) Fail(source, keyRecord, "time", "a key must be an object");
            SpriteKey key{r.Number(list[k], keyRecord, "time", 0, true), r.Text(list[k], keyRecord, "name", true)};
            // SampleState stops at the first key later than the wanted time, which works because
            // the list is sorted. Equal times are refused as well, since the earlier of the two
            // could never show.
            if (!state.sprites.empty() && key.time <= state.sprites.back().time)
              Fail(source, keyRecord, "time", "keys must be in strictly increasing time order");
            state.sprites.push_back(std::move(key));
          }
          continue;
        }
        Timeline t;
        if (p.key() == "rotate") t.property = Timeline::Property::Rotate;
        else if (p.key() == "translate") t.property = Timeline::Property::Translate;
        else if (p.key() == "scale") t.property = Timeline::Property::Scale;
        else if (p.key() == "color") t.property = Timeline::Property::Color;
        else Fail(source, record, p.key(), "is not a timeline; use rotate, translate, scale, color or sprite");
        detail::ReadKeys(r, p.value(), record + " " + p.key(), t);
        // ReadKeys guarantees at least one key in rising order, so back() exists and is the
        // latest. The small tolerance absorbs float rounding: for a length of 1, a key at 1.00005
        // passes and one at 1.01 fails.
        if (t.keys.back().time > state.length + 1e-4f)
          Fail(source, record + " " + p.key(), "time", "a key lies after the state's length");
        state.timelines.push_back(std::move(t));
      }
    }
    // The state is not in the list yet, so a match means a real duplicate. FindState returns the
    // first match, and a second state of that name could not be reached.
    if (data->FindState(state.name)) Fail(source, record, "name", "another state already has this name");
    data->states.push_back(std::move(state));
  }
  data->defaultState = r.Text(root, "file", "defaultState", false);
  // Without a defaultState the first state is used; front() is valid because an empty list was
  // refused above. SetController can then play the default without finding it missing.
  if (data->defaultState.empty()) data->defaultState = data->states.front().name;
  if (!data->FindState(data->defaultState))
    Fail(source, "file", "defaultState", "\"" + data->defaultState + "\" is not one of the states");
  return data;
}

}  // namespace

AnimatorLoadResult ParseAnimatorData(std::string_view jsonText, const std::string& source) {
  Json root;
  try {
    root = Json::parse(jsonText);
  } catch (const Json::parse_error& e) {
    return {nullptr, source + ": not valid JSON (" + e.what() + "); " + detail::kFix};
  }
  // Fail throws from any depth of ParseFrames, and the half-built data is released on the way out.
  // Callers get either data with an empty error or null with a message.
  try {
    return {ParseFrames(root, source), ""};
  } catch (const detail::ParseError& e) {
    return {nullptr, e.message};
  }
}

AnimatorLoadResult LoadAnimatorFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, path + ": cannot be read; check that the file exists (frame animations live in assets/skeletons/)"};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseAnimatorData(text.str(), path);
}

// The time must already be wrapped or clamped to the state, as ApplyNow does. Properties without a
// timeline keep the neutral defaults of the sample. The picture is a view into data or state, so
// the sample must not outlive them.
AnimatorSample SampleState(const AnimatorData& data, const AnimatorState& state, float time) {
  AnimatorSample s;
  s.picture = data.picture;
  for (const Timeline& t : state.timelines) {
    switch (t.property) {
      case Timeline::Property::Rotate: s.rotation = SampleVector(t, time).x; break;
      case Timeline::Property::Translate: s.offset = SampleVector(t, time); break;
      case Timeline::Property::Scale: s.scale = SampleVector(t, time); break;
      case Timeline::Property::Color: s.tint = SampleColor(t, time); break;
    }
  }
  for (const SpriteKey& k : state.sprites) {
    // With keys at 0.2 and 0.5, a time of 0.1 keeps the data's own picture, 0.3 shows the first
    // key's and 0.5 already shows the second's.
    if (k.time > time) break;
    s.picture = k.picture;
  }
  return s;
}

void Animator::SetController(std::shared_ptr<const AnimatorData> data) {
  data_ = std::move(data);
  Transform& t = transform();
  // The rest is taken on the first call only. Later the transform already includes animation
  // offsets, and taking it again would build them into the rest.
  if (!hasRest_) {
    hasRest_ = true;
    restPosition_ = t.localPosition;
    restRotation_ = t.localEulerAngles.z;
    restScale_ = t.localScale;
  }
  // state_ points into the previous data, which may just have been released. With null data
  // nothing plays, and the transform stays as last written.
  state_ = nullptr;
  if (data_) Play(data_->defaultState);
}

bool Animator::Play(std::string_view stateName) {
  if (!data_) {
    log::Error("Animator on \"" + object().Path() + "\" has no controller; cannot play \"" + std::string(stateName) + "\"");
    return false;
  }
  const AnimatorState* state = data_->FindState(stateName);
  if (!state) {
    log::Error("frame animation \"" + data_->name + "\" has no state \"" + std::string(stateName) +
               "\"; add it to the data (tools/skelgen) or play one it has");
    return false;
  }
  // Playing the state that is already running restarts it. The first sample is applied before
  // returning, so the old look does not linger until the next Update.
  state_ = state;
  time_ = 0;
  ApplyNow();
  return true;
}

std::string_view Animator::currentStateName() const { return state_ ? std::string_view(state_->name) : std::string_view(); }

// time_ keeps growing in a loop, so 5 seconds into a 2-second state gives 2.5.
float Animator::normalizedTime() const { return state_ ? time_ / state_->length : 0; }

bool Animator::isPlaying() const { return state_ && (state_->loop || time_ < state_->length); }

std::vector<AnimatorClipInfo> Animator::clips() const {
  std::vector<AnimatorClipInfo> out;
  if (!data_) return out;
  for (const AnimatorState& s : data_->states) out.push_back({s.name, s.length});
  return out;
}

float Animator::ClipLength(std::string_view stateName) const {
  const AnimatorState* s = data_ ? data_->FindState(stateName) : nullptr;
  return s ? s->length : -1.0f;
}

void Animator::Advance(float deltaSeconds) {
  if (!state_) return;
  time_ += deltaSeconds * speed;
  ApplyNow();
}

void Animator::ApplyNow() {
  if (!state_) return;
  // At 1.2 seconds into a 0.5-second state, a loop samples at 0.2 and a single play holds at 0.5.
  float t = state_->loop ? std::fmod(time_, state_->length) : std::min(time_, state_->length);
  sample_ = SampleState(*data_, *state_, t);
  Transform& tr = transform();
  // Offsets are added to the rest each time and not to the current value, so they do not pile up:
  // a rest x of 100 and an offset of 5 always give 105. Position, scale and the z angle are
  // overwritten here, so outside changes to them are lost while a state is set.
  tr.localPosition = {restPosition_.x + sample_.offset.x, restPosition_.y + sample_.offset.y, restPosition_.z};
  tr.localEulerAngles.z = restRotation_ + sample_.rotation;
  tr.localScale = {restScale_.x * sample_.scale.x, restScale_.y * sample_.scale.y, restScale_.z};
  if (applyLook) applyLook(sample_.picture, sample_.tint);
}

void Animator::Update() { Advance(Time::Current().deltaTime); }

}  // namespace engine::anim
