// "UICheck": every screen and overlay over a real stage, one at a time. The
// arrows of the bar at the top step through them; `--ui-screen NAME` opens
// one at once and hides the bar (for screenshots). The buttons of the
// screens only log what they would ask of the game.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameStageConfig.h"
#include "game/app/ResourceManager.h"
#include "game/app/StartUpResources.h"
#include "game/develop/DevelopButtonList.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"
#include "game/ui/Dead.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/FrontUI.h"
#include "game/ui/HomeTop.h"
#include "game/ui/Popup.h"
#include "game/ui/ScreenAppLink.h"
#include "game/ui/SystemUI.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace heist {
namespace {

// Answers the screens' calls into the game with a log line.
class UICheckApp : public ComponentOf<UICheckApp>, public ScreenAppLink {
 public:
  static constexpr const char* kTypeName = "UICheckApp";
  void StartGame(bool b_home) override { Log::Info("UICheck: StartGame({})", b_home); }
  void NextStage() override { Log::Info("UICheck: NextStage"); }
  void RestartStage() override { Log::Info("UICheck: RestartStage"); }
  void AddGameoverCount() override { Log::Info("UICheck: AddGameoverCount"); }
};

// Start makes every screen once and keeps it. From then on Show is the one way to change the view:
// it puts everything back to a bare stage, then runs the chosen entry, so an entry only has to
// switch on what it needs.
class UICheckScene : public ComponentOf<UICheckScene> {
 public:
  static constexpr const char* kTypeName = "UICheckScene";

  void Start() override {
    BuildStage();
    front_ = Place<FrontScreen>("ui/FrontScreen", "LayerMap");
    front_ui_ = Place<FrontUI>("ui/FrontUI", "LayerMap");
    popup_ = Place<Popup>("ui/Popup", "LayerMap");
    GameObject* home = Spawn("ui/LayerHome", nullptr);
    // Two handles on one template: the layer is switched on and off as a whole, while the HomeTop
    // in it only receives the callback set in FillScreens.
    home_layer_ = home;
    home_ = home ? home->GetComponentInChildren<HomeTop>(true) : nullptr;
    system_ = Place<SystemUI>("ui/SystemUI", nullptr);
    GameObject* dead = Spawn("ui/Dead", nullptr);
    dead_ = dead;
    FillScreens();
    const std::string wanted = engine().application().launchOption("ui-screen");
    if (!wanted.empty()) {
      // index_ stays -1 when no name matches, which is what the error below tests; "hud" gives 6.
      // A wrong name still hides the bar and falls back to the first entry.
      for (size_t i = 0; i < screens_.size(); ++i)
        if (screens_[i].name == wanted) index_ = static_cast<int>(i);
      if (index_ < 0) Log::Error("UICheck: no screen named '{}' (one of: {})", wanted, Names());
      if (bar_) bar_->SetActive(false);
    }
    Show(index_ < 0 ? 0 : index_);
  }

  // Has to be called before Start, which hides the bar when a screen is named. Without it both
  // pointers stay null and the screens work with no bar.
  void SetBar(GameObject* bar, Text* label) {
    bar_ = bar;
    bar_label_ = label;
  }
  // The size is added before the remainder so that a step back from the first entry does not go
  // negative: with 16 entries, (0 - 1 + 16) % 16 is 15, and a step on from 15 gives 32 % 16, or 0.
  // screens_ must be filled by then, as the remainder is taken by its size.
  void Move(int by) { Show((index_ + by + static_cast<int>(screens_.size())) % static_cast<int>(screens_.size())); }

 private:
  struct Entry {
    std::string name;
    std::function<void()> show;
  };

  // When a partner is missing or the maze cannot be built, this returns early and the screens are
  // still shown, just without a maze behind them.
  void BuildStage() {
    auto* manager = engine().FindComponent<ResourceManager>("SystemCore");
    auto* config = engine().FindComponent<GameStageConfig>("App");
    auto* map = engine().FindComponent<MapController>("MapController");
    if (!manager || !config || !map) return;
    StartUpResources::LoadNow(engine(), *manager, {"mapdata", "mapparts_0001"});
    std::string stage = engine().application().launchOption("stage");
    config->stage_id = stage.empty() ? "001" : stage;
    // CreateMap starts from an empty collider list, so no walls of an earlier build are left in
    // it.
    config->wall_collision->data_list.clear();
    map->Setup(config);
    if (!map->CreateMap(config->stage_id)) return;
    auto* data = map->GetComponent<MapDataManager>();
    if (auto* cam = engine().FindComponent<Camera>("Main Camera")) {
      const glm::vec3 c = data->CenterPos();
      cam->fov = 40.0f;
      // A fixed slanted view, about 61 degrees down, aimed at the maze's centre. It is not fitted
      // to the maze's size, since the stage is only a background here.
      cam->transform()->SetPosition(c + glm::vec3(0.0f, 16.0f, -9.0f));
      cam->transform()->LookAt(c);
    }
  }

