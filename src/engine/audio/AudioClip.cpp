/*
 * Creates clips from samples, generators or files and produces their data on demand. Each factory
 * fixes the frame count at once, but FromSamples alone stores data; the others keep a function
 * that LoadAudioData runs later, on a worker or inline. Samples are written before state_ is
 * stored with release order, so a thread that sees Loaded through loadState() also sees the
 * finished buffer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/Decoders.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> stereo) {
  const int64_t frames = int64_t(stereo.size() / kChannels);
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frames));
  // Drops a trailing half frame: five floats give two frames and keep four.
  stereo.resize(size_t(frames) * kChannels);
  clip->samples_ = std::move(stereo);
  clip->state_.store(LoadState::Loaded, std::memory_order_release);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromGenerator(std::string name, int64_t frames,
                                                    std::function<std::vector<float>()> generate) {
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frames < 0 ? 0 : frames));
  clip->generate_ = std::move(generate);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromGenerator16(std::string name, int64_t frames,
                                                      std::function<std::vector<int16_t>()> generate) {
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frames < 0 ? 0 : frames));
  clip->generate16_ = std::move(generate);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, std::string* error) {
  std::string why;
  const int64_t frames = audio::ProbeFrames(path, why);
  if (frames < 0) {
    if (error) *error = why;
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip(path, frames));
  clip->decode_ = [path](std::vector<float>& out, std::string& err) { return audio::DecodeFile(path, out, err); };
  return clip;
}

AudioClip::~AudioClip() {
  // The worker's lambda uses this clip's members, so it must finish before they are destroyed.
  // Dropping the last reference during a load therefore blocks.
  if (worker_.joinable()) worker_.join();
}

namespace {

// The run's choice of where clip data is made.
struct ClipLoading {
  bool inlineLoads = false;
};

}  // namespace

void AudioClip::SetLoadInline(bool inlineLoads) {
  Engine::Current().ctx().ensure<ClipLoading>().inlineLoads = inlineLoads;
}

bool AudioClip::loadInline() {
  const Engine* engine = Engine::TryCurrent();
  const ClipLoading* loading = engine ? engine->ctx().find<ClipLoading>() : nullptr;
  return loading && loading->inlineLoads;
}

bool AudioClip::LoadAudioData() {
  LoadState s = loadState();
  if (s == LoadState::Loaded) return true;
  if (s != LoadState::Unloaded) return false;
  std::lock_guard lock(loadLock_);
  // Checked again under the lock, because two callers can both have seen Unloaded above and a
  // second one must not start another worker.
  if (loadState() != LoadState::Unloaded) return ready();
  state_.store(LoadState::Loading, std::memory_order_release);
  auto produce = [this] {
    std::vector<float> data;
    std::string error;
    bool ok = true;
    if (generate16_) {
      std::vector<int16_t> pcm = generate16_();
      pcm.resize(size_t(frames_) * kChannels, 0);
      samples16_ = std::move(pcm);
      state_.store(LoadState::Loaded, std::memory_order_release);
      return;
    }
    if (generate_) {
      data = generate_();
    } else if (decode_) {
      ok = decode_(data, error);
    }
    if (!ok) {
      log::Error("[Audio] " + error);
      state_.store(LoadState::Failed, std::memory_order_release);
      return;
    }
    // The length promised up front wins, so a clip never changes length under a playing source.
    data.resize(size_t(frames_) * kChannels, 0.f);
    samples_ = std::move(data);
    state_.store(LoadState::Loaded, std::memory_order_release);
  };
  if (loadInline()) {
    // Runs with loadLock_ held, so a generator must not call WaitForLoad on its own clip; the
    // mutex is not recursive.
    produce();
    return ready();
  }
  worker_ = std::thread(produce);
  return false;
}

void AudioClip::WaitForLoad() {
  // The worker never takes this lock, so joining while holding it cannot deadlock. If no worker
  // was started, this returns at once.
  std::lock_guard lock(loadLock_);
  if (worker_.joinable()) worker_.join();
}

}  // namespace engine
