#pragma once
// UILabel: drives either or both of the interface's text outputs and remembers the last text and colour set,
// so it reads back even with no output attached.

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Math.h"

namespace engine {
class Text;
}

class UILabel : public engine::Component {
 public:
  engine::Handle<engine::Text> plainText;
  engine::Handle<engine::Text> richText;
  std::string myValue;
  engine::Color myColor = engine::Color::White();

  [[nodiscard]] const std::string& text() const { return myValue; }
  // Writes every present output.
  void SetText(std::string value);
  [[nodiscard]] engine::Color color() const { return myColor; }
  void SetColor(engine::Color value);
  void Show();
  void Hide();

 protected:
  // Reads the colour from the outputs: the rich text's wins when both exist.
  void Start() override;
};
