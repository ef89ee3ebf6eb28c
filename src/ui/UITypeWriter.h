#pragma once
// UITypeWriter: reveals a text word by word. Each step adds " " + the next word; the last word arrives with
// the finish, which shows the whole content. Steps come every Duration / (words × 1.5) seconds of game time.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

class UILabel;

class UITypeWriter : public engine::Component {
 public:
  bool AutoStart = false;
  std::string Content;
  float Duration = 0;
  bool IsFinished = true;
  engine::Handle<UILabel> Label;
  std::vector<std::string> Words;
  int32_t wordIndex = 0;
  std::string curStr;

  static constexpr const char* kStepCall = "TypeWriterStep";

  // Stores the text and its duration; does not start.
  void Init(std::string content, float duration);
  // Restarts the reveal from the first word; a Duration of 0 or less finishes at once.
  void StartEffect();
  // Shows the whole content and stops.
  void FinishEffect();

 protected:
  void Start() override;

 private:
  void Step();
};
