/*
 * Sorts panel ids into kinds by name and switches groups of objects on or off.
 */
#include "ui/GameHelper.h"

#include "engine/object/Object.h"

PANEL_TYPE GameHelper::GetPanelType(std::string_view key) {
  if (key.find("Screen") != std::string_view::npos) return PANEL_TYPE::SCREEN;
  if (key.find("Popup") != std::string_view::npos) return PANEL_TYPE::POPUP;
  if (key.find("Noti") != std::string_view::npos) return PANEL_TYPE::NOTIFICATION;
  return PANEL_TYPE::NONE;
}

void GameHelper::SetActive(const std::vector<engine::Object*>* list, bool on) {
  if (!list) return;
  for (engine::Object* o : *list) {
    if (o) o->SetActive(on);
  }
}

void GameHelper::SetChildActive(engine::Transform* parent, bool on, int exception) {
  if (!parent) return;
  engine::Object& p = parent->object();
  for (size_t i = 0; i < p.childCount(); ++i) {
    // With on = false and exception = 2, child 2 turns on and the others off; -1 matches no child,
    // so all get `on`.
    p.GetChild(i)->SetActive(int(i) == exception ? !on : on);
  }
}
