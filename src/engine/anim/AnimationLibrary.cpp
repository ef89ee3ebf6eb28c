/*
 * Turns a key into the file KEY.json under the library's folder, loads it on first request and
 * hands out the same shared object afterwards. Failures are remembered too, so a key that failed
 * once is not tried again by that library. ForRun ties one library per folder to the engine's
 * context, while the key listings bypass these caches and open the files each time.
 */
#include "engine/anim/AnimationLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/anim/JsonRead.h"
#include "engine/object/Engine.h"
#include "engine/object/Log.h"

namespace engine::anim {

namespace fs = std::filesystem;

namespace {

// The run's libraries, one per folder.
struct RunLibraries {
  std::map<std::string, std::shared_ptr<AnimationLibrary>, std::less<>> byFolder;
};

}  // namespace

std::shared_ptr<AnimationLibrary> AnimationLibrary::ForRun(const std::string& directory) {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return std::make_shared<AnimationLibrary>(directory);
  // byFolder[directory] inserts a null pointer for a new folder, and the reference lets the next
  // line fill that same slot. Folders are compared as text, so "a" and "a/" give two libraries.
  std::shared_ptr<AnimationLibrary>& library = engine->ctx().ensure<RunLibraries>().byFolder[directory];
  if (!library) library = std::make_shared<AnimationLibrary>(directory);
  return library;
}

std::shared_ptr<const SkeletonData> AnimationLibrary::Skeleton(std::string_view key) {
  if (auto it = skeletons_.find(key); it != skeletons_.end()) return it->second;
  std::string k(key);
  // Both kinds of data share failed_ and the same file name, so the prefix keeps "skeleton:hero"
  // apart from "frames:hero". A successful load leaves lastError_ as it was; read it after a null
  // result.
  if (auto it = failed_.find("skeleton:" + k); it != failed_.end()) {
    lastError_ = it->second;
    return nullptr;
  }
  SkeletonLoadResult r = LoadSkeletonFile((fs::path(directory_) / (k + ".json")).string());
  if (!r.data) {
    lastError_ = r.error;
    failed_["skeleton:" + k] = r.error;
    log::Error(r.error);
    return nullptr;
  }
  skeletons_[k] = r.data;
  return r.data;
}

std::shared_ptr<const AnimatorData> AnimationLibrary::Frames(std::string_view key) {
  if (auto it = frames_.find(key); it != frames_.end()) return it->second;
  std::string k(key);
  if (auto it = failed_.find("frames:" + k); it != failed_.end()) {
    lastError_ = it->second;
    return nullptr;
  }
  AnimatorLoadResult r = LoadAnimatorFile((fs::path(directory_) / (k + ".json")).string());
  if (!r.data) {
    lastError_ = r.error;
    failed_["frames:" + k] = r.error;
    log::Error(r.error);
    return nullptr;
  }
  frames_[k] = r.data;
  return r.data;
}

std::vector<std::string> AnimationLibrary::KeysOfKind(std::string_view kind) const {
  std::vector<std::string> keys;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory_, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // Parsing without exceptions yields a discarded value for broken JSON, which fails is_object
    // and is skipped.
    detail::Json root = detail::Json::parse(in, nullptr, false);
    if (root.is_object() && root.value("kind", std::string()) == kind) keys.push_back(entry.path().stem().string());
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<std::string> AnimationLibrary::SkeletonKeys() const { return KeysOfKind("skeleton"); }
std::vector<std::string> AnimationLibrary::FramesKeys() const { return KeysOfKind("frames"); }

}  // namespace engine::anim
