#pragma once
// WorldPoint: keeps a canvas element centred on a point of the world, whatever the window's shape (the
// canvas and the world scale differently), so play-field feedback stays where the world's rating picture is.

#include "engine/object/Component.h"
#include "engine/object/Math.h"

class WorldPoint : public engine::Component {
 public:
  engine::Vec2 world{};

 protected:
  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place();
};
