/*
 * Runs the song list in two forms, all songs in catalogue order or the same songs sorted by
 * HotIndex, and handles playing, trying and buying from its rows. Show sets the form and leads
 * through OnAppear to Init, which updates the header and reloads the list only when needed. The
 * scroll list then asks this class, as its data source, for row count, size and views. The row
 * buttons end in StartSong or OnClickBuy, which work on the shared Context and the saved game
 * data.
 */
#include "screens/FreePlayScreen.h"

#include <algorithm>
#include <string>

#include "audio/AudioAssistant.h"
#include "content/Catalogue.h"
#include "core/ConfigManager.h"
#include "core/Context.h"
#include "core/Database.h"
#include "core/EventGlobalManager.h"
#include "core/GameManager.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/object/Log.h"
#include "engine/object/Object.h"
#include "screens/PlayScreen.h"
#include "screens/FreePlayItem.h"
#include "screens/MainScreen.h"
#include "screens/PopupWarning.h"
#include "screens/ScreenLinks.h"
#include "services/AnalyticManager.h"
#include "ui/GUIManager.h"

namespace {

GameData* Data() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->Data.get() : nullptr;
}

}  // namespace

FreePlayScreen* FreePlayScreen::Show(bool isHot) {
  GUIManager* gui = GUIManager::Instance();
  FreePlayScreen* panel = gui ? gui->NewPanel<FreePlayScreen>(UI_PANEL::FreePlayScreen) : nullptr;
  if (!panel) return nullptr;
  // Compared before isHot is overwritten: a reload is needed only if the panel last showed the
  // other form. The new value must be in place before OnAppear, because Init reads it.
  const bool reload = panel->isHot != isHot;
  panel->isHot = isHot;
  panel->OnAppear(reload);
  return panel;
}

void FreePlayScreen::OnAppear(bool reload) {
  UIPanel::OnAppear(0);
  Init(reload);
  // Needed because Init may leave the list alone, and the visible rows would then keep old scores,
  // locks and prices.
  RefreshVisibleRows();
}

void FreePlayScreen::RefreshVisibleRows() {
  engine::ScrollList* list = itemScrollView.get();
  if (!list) return;
  for (int row : list->VisibleRows()) {
    engine::Object* view = list->ViewOfRow(row);
    FreePlayItem* item = view ? view->GetComponent<FreePlayItem>() : nullptr;
    // Refills the row with the song it already shows. Its chosen difficulty is kept, unlike in
    // GetRowView.
    if (item && item->SongConfig) item->Init(*item->SongConfig);
  }
}

void FreePlayScreen::Init(bool isReload) {
  GameData* data = Data();
  if (engine::Text* gold = txtGold.get()) gold->text = std::to_string(data ? data->Gold : 0);
  if (engine::Text* title = txtTitle.get()) title->text = isHot ? "Top Hits" : "Free Play";
  if (isHot) {
    // Emptied first, since Init runs on each appearance and after a purchase. The list holds
    // pointers into config->Songs, so they are good only as long as that list is not rebuilt.
    listHot.clear();
    if (ConfigManager* config = ConfigManager::Instance()) {
      for (const SongConfig& song : config->Songs) listHot.push_back(&song);
    }
    // Stable, so songs with the same HotIndex keep their catalogue order.
    std::stable_sort(listHot.begin(), listHot.end(),
                     [](const SongConfig* a, const SongConfig* b) { return a->HotIndex < b->HotIndex; });
  }
  // Gold and title are up to date by now. Without a first visit or a change of form the list is
  // left as it is, which keeps the player's scroll position.
  if (!Context::Current().FistTimeInFree && !isReload) return;
  Context::Current().FistTimeInFree = false;
  if (engine::ScrollList* list = itemScrollView.get()) {
    list->dataSource = this;
    list->ScrollToTop();
    list->ReloadData();
  }
}

void FreePlayScreen::ButtonBack() {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  MainScreen::Show();
}

// In the hot form the row is a position in the sorted list; otherwise the row number itself is
// used as the song's id.
const SongConfig* FreePlayScreen::SongOfRow(int row) const {
  if (row < 0) return nullptr;
  if (isHot) return size_t(row) < listHot.size() ? listHot[size_t(row)] : nullptr;
  ConfigManager* config = ConfigManager::Instance();
  return config ? config->GetSong(KEZ_Song(row)) : nullptr;
}

// One count serves both forms, because listHot is filled with all the songs of the configuration.
int FreePlayScreen::GetNumberOfRows(engine::ScrollList&) {
  ConfigManager* config = ConfigManager::Instance();
  return config ? int(config->Songs.size()) : 0;
}

