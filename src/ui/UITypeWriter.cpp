#include "ui/UITypeWriter.h"

#include "ui/UILabel.h"

namespace {

// Every single space splits, so two spaces in a row give an empty word.
std::vector<std::string> SplitAtSpaces(const std::string& s) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    size_t space = s.find(' ', start);
    if (space == std::string::npos) {
      words.push_back(s.substr(start));
      return words;
    }
    words.push_back(s.substr(start, space - start));
    start = space + 1;
  }
}

}  // namespace

void UITypeWriter::Init(std::string content, float duration) {
  Content = std::move(content);
  Duration = duration;
}

void UITypeWriter::Start() {
  if (AutoStart) StartEffect();
}

void UITypeWriter::StartEffect() {
  CancelInvoke(kStepCall);
  if (Duration <= 0) {
    FinishEffect();
    return;
  }
  Words = SplitAtSpaces(Content);
  IsFinished = false;
  wordIndex = 0;
  curStr.clear();
  const float rate = Duration / (float(Words.size()) * 1.5f);
  Step();
  // A single word (or an empty content) finished on the first step: nothing to repeat.
  if (!IsFinished) InvokeRepeating(kStepCall, rate, rate, [this] { Step(); });
}

void UITypeWriter::Step() {
  if (wordIndex >= int32_t(Words.size()) - 1) {
    FinishEffect();
    return;
  }
  curStr += " " + Words[size_t(wordIndex)];
  ++wordIndex;
  if (Label) Label->SetText(curStr);
}

void UITypeWriter::FinishEffect() {
  IsFinished = true;
  if (Label) Label->SetText(Content);
  wordIndex = 0;
  curStr.clear();
  CancelInvoke(kStepCall);
}