  // Returns null when the template fails to load, so callers must test the result. With no parent
  // name, or one that is not found, the copy is made without a parent.
  GameObject* Spawn(const char* path, const char* parent) {
    AssetPtr asset = AssetLoader::Of(engine()).LoadNow(path);  // logs the file when it fails
    const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
    if (!t || !t->gameObject()) {
      Log::Error("UICheck: no screen template at '{}'", path);
      return nullptr;
    }
    GameObject* under = parent ? engine().Find(parent) : nullptr;
    return engine().Instantiate(*t->gameObject(), under ? &under->transform() : nullptr);
  }

  // The component must sit on the template's root object. A failed load and a missing component
  // both give null, and Show then refuses to run.
  template <typename T>
  T* Place(const char* path, const char* parent) {
    GameObject* obj = Spawn(path, parent);
    return obj ? obj->GetComponent<T>() : nullptr;
  }

  // The names are what --ui-screen accepts and the order is the one the arrows follow; the first
  // entry is the default. The entries use front_, front_ui_, popup_ and system_ untested because
  // Show checks those four first. home_layer_ and dead_ are not part of that check, so their
  // entries test them.
  void FillScreens() {
    screens_ = {
        {"start",
         [this] {
           Hud(false);
           front_->TitleLogo();
           front_->TapStart();
           // As start-up leaves the link panel with every link switched on.
           front_->SetVisibleLine(true);
           front_->SetVisibleShare(true);
           front_->OpenNUVCollecting();
         }},
        {"startscreen", [this] { Part("StartScreen"); }},
        {"tutorial1",
         [this] {
           Hud(false);
           front_->Tutorial01(nullptr);
         }},
        {"tutorial2",
         [this] {
           Hud(false);
           front_->Tutorial02(nullptr);
         }},
        {"title", [this] { front_->TitleLogo(); }},
        {"tapstart",
         [this] {
           Hud(false);
           front_->TapStart();
         }},
        {"hud",
         [this] {
           Hud();
           // Comes after Hud, which sets the key icon back; the other way round the gained key
           // would be lost again.
           front_ui_->SetReset(true, nullptr);
           front_ui_->OnGetKeyIcon();
         }},
        {"hud-key-used",
         [this] {
           Hud();
           // The key has to be gained before it is used, as Hud has just reset the icon.
           front_ui_->OnGetKeyIcon();
           front_ui_->OnUseKeyIcon();
         }},
        {"clear",
         [this] {
           front_->CompleteStage();
           front_->complete_stage_cnt = 1;  // the buttons at once, not 155 frames later
         }},
        {"failed", [this] { front_->FailStage(true); }},
        {"home",
         [this] {
           if (home_layer_) home_layer_->SetActive(true);
         }},
        {"reset",
         [this] {
           Hud();
           // Either answer is logged and closes the popup, leaving the HUD on view.
           popup_->ResetPopup(true, [this](int n) {
             Log::Info("UICheck: reset popup {}", n);
             popup_->CloseAll();
           });
         }},
        {"exit",
         [this] {
           Hud();
           system_->OpenPopup();
         }},
        {"dead",
         [this] {
           if (dead_) dead_->SetActive(true);
         }},
        {"cover", [this] { front_->SetViewStage(false); }},
        {"error", [this] { engine().scenes().LoadScene("ErrorScene"); }},
    };
    if (home_)
      home_->ReturnCallBack = [this] {
        Log::Info("UICheck: home closed by a tap");
        Show(index_);
      };
  }

  // Joins the names for the error message; the comma goes in front of each name but the first.
  std::string Names() const {
    std::string out;
    for (const Entry& e : screens_) out += (out.empty() ? "" : ", ") + e.name;
    return out;
  }

  // The HUD as play shows it; its input area is off during the stage's
  // introduction and the tutorials.
  void Hud(bool input = true) {
    front_ui_->VisibleHUD(true);
    front_ui_->VisibleHUDInput(input);
    front_ui_->VisibleStage(true);
    // Reset does not touch the key icon, so it is set back here; otherwise a key gained in one HUD
    // entry would still show in the next.
    front_ui_->InitKeyIcon();
  }

  // A name the front screen does not know is passed over silently, and the entry then shows the
  // bare stage.
  void Part(const char* name) {
    if (GameObject* p = front_->FindPart(name)) p->SetActive(true);
  }