float FreePlayScreen::GetRowSize(engine::ScrollList&, int) { return kRowSize; }

engine::Object* FreePlayScreen::GetRowView(engine::ScrollList& list, int row) {
  const SongConfig* song = SongOfRow(row);
  if (!item || !song) return nullptr;
  // The view may have been used for another row before, so all that depends on the song is set
  // again below.
  engine::Object* view = list.DequeueRow(*item);
  FreePlayItem* rowItem = view ? view->GetComponent<FreePlayItem>() : nullptr;
  if (!rowItem) {
    engine::log::Error("FreePlayScreen: the row template '" + item->name +
                       "' has no FreePlayItem; add one to the template's root object.");
    return view;
  }
  // Set before Init, which displays the score for the current difficulty; otherwise the choice
  // made for the view's previous song would carry over.
  rowItem->diff = Difficult::EASY;
  rowItem->Init(*song);

  const int lvl = int(song->ID);
  // The listeners keep a handle, not a pointer, so they get null if the row has been destroyed by
  // the time of the click.
  engine::Handle<FreePlayItem> handle(rowItem);
  if (engine::Button* button = rowItem->btnTry.get()) {
    // A reused button still carries the listener of its earlier song, which would start that song
    // as well.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(button, [this, lvl] { OnClickTry(lvl); });
  }
  if (engine::Button* button = rowItem->btnBuy.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(button, [this, lvl, handle] { OnClickBuy(lvl, handle.get()); });
  }
  if (engine::Button* button = rowItem->btnPlay.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(button, [this, lvl, handle] { OnClickPlay(lvl, handle.get()); });
  }
  return view;
}

void FreePlayScreen::OnClickPlay(int lvl, FreePlayItem* row) {
  AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
  // The difficulty is read at the time of the click, so it includes changes made with the arrows;
  // without a row it is EASY.
  StartSong(lvl, row ? row->diff : Difficult::EASY);
}

void FreePlayScreen::OnClickTry(int lvl) {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  AudioAssistant::Shot(TYPE_SOUND::CONFIRM);
  // A trial ignores the row and is played on NORMAL.
  StartSong(lvl, Difficult::NORMAL);
}

void FreePlayScreen::OnClickBuy(int lvl, FreePlayItem* row) {
  AudioAssistant::Shot(TYPE_SOUND::TOUCH);
  GameData* data = Data();
  if (!data || !row || !row->SongConfig) return;
  // With 500 gold and two songs at 300, both rows offer the unlock. Buying one leaves 200, so a
  // click on the other ends here and its refill turns it to "OUT OF COIN".
  if (data->Gold < row->SongConfig->Price) {
    // The row was filled while the gold still covered the price; another unlock has spent it since.
    PopupWarning::Show("Not enough Gold!", 2);
    row->Init(*row->SongConfig);
    return;
  }
  // Checked before the gold is touched, so a song without an entry costs nothing.
  if (lvl < 0 || size_t(lvl) >= data->ListUnlockSong.size()) {
    engine::log::Error("FreePlayScreen: song " + std::to_string(lvl) + " has no entry in the saved record's " +
                       "ListUnlockSong (" + std::to_string(data->ListUnlockSong.size()) +
                       " entries); the record was not brought up to date with the catalogue. Nothing was bought.");
    return;
  }
  data->Gold -= row->SongConfig->Price;
  data->ListUnlockSong[size_t(lvl)] = true;
  // Saved after both changes, so the payment and the unlock are stored together.
  Database::SaveData();
  // Updates the gold text without asking for a reload; the row is then refilled on its own to
  // change to its unlocked look.
  Init(false);
  row->Init(*row->SongConfig);
}

void FreePlayScreen::StartSong(int lvl, Difficult diff) {
  // The mode, song and difficulty are written to the shared Context before PlayScreen is shown, so
  // they are in place when it opens.
  Context::Current().modePlay = MODE_PLAY::FREE_PLAY;
  Context::Current().selectedSong = KEZ_Song(lvl);
  Context::Current().selectedDiff = diff;
  PlayScreen::Show(true);
  if (EventGlobalManager* events = EventGlobalManager::Instance()) events->OnStartPlay.Dispatch();
  if (AudioAssistant* audio = AudioAssistant::instance()) audio->StopBackgroundMusic();
  ConfigManager* config = ConfigManager::Instance();
  const SongConfig* song = config ? config->GetSong(KEZ_Song(lvl)) : nullptr;
  // Falls back to the id made from lvl if the configuration does not know the song, so the start
  // is logged either way.
  AnalyticManager::LogPlaySong(ToString(song ? song->ID : KEZ_Song(lvl)), MODE_PLAY::FREE_PLAY, diff);
}
