/*
 * Builds a small game screen on a headless renderer and plays text scripts against it, then judges
 * the run by the files the script wrote: a screenshot and a JSON dump of the object tree. The
 * script runner feeds the input system, the event system turns that into a click, the button's
 * listener changes the screen, and the dump records the outcome. Time advances by a fixed step, so
 * frame counts and times can be checked exactly. The last test works from outside instead: it
 * installs the program, runs it through the shell and reads its log and dump.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/SceneDump.h"
#include "app/ScriptRunner.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/input/Input.h"
#include "engine/object/Engine.h"
#include "engine/render/Renderer.h"
#include "scenes/art/GameArt.h"

namespace fs = std::filesystem;
using engine::Object;

namespace {

// A whole headless run: renderer with the game's art, input, event system and a small main screen whose
// play button starts a fade and changes the gold text, as a menu would.
class HeadlessRun {
 public:
  // The result of Init is kept in ok because a fatal gtest assertion cannot be used in a
  // constructor; a test that cares asserts ok itself.
  HeadlessRun() {
    engine::RendererConfig config;
    config.headless = true;
    ok = renderer.Init(config);
    art::BuildGameArt(renderer);
    engine.AddSystem(&input);
    engine.AddSystem(&renderer);
    engine.SetActiveScene(&engine.CreateScene("Splash", 0));
    Object* layer = Object::Create("LayerScreen");
    layer->AddComponent<engine::Canvas>();
    Object* screen = layer->AddChild("MainScreen");
    screen->AddComponent<engine::RectTransform>()->Stretch();
    group = screen->AddComponent<engine::CanvasGroup>();
    auto* bg = screen->AddComponent<engine::Image>();
    bg->SetSprite("bg_menu");
    Object* gold = screen->AddChild("txtGold");
    auto* grt = gold->AddComponent<engine::RectTransform>();
    grt->SetAnchorPoint({0.5f, 1}, {600, 120});
    gold->transform.localPosition = {0, -200, 0};
    txtGold = gold->AddComponent<engine::Text>();
    txtGold->text = "1200";
    txtGold->style.size = 72;
    txtGold->style.bold = true;
    Object* progress = screen->AddChild("imgProgress");
    progress->AddComponent<engine::RectTransform>()->sizeDelta = {800, 60};
    auto* fill = progress->AddComponent<engine::Image>();
    fill->SetSprite("progress_fill");
    fill->type = engine::Image::Type::Filled;
    // Starts at a quarter, so the 0.75 found later in the dump can only come from the click.
    fill->fillAmount = 0.25f;
    Object* play = screen->AddChild("btnPlay");
    play->AddComponent<engine::RectTransform>()->sizeDelta = {420, 160};
    play->transform.localPosition = {0, -500, 0};
    auto* pimg = play->AddComponent<engine::Image>();
    pimg->SetSprite("button_green");
    pimg->type = engine::Image::Type::Sliced;
    auto* button = play->AddComponent<engine::Button>();
    Object* label = play->AddChild("txtPlay");
    label->AddComponent<engine::RectTransform>()->Stretch();
    label->AddComponent<engine::Text>()->text = "PLAY";
    // Inactive from the start: the dump test relies on this button being left out of the object
    // list.
    Object* locked = screen->AddChild("btnLocked");
    locked->AddComponent<engine::RectTransform>();
    locked->AddComponent<engine::Image>();
    locked->AddComponent<engine::Button>()->interactable = false;
    locked->SetActive(false);
    // The fade takes alpha to 0.4 over 0.5 s. The scripts dump 0.2 s after the tap, while it is
    // still under way, so the dump must show a value strictly between 0.4 and 1.
    button->onClick.AddListener(this, std::function<void()>([this, fill] {
      txtGold->text = "700";
      engine::tween::To([this] { return group->alpha; }, [this](float a) { group->alpha = a; }, 0.4f, 0.5f);
      fill->fillAmount = 0.75f;
    }));
  }
  // Members are destroyed in reverse order, so input goes before engine. Both systems are taken
  // out here, while they all still exist, so the engine is not left pointing at a destroyed one.
  ~HeadlessRun() {
    engine.RemoveSystem(&renderer);
    engine.RemoveSystem(&input);
  }

  // Steps the script a frame at a time at 1/60 s, as the game run does.
  void Run(const std::string& script) {
    // A fatal assertion returns from Run only; the calling test carries on after it.
    ASSERT_TRUE(runner.LoadText(script)) << runner.message();
    // The bound of 2000 frames, about 33 s of game time, ends the loop for a script that does not
    // finish.
    for (int frame = 0; frame < 2000 && !runner.finished(); ++frame) {
      runner.Step();
      // Checked between the step and the frame, so no extra frame runs once the last step is done.
      if (runner.finished()) break;
      engine.RunFrame(1.0f / 60);
    }
    EXPECT_FALSE(runner.failed()) << runner.message();
  }

  engine::Renderer renderer;  // first: canvases register with it as they are made
  engine::Engine engine;
  engine::Input input{false};
  engine::EventSystem events{&input};
  app::ScriptRunner runner;
  engine::Text* txtGold = nullptr;
  engine::CanvasGroup* group = nullptr;
  bool ok = false;
};

// Reads the bytes untranslated. A file that cannot be opened gives an empty string, not an error,
// so callers comparing two files must also check that there is something in them.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class HeadlessRunTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's files. As a
  // member initialiser it is ready before the constructor body creates the folder.
  fs::path dir = fs::temp_directory_path() / ("lanebeat_headless_" + std::to_string(::getpid()));
  HeadlessRunTest() { fs::create_directories(dir); }
  ~HeadlessRunTest() override {
    // Setting the variable, to whatever value, keeps the screenshots and dumps for inspection.
    if (!std::getenv("LANEBEAT_KEEP_TEST_FILES")) fs::remove_all(dir);
  }
  // The tag names both output files. The expect step comes last, so the screenshot and the dump
  // are already written if the click did not change the gold text.
  std::string Script(const std::string& tag) {
    return "wait 0.25\nclick MainScreen/btnPlay\nwait 0.2\nscreenshot " + (dir / (tag + ".png")).string() +
           "\ndump " + (dir / (tag + ".json")).string() + "\nexpect txtGold text ^700$\n";
  }
};

TEST_F(HeadlessRunTest, TwoRunsOfTheSameScriptGiveIdenticalScreenshots) {
  {
    // The block destroys the first run before the second is built, so the two never exist side by
    // side.
    HeadlessRun run;
    ASSERT_TRUE(run.ok) << run.renderer.error();
    run.Run(Script("a"));
  }
  {
    HeadlessRun run;
    run.Run(Script("b"));
  }
  std::string a = ReadFile(dir / "a.png"), b = ReadFile(dir / "b.png");
  // Two missing files would both read as empty and compare equal; the size check rules that out.
  ASSERT_GT(a.size(), 1000u);
  // Compared as a bool, since EXPECT_EQ would print the bytes of both pictures on a mismatch.
  EXPECT_TRUE(a == b) << "the same script drew different frames";
  EXPECT_EQ(ReadFile(dir / "a.json"), ReadFile(dir / "b.json"));
}

TEST_F(HeadlessRunTest, DumpListsActiveObjectsWithTheirTextsPicturesAndStates) {
  HeadlessRun run;
  run.Run(Script("d"));
  auto doc = nlohmann::json::parse(ReadFile(dir / "d.json"));
  // Frames: 15 waiting, 2 for the tap, 12 waiting; the dump is taken before the next frame runs.
  EXPECT_EQ(doc["frame"], 29);
  EXPECT_NEAR(doc["gameTime"].get<double>(), 29.0 / 60, 1e-6);
  EXPECT_EQ(doc["timeScale"], 1.0);
  std::vector<std::string> paths;
  std::map<std::string, nlohmann::json> byName;
  for (const auto& o : doc["objects"]) {
    paths.push_back(o["path"]);
    // Keyed by name alone, which works because no two objects in this tree share a name.
    byName[o["name"]] = o;
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"LayerScreen", "LayerScreen/MainScreen", "LayerScreen/MainScreen/txtGold",
                                             "LayerScreen/MainScreen/imgProgress", "LayerScreen/MainScreen/btnPlay",
                                             "LayerScreen/MainScreen/btnPlay/txtPlay"}))
      << "hierarchy order, inactive btnLocked left out";
  EXPECT_EQ(byName["txtGold"]["text"], "700");
  EXPECT_FALSE(byName["txtGold"].contains("sprite"));
  EXPECT_EQ(byName["MainScreen"]["sprite"], "bg_menu");
  EXPECT_GT(byName["MainScreen"]["alpha"].get<double>(), 0.4);
  EXPECT_LT(byName["MainScreen"]["alpha"].get<double>(), 1.0);
  EXPECT_EQ(byName["imgProgress"]["fill"], 0.75);
  EXPECT_EQ(byName["btnPlay"]["interactable"], true);
  EXPECT_EQ(byName["btnPlay"]["sprite"], "button_green");
  EXPECT_FALSE(byName["btnPlay"].contains("fill")) << "only filled images have a fill";
  EXPECT_FALSE(byName["LayerScreen"].contains("text"));
  // Member order as documented.
  auto raw = nlohmann::ordered_json::parse(ReadFile(dir / "d.json"));
  // Plain nlohmann::json sorts its keys, which would hide the order in the file, so the dump is
  // parsed again as ordered_json. Object 4 is btnPlay, the fifth path in the list above.
  std::vector<std::string> ordered;
  for (auto it = raw["objects"][4].begin(); it != raw["objects"][4].end(); ++it) ordered.push_back(it.key());
  EXPECT_EQ(ordered, (std::vector<std::string>{"path", "name", "sprite", "interactable"}));
}

}  // namespace

// `cmake --install` gives a game that runs from anywhere: the installed program, started from `/`, finds its
// content, assets and fonts under its prefix and plays a song to the win screen.
TEST(InstalledGame, RunsFromAnyFolderWithWhatItsPrefixHolds) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("lanebeat-install-" + std::to_string(::getpid()));
  // A folder left by an earlier process with the same id would let old files pass for newly
  // installed ones.
  fs::remove_all(root);
  const fs::path prefix = root / "prefix";
  const std::string install = "cmake --install \"" + std::string(LANEBEAT_BINARY_DIR) + "\" --prefix \"" +
                              prefix.string() + "\" > \"" + (root / "install.txt").string() + "\" 2>&1";
  // Must exist before the command runs, because the shell opens install.txt inside it for the
  // output.
  fs::create_directories(root);
  // A failure here leaves the test before the final remove_all, so the named output file is still
  // there to read.
  ASSERT_EQ(std::system(install.c_str()), 0) << "see " << (root / "install.txt");
  for (const char* file : {"bin/lanebeat", "share/lanebeat/content/catalogue.bin", "share/lanebeat/fonts/DejaVuSans.ttf",
                           "share/lanebeat/assets/skeletons"}) {
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  }
  const fs::path dump = root / "end.json";
  { std::ofstream(root / "play.script") << "wait 195\ndump " << dump.string() << "\n"; }
  // SDL's dummy driver lets the program run without a sound device. The data folder lies under
  // root too, so the log read below belongs to this run.
  const std::string run = "cd / && SDL_AUDIODRIVER=dummy \"" + (prefix / "bin/lanebeat").string() +
                          "\" --headless --mode free --song 1 --diff easy --autoplay --data-dir \"" +
                          (root / "data").string() + "\" --script \"" + (root / "play.script").string() + "\" > \"" +
                          (root / "run.txt").string() + "\" 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << "see " << (root / "run.txt");
  std::ifstream logFile(root / "data" / "lanebeat.log");
  const std::string log{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
  // Resolves symbolic links, since the temporary folder may be reached through one and the log is
  // expected to hold the resolved path.
  const std::string share = fs::weakly_canonical(prefix / "share/lanebeat").string();
  EXPECT_NE(log.find("content from " + share + "/content, assets from " + share + "/assets"), std::string::npos)
      << log;
  std::ifstream dumpFile(dump);
  const std::string tree{std::istreambuf_iterator<char>(dumpFile), std::istreambuf_iterator<char>()};
  // The closing quote makes the path end at WinScreen, so the screen object itself must be listed,
  // not just a child of it.
  EXPECT_NE(tree.find("LayerScreen/WinScreen\""), std::string::npos) << "the song was played to its win";
  fs::remove_all(root);
}
