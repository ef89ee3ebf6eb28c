/*
 * Turns the live object tree into JSON, either as a value or written to a file. Build takes the
 * frame and time values first, adds the song clocks only while a game runs, then walks the roots
 * of every loaded scene and of the persistent one. The recursive walk appends to one flat array,
 * so nesting shows only in each entry's path. Nothing is kept between calls.
 */
#include "app/SceneDump.h"

#include <cmath>
#include <fstream>

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/object/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameplayController.h"

namespace app {
namespace {

// Four decimals are plenty for fills and alphas and keep dumps readable.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// An inactive or destroyed object ends the walk here, so its whole subtree is left out with it.
void DumpObject(const engine::Object& o, nlohmann::ordered_json& out) {
  if (!o.activeInHierarchy() || o.isDestroyed()) return;
  nlohmann::ordered_json entry;
  entry["path"] = o.Path();
  entry["name"] = o.name;
  if (auto* t = o.GetComponent<engine::Text>(); t && t->enabled()) entry["text"] = t->text;
  auto* img = o.GetComponent<engine::Image>();
  // An enabled Image decides the picture alone: with no sprite set, the entry gets no "sprite",
  // even if a SpriteRenderer on the same object has one.
  if (img && img->enabled()) {
    if (img->sprite) entry["sprite"] = img->sprite->name;
  } else if (auto* sr = o.GetComponent<engine::SpriteRenderer>(); sr && sr->enabled() && sr->sprite) {
    entry["sprite"] = sr->sprite->name;
  }
  if (img && img->enabled() && img->type == engine::Image::Type::Filled) entry["fill"] = Round4(img->fillAmount);
  if (auto* g = o.GetComponent<engine::CanvasGroup>()) entry["alpha"] = Round4(g->alpha);
  if (auto* b = o.GetComponent<engine::Button>()) entry["interactable"] = b->IsInteractable();
  else if (auto* s = o.GetComponent<engine::Slider>()) entry["interactable"] = s->IsInteractable();
  // Pushed before the children are visited, so a parent comes before its descendants in the array.
  out.push_back(std::move(entry));
  for (size_t i = 0; i < o.childCount(); ++i) DumpObject(*o.GetChild(i), out);
}

}  // namespace

nlohmann::ordered_json SceneDump::Build() {
  nlohmann::ordered_json doc;
  doc["frame"] = engine::Time::Current().frameCount;
  doc["gameTime"] = engine::Time::Current().time;
  doc["timeScale"] = engine::Time::Current().timeScale;
  // While a game runs: the chart clock, and where the song's music is heard on that clock.
  if (engine::Engine::TryCurrent()) {
    if (auto* game = engine::FindObjectOfType<GameplayController>(true); game && game->gameRunning()) {
      doc["chartTime"] = game->ChartTime();
      // MusicTime may hold no value; the member is then absent, so a reader must not count on it
      // whenever "chartTime" is there.
      if (const auto music = game->MusicTime()) doc["musicTime"] = *music;
    }
  }
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  if (engine::Engine* engine = engine::Engine::TryCurrent()) {
    std::vector<engine::Scene*> scenes = engine->loadedScenes();
    // `scenes` is a local list, so adding the persistent scene does not alter the engine's own.
    scenes.push_back(&engine->persistentScene());
    for (engine::Scene* scene : scenes) {
      for (size_t i = 0; i < scene->rootCount(); ++i) DumpObject(*scene->GetRoot(i), objects);
    }
  }
  // With no engine running this is still written, as an empty array.
  doc["objects"] = std::move(objects);
  return doc;
}

bool SceneDump::Write(const std::string& path, std::string& error) {
  // Opening truncates, so an earlier dump at this path is lost.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot open '" + path + "' for writing (does its folder exist?)";
    return false;
  }
  file << Build().dump(2) << '\n';
  if (!file.good()) {
    error = "writing '" + path + "' failed (disk full?)";
    return false;
  }
  return true;
}

}  // namespace app