  // Undoes what the entries switch on, whichever was shown last. An entry that opens something new
  // needs its undo here too, or it stays visible under the next screen. It relies on the null
  // checks in Show, its one caller.
  void Reset() {
    front_->HideAllScreen();
    // Takes back the "cover" entry, which hides the stage.
    front_->SetViewStage(true);
    front_->CloseNUVCollecting();
    front_ui_->VisibleHUD(false);
    front_ui_->SetReset(false, nullptr);
    popup_->CloseAll();
    // This goes through the close button's own handler, so it is called only while the popup is
    // open.
    if (system_->IsPopupOpned()) system_->OnButtonClosePopup();
    if (home_layer_) home_layer_->SetActive(false);
    if (dead_) dead_->SetActive(false);
  }

  // The index must be within screens_: Start passes a found position or 0, and Move wraps around.
  // It is stored before the entry runs, so the home callback replays the right one.
  void Show(int index) {
    if (!front_ || !front_ui_ || !popup_ || !system_ || screens_.empty()) return;
    index_ = index;
    Reset();
    const Entry& e = screens_[static_cast<size_t>(index)];
    Log::Info("UICheck: showing '{}'", e.name);
    // Counted from 1 for the reader: index 6 of 16 reads "7 / 16  hud".
    if (bar_label_) bar_label_->text = fmt::format("{} / {}  {}", index + 1, screens_.size(), e.name);
    e.show();
  }

  FrontScreen* front_ = nullptr;
  FrontUI* front_ui_ = nullptr;
  Popup* popup_ = nullptr;
  HomeTop* home_ = nullptr;
  GameObject* home_layer_ = nullptr;
  SystemUI* system_ = nullptr;
  GameObject* dead_ = nullptr;
  GameObject* bar_ = nullptr;
  Text* bar_label_ = nullptr;
  std::vector<Entry> screens_;
  // -1 means that no entry has been chosen yet, which Start needs to tell a missing name from the
  // first entry.
  int index_ = -1;
};

// x is measured from the middle of the bar. Both anchors lie on that one point, so sizeDelta is
// the box's real size.
RectTransform* BarBox(Engine& engine, GameObject* parent, const char* name, float x, float w, glm::vec4 color) {
  GameObject* obj = engine.CreateGameObject(name, &parent->transform());
  auto* rt = obj->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->sizeDelta = {w, 90};
  rt->SetAnchoredPosition({x, 0});
  auto* img = obj->AddComponent<Image>();
  img->color = color;
  img->cornerRadius = 20;
  return rt;
}

// The developer bar sits above every screen, at the very top.
void BuildBar(Engine& engine, Scene& scene, UICheckScene& check) {
  GameObject* bar = DevelopButtonList::AddTopBar(engine, scene, "UICheckBar");
  // With their centres at -330 and 330 the arrows reach in to -270 and 270, and the name box
  // between them ends at -250 and 250, which leaves a gap of 20 on each side.
  RectTransform* prev = BarBox(engine, bar, "Prev", -330, 120, {0.25f, 0.3f, 0.45f, 1});
  // The listeners keep a reference to check, so it must live as long as the buttons do; both
  // belong to this scene.
  prev->gameObject()->AddComponent<Button>()->AddListener([&check] { check.Move(-1); });
  DevelopButtonList::AddLabel(engine, prev->gameObject(), "◀", 40);
  RectTransform* next = BarBox(engine, bar, "Next", 330, 120, {0.25f, 0.3f, 0.45f, 1});
  next->gameObject()->AddComponent<Button>()->AddListener([&check] { check.Move(1); });
  DevelopButtonList::AddLabel(engine, next->gameObject(), "▶", 40);
  // Fully transparent: the box only gives the label its place and width.
  RectTransform* name = BarBox(engine, bar, "Name", 0, 500, {0, 0, 0, 0});
  // The parent of the returned bar is handed over, so hiding it takes away everything under it and
  // not just the row of boxes.
  check.SetBar(&bar->transform().parent()->gameObject(),
               DevelopButtonList::AddLabel(engine, name->gameObject(), "UICheck", 40));
}

void BuildUICheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  GameObject* app = engine.CreateGameObjectIn(scene, "App");
  app->AddComponent<GameStageConfig>();
  app->AddComponent<UICheckApp>();
  GameObject* world = engine.CreateGameObjectIn(scene, "World");
  MapController::BuildMapRoot(engine, &world->transform());
  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  cam->AddComponent<Camera>()->clear_color = {0.08f, 0.09f, 0.12f, 1.0f};
  AddStageBackdrop(engine, scene);
  // Spawn looks this object up by name as the parent of the front screen, the HUD and the popup,
  // so it has to exist before UICheckScene starts.
  engine.CreateGameObjectIn(scene, "LayerMap");
  auto* check = engine.CreateGameObjectIn(scene, "UICheck")->AddComponent<UICheckScene>();
  BuildBar(engine, scene, *check);
}

}  // namespace

void RegisterUICheckScene() { SceneManager::RegisterBuilder("UICheck", BuildUICheck); }

}  // namespace heist
