#pragma once
// The panel manager's object as the game builds it: the root canvas with its four layers on their draw layers
// (and, for the game itself, the loading overlay). The splash scene, the UI demo and the panel galleries all
// build it here, so they show panels exactly as the game does.

class GUIManager;
class PanelInstance;

namespace scenes {

// A new "GUIManager" root in the active scene; Awake runs once the whole tree exists. `catalogue` must outlive it.
GUIManager* BuildPanelManager(const PanelInstance* catalogue, bool withLoadingOverlay);

}  // namespace scenes
