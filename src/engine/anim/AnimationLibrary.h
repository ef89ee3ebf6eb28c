#pragma once
// AnimationLibrary: loads skeletons and frame animations by key from one folder (assets/skeletons/KEY.json)
// and keeps each loaded once, shared by every figure that shows it.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonData.h"

namespace engine::anim {

class AnimationLibrary {
 public:
  explicit AnimationLibrary(std::string directory) : directory_(std::move(directory)) {}

  // The current run's library of `directory`, made on first use and kept in the run's context, so every part of
  // the run that shows skeletons from that folder reads each file once; the next run reads them afresh. With no
  // engine there is no run to share with: a library of its own.
  [[nodiscard]] static std::shared_ptr<AnimationLibrary> ForRun(const std::string& directory);

  // The skeleton KEY; nullptr (error logged once and kept in lastError) when it cannot be read.
  [[nodiscard]] std::shared_ptr<const SkeletonData> Skeleton(std::string_view key);
  [[nodiscard]] std::shared_ptr<const AnimatorData> Frames(std::string_view key);

  // Every key in the folder whose file holds a skeleton / frame animation ("kind"), sorted.
  [[nodiscard]] std::vector<std::string> SkeletonKeys() const;
  [[nodiscard]] std::vector<std::string> FramesKeys() const;

  [[nodiscard]] const std::string& directory() const { return directory_; }
  [[nodiscard]] const std::string& lastError() const { return lastError_; }

 private:
  [[nodiscard]] std::vector<std::string> KeysOfKind(std::string_view kind) const;
  std::string directory_;
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> skeletons_;
  std::map<std::string, std::shared_ptr<const AnimatorData>, std::less<>> frames_;
  std::map<std::string, std::string, std::less<>> failed_;  // key → error, so a broken file is reported once
  std::string lastError_;
};

}  // namespace engine::anim
