#pragma once
// The `dump` of an automation script: every active object of every loaded scene (the persistent set last),
// in hierarchy order, as JSON:
//   {"frame": N, "gameTime": T, "timeScale": X, "objects": [
//     {"path": "Layer/Panel/child", "name": ..., "text": ..., "sprite": ..., "fill": ..., "alpha": ...,
//      "interactable": ...}, ...]}
// Members appear only where the object has them: "text" for a Text, "sprite" for an Image or a
// SpriteRenderer showing a picture, "fill" for a filled Image, "alpha" for a CanvasGroup, "interactable" for
// a Button or Slider. Disabled graphics are not drawn and so are not listed.

#include <nlohmann/json.hpp>

#include <string>

namespace app {

class SceneDump {
 public:
  [[nodiscard]] static nlohmann::ordered_json Build();
  // Writes Build() to `path` (two-space indent). False with `error` naming the path and the reason.
  static bool Write(const std::string& path, std::string& error);
};

}  // namespace app
