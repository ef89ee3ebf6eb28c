#pragma once
// UILoading: the loading overlay. Shown by activating its object: the fill runs from empty to full in 2 s and
// the dots cycle every 0.5 s ("Loading\n..", "Loading\n...", "Loading\n.").

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine

class UISprite;

class UILoading : public engine::Component {
 public:
  engine::Handle<engine::Canvas> Root;
  engine::Handle<UISprite> LoadingBG;
  engine::Handle<engine::Text> txt;
  engine::Handle<engine::Image> img;
  // The step of the dots cycle.
  int32_t x = 0;

  static constexpr const char* kDotsCall = "Dots";

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DotsStep();
};
