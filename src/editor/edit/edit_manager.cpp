#include "editor/edit/edit_manager.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "base/fatal.h"
#include "base/input/input_manager.h"
#include "base/frame_buffer.h"
#include "base/message_box.h"
#include "base/mouse/mouse_manager.h"
#include "base/res/bitmap.h"
#include "base/res/font.h"
#include "base/res/icon.h"
#include "base/res/res_mgr.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "base/wait.h"
#include "core/language.h"
#include "platform/platform.h"
#include "editor/dialogs/random_map_params.h"
#include "editor/edit/edit_texts.h"
#include "editor/edit/map_commands.h"
#include "model/scatter.h"
#include "editor/edit/tools.h"
#include "editor/main_window.h"
#include "editor/map_io.h"
#include "editor/object_tool/overlay_manager.h"
#include "editor/recovery.h"
#include "core/text.h"
#include "model/map_folder.h"
#include "model/map_problems.h"
#include "editor/requester/file_requester.h"
#include "editor/view/cell_drawing.h"

namespace {

// The scroll bars and thumbs the editing screen makes itself, over the frame's grooves.
struct ScrollWidgetSpec {
  int16_t x, y, w, h, sprite, id;
};
constexpr ScrollWidgetSpec kScrollWidgets[4] = {
    {32, 464, 416, 16, 0, view::ID_HBAR},
    {464, 32, 16, 416, 1, view::ID_VBAR},
    {35, 468, 17, 8, 2, view::ID_HTHUMB},
    {468, 35, 8, 17, 3, view::ID_VTHUMB},
};

// Tool button sprites of "buttons.icn": 26 + 2 i, and one more for the selected tool.
constexpr int kFirstToolSprite = 26;

ManagerList* List() { return sys::Get().list.get(); }

}  // namespace

EditManager* TheEditManager() { return dynamic_cast<EditManager*>(sys::Get().edit.get()); }

EditManager::EditManager() {
  ClearRegion(map, random, 0, 0, kMapWidth, kMapHeight);
  map.placementCounter = 1;
  TakeSnapshot(map);
}

EditManager::~EditManager() {
  if (!active) return;
  // Still open only when the process ends past its own exit path (static destruction after the
  // window system ended it): the frame buffer's memory and the hooks may already be gone, so
  // nothing is drawn or unhooked, and the tool, which would draw as it closes, is left to the end
  // of the process.
  (void)toolManager.release();
}

int16_t EditManager::Open(int16_t orderValue) {
  ResetMapInfo(map, false);
  ResMgr& res = Resources();

  if (ResourceRef<Bitmap> frame(res.GetBitmap("bordedit.bmp")); gFrameBuffer) {
    CopyRect(frame.get(), 0, 0, kScreenWidth, kScreenHeight, gFrameBuffer, 0, 0);
    if (lang::English()) DrawTitleBand();
    UpdateRect(0, 0, kScreenWidth, kScreenHeight);
  }

  smallFont_ = res.GetFont("smalfont.fnt");
  window_ = CreateWindowFromLayout(0, 0, "editwind.bin");
  if (!window_) OutOfMemory();
  for (int i = 0; i < 4; ++i) {
    const ScrollWidgetSpec& s = kScrollWidgets[i];
    scroll_[i] = new SpriteWidget(s.x, s.y, s.w, s.h, "escroll.icn", s.sprite, 0, s.id, SPRITE_PLAIN, 0);
    window_->AddWidget(std::unique_ptr<Widget>(scroll_[i]), -1);
  }
  AddWindow(window_.get(), -1, true);

  art_ = std::make_unique<CellArtSets>(res);
  buttons_ = res.GetIcon("buttons.icn");
  view.Attach({window_.get(), scroll_[2], scroll_[3], smallFont_, buttons_, art_.get()});
  view.afterRadar = [this] {
    if (status.Showing()) status.Show(nullptr);
  };
  status.Attach(window_.get(), smallFont_);

  window_->Redraw(false);
  view.DrawRadar();
  view.RedrawView();
  view.PresentView();

  if (MouseManager* mouse = TheMouseManager()) mouse->SetCursorSet("editor.mse", 0);

  // The status line clears itself through the main window's timer, after whatever the timer
  // already does.
  MainWindowHooks& hooks = GetMainWindowHooks();
  previousTimer_ = hooks.timer;
  hooks.timer = [this, previous = previousTimer_] {
    if (previous) previous();
    TimerTick();
  };
  // The file menu's commands are the buttons' own, carried out on the next pass of the main loop
  // rather than inside the window system's message.
  previousMenuCommand_ = hooks.menuCommand;
  hooks.menuCommand = [this, previous = previousMenuCommand_](int command) {
    if (previous && previous(command)) return true;
    const int16_t button = command == CMD_NEW_MAP    ? ID_NEW_MAP
                           : command == CMD_LOAD_MAP ? ID_LOAD
                           : command == CMD_SAVE_MAP ? ID_SAVE
                                                     : 0;
    if (!button) return false;
    menuButton_ = button;
    NoteDue(GetTicks());
    return true;
  };
  previousTimerDues_ = hooks.timerDues;
  hooks.timerDues = [this, previous = previousTimerDues_] {
    if (previous) previous();
    NoteTimerDues();
  };
  timerChained_ = true;
  sys::Get().hooks.dropTool = [this] { SelectTool(-1); };
  // The ways out that ask nothing keep the unsaved work; closing the window asks about it first.
  sys::Get().hooks.keepUnsavedWork = [this] {
    // On this way out nothing more can be done about a copy that could not be written.
    if (map.changed || history.Differs(map)) static_cast<void>(recovery::Write(map));
  };
  sys::Get().hooks.started = [this] {
    OfferRecovery();
    if (const std::string start = sys::Get().startMap; !start.empty()) {
      sys::Get().startMap.clear();
      static_cast<void>(OpenFile(start));  // a map that cannot be opened has told why
    }
  };
  hooks.languageChanging = [this] { statusOnScreen_ = status.OnScreen(); };
  hooks.languageChanged = [this] { RedrawForLanguage(); };
  hooks.beforeClose = [this] {
    switch (AskToQuit()) {
      case Leave::kUnchanged: return static_cast<int>(kAskToClose);
      case Leave::kGoOn: return static_cast<int>(kCloseNow);
      default: return static_cast<int>(kKeepOpen);
    }
  };
  StartFreshHistory(false);

  MarkOpen(KIND_EDITOR, orderValue, "editManager");
  lastBeat_ = GetTicks();
  return SelectTool(0);
}

void EditManager::Close() {
  ResetMapInfo(map, false);
  SelectTool(-1);

  if (timerChained_) {
    GetMainWindowHooks().timer = previousTimer_;
    GetMainWindowHooks().timerDues = previousTimerDues_;
    GetMainWindowHooks().menuCommand = previousMenuCommand_;
    previousMenuCommand_ = nullptr;
    menuButton_ = 0;
    previousTimer_ = nullptr;
    previousTimerDues_ = nullptr;
    timerChained_ = false;
  }
  sys::Get().hooks.dropTool = nullptr;
  sys::Get().hooks.keepUnsavedWork = nullptr;
  sys::Get().hooks.started = nullptr;
  GetMainWindowHooks().beforeClose = nullptr;
  GetMainWindowHooks().languageChanging = nullptr;
  GetMainWindowHooks().languageChanged = nullptr;

  view.afterRadar = nullptr;
  view.Detach();
  status.Detach();
  if (window_) {
    // The window owns the scroll widgets too, as it owns those of its layout.
    RemoveWindow(window_.get());
    window_.reset();
  }
  for (SpriteWidget*& w : scroll_) w = nullptr;
  art_.reset();
  if (HaveResources()) {
    if (buttons_) Resources().Release(buttons_);
    if (smallFont_) Resources().Release(smallFont_);
  }
  buttons_ = nullptr;
  smallFont_ = nullptr;

  if (MouseManager* mouse = TheMouseManager()) mouse->SetMouseCursor(-1);
  active = 0;
}

int16_t EditManager::SelectTool(int t) {
  if (t == tool) return 0;
  ManagerList* list = List();
  if (toolManager) {
    if (list) RemoveManager(*list, toolManager.get());
    else toolManager->Close();
    toolManager.reset();
  }
  auto showSelection = [this](int selected) {
    if (!window_) return;
    for (int i = 0; i < edit::kToolCount; ++i)
      window_->Send(WidgetEvent(WE_SET_FRAME, static_cast<int16_t>(ID_FIRST_TOOL + i),
                                static_cast<uint32_t>(kFirstToolSprite + 2 * i + (i == selected ? 1 : 0))));
  };
  showSelection(t);
  tool = -1;
  if (t >= 0 && t < edit::kToolCount) {
    std::unique_ptr<Manager> made = edit::MakeTool(t, *this);
    // One above the edit manager's own order: while the edit manager opens it is not listed yet,
    // and the tool must still come right after it in the dispatch order.
    if (made && list && AddManager(*list, made.get(), static_cast<int16_t>(order + 1)) == 0) {
      toolManager = std::move(made);
      tool = t;
    } else if (made && made->active) {
      made->Close();
    }
  }
  // A tool that could not be made or listed leaves no button lit.
  if (tool != t) showSelection(-1);
  if (window_) window_->Redraw(true);
  return 0;
}

int16_t EditManager::TrackPointer(Event& event) {
  const int16_t id = event.param;
  if (id != ID_MAP_VIEW && id == hoveredWidget) return 1;
  hoveredWidget = id;
  if (id == ID_MAP_VIEW) {
    int px, py;
    view::PointerPosition(px, py);
    const view::ViewCell cell = view::ScreenToViewCell(px, py, view.state.zoom);
    if (cell.column != view.state.cursorColumn || cell.row != view.state.cursorRow) {
      view.state.cursorColumn = cell.column;
      view.state.cursorRow = cell.row;
      view.DrawRulers();
    }
  }
  return 1;
}

void EditManager::ScatterDecorations() { edit::ScatterDecorations(map, random); }

void EditManager::Undo() {
  SwapSnapshot(map);
  view.RedrawView();
  view.PresentView();
  view.DrawRadar();
}

bool EditManager::OnTop() const {
  const ScreenManager* screen = TheScreenManager();
  return window_ && screen && screen->top == window_.get();
}

int16_t EditManager::Main(Event& event) {
  // Whatever an input did (a stroke, a placement, a dialog's OK) is done by the time the loop is
  // idle or the next input comes: it becomes one step of the history.
  if (recordPending_) {
    recordPending_ = false;
    RecordChanges();
  }
  if (event.type != EV_NONE) recordPending_ = true;
  if (!(event.type & eventMask)) {
    if (event.type == EV_NONE) {
      if (const int16_t button = menuButton_) {
        menuButton_ = 0;
        return Command(button);
      }
      AnimationBeat();
      NoteDue(lastBeat_ + kAnimationBeatMs);
      return 0;
    }
    // Button-up events and loop commands never reach the tool behind the editing screen.
    event = Event{};
    return 2;
  }
  if (event.type == EV_KEY_DOWN) return OnKey(event);
  if (event.type == EV_WIDGET) return OnWidget(event);
  return 0;
}

int16_t EditManager::OnKey(Event& event) {
  if (const int16_t taken = HistoryKey(event)) return taken;
  switch (event.code) {
    case SC_ESCAPE:
      if (ConfirmQuit()) FatalExit();
      return 1;
    case SC_TAB:
      SelectTool((tool + 1) % edit::kToolCount);
      return 1;
    case SC_F3:
      ScatterDecorations();
      view.RedrawView();
      view.PresentView();
      return 1;
    default:
      return OnShortcut(event);
  }
}

// Ctrl+Z steps back through the history, Ctrl+Y and Ctrl+Shift+Z step forward.
int16_t EditManager::HistoryKey(const Event& event) {
  if (!(event.modifiers & MOD_CTRL) || (event.modifiers & MOD_ALT)) return 0;
  if (event.code == SC_Z) StepHistory((event.modifiers & MOD_SHIFT) == 0);
  else if (event.code == SC_Y) StepHistory(false);
  else return 0;
  return 1;
}

int16_t EditManager::OnWidget(Event& event) {
  const bool right = (event.modifiers & MOD_RIGHT_BUTTON) != 0;
  const int16_t id = event.param;
  switch (event.code) {
    case WE_PRESSED:
      if (!right) {
        if (id == view::ID_HBAR || id == view::ID_HTHUMB) view.ScrollBarDrag(true);
        else if (id == view::ID_VBAR || id == view::ID_VTHUMB) view.ScrollBarDrag(false);
        else if (id == ID_RADAR) view.RadarDrag();
      } else if (const char* help = edit::AreaHelp(id)) {
        ShowHelp(help);
        // The help box took the button's release, so the area would still count as pressed and
        // turn the next button-up anywhere into its release.
        if (window_) window_->Send(WidgetEvent(WE_CLEAR_FLAGS, id, WF_PRESSED));
      }
      return 0;
    case WE_RELEASED:
      return right ? 0 : Command(id);
    case WE_HELP:
      if (const char* help = edit::ButtonHelp(id)) ShowHelp(help);
      return 0;
    default:
      return 0;
  }
}

int16_t EditManager::Command(int16_t id) {
  static constexpr int kSteps[8][2] = {{0, -1}, {0, 1},  {1, 0},  {-1, 0},
                                       {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  if (id >= view::ID_FIRST_ARROW && id <= view::ID_LAST_ARROW) {
    const int* step = kSteps[id - view::ID_FIRST_ARROW];
    view.ScrollBy(step[0], step[1]);
    return 0;
  }
  if (id >= ID_FIRST_TOOL && id < ID_FIRST_TOOL + edit::kToolCount) {
    SelectTool(id - ID_FIRST_TOOL);
    if (toolButtonPressed) toolButtonPressed();
    return 0;
  }
  switch (id) {
    case ID_UNDO: Undo(); break;
    case ID_ZOOM: view.ToggleZoom(); break;
    case ID_LOAD: Load(); break;
    case ID_SAVE: static_cast<void>(Save()); break;  // a failed save has told why
    case ID_QUIT:
      if (ConfirmQuit()) FatalExit();
      return 1;
    case ID_MAP_DETAILS: EditMapDetails(*this); break;
    case ID_NEW_MAP: NewMap(); break;
    case ID_RANDOM_MAP: RandomMap(); break;
    default: break;
  }
  return 0;
}

void EditManager::Load() {
  ManagerList* list = List();
  if (!list || AskToLeave() == Leave::kStay) return;
  int16_t result;
  bool named = false;
  {
    requester::FileRequester r(160, 40, 0, "*.MAP", MapFolder(), ".MAP");
    // The status line below the list names the file of the chosen row.
    r.showChosenFile = [this, &named](const std::string& file) {
      status.Show(edit::ChosenFileNote((MapFolder() / file).generic_string()).c_str());
      named = true;
    };
    result = RunModal(*list, &r);
  }
  if (named) status.Clear();
  if (result != ID_OK) return;
  static_cast<void>(LoadFile(requester::ChosenFileName()));  // a failed load has told why
}

MapFileStatus EditManager::LoadFile(const std::string& file) { return TakeLoaded(LoadMap(map, file), file, {}); }

MapFileStatus EditManager::OpenFile(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(fs::absolute(path, ec).parent_path(), ec);
  const bool inMapFolder = !ec && folder == fs::weakly_canonical(fs::absolute(MapFolder(), ec), ec);
  const std::string file = path.filename().string();
  if (AskToLeave() == Leave::kStay) return MapFileStatus::kFileError;
  const MapFileStatus loaded = inMapFolder ? LoadMap(map, file) : LoadMapFromPath(map, path);
  if (loaded == MapFileStatus::kFileError) {
    char text[600];
    std::snprintf(text, sizeof text, "Не могу открыть файл: %s"_cp, text::FromUtf8(path.string()).c_str());
    ShowMessage(text, MSG_INFO);
  }
  return TakeLoaded(loaded, file, inMapFolder ? fs::path() : fs::absolute(path, ec).parent_path());
}

MapFileStatus EditManager::TakeLoaded(MapFileStatus loaded, const std::string& file,
                                      const std::filesystem::path& folder) {
  // The map takes the file's name only when the file replaced it: a map that stayed as it was
  // keeps its own name, so that saving it never writes over the file that could not be read.
  if (loaded == MapFileStatus::kOk) {
    ownFolder_ = folder;
    ownName_ = folder.empty() ? std::string() : file;
    std::memset(map.fileName, 0, sizeof map.fileName);
    std::strncpy(map.fileName, file.c_str(), sizeof map.fileName - 1);
    view.pendingSave = false;
    StartFreshHistory(false);
    recovery::RemoveAll();
  }
  view.state.originX = view.state.originY = 0;
  RedrawAll();
  return loaded;
}

namespace {
// Where the frame "bordedit.bmp" shows its title above the radar.
constexpr struct {
  int16_t x, y, w, h;
} kTitleBand{480, 0, 160, 16};
}  // namespace

void EditManager::DrawTitleBand() {
  // The frame's one text is the radar's title band; the map view holds none. Its English variant
  // is that band alone.
  ResMgr& res = Resources();
  const std::string shown = res.ShownEntry("bordedit.bmp");
  const bool band = shown != "bordedit.bmp";
  if (ResourceRef<Bitmap> frame(res.GetBitmap(shown.c_str())); frame)
    CopyRect(frame.get(), band ? 0 : kTitleBand.x, band ? 0 : kTitleBand.y, kTitleBand.w, kTitleBand.h, gFrameBuffer,
             kTitleBand.x, kTitleBand.y);
}

void EditManager::RedrawForLanguage() {
  title_.clear();
  UpdateTitle();
  if (!gFrameBuffer || !window_ || !HaveResources()) return;
  // A window without widgets draws itself (the object picker over the whole screen): it is left as
  // it is, and what lies under it, until it closes and the screen shows again.
  for (Window* w = window_->above; w; w = w->above)
    if (w->WidgetCount() == 0) return;
  // The texts of the screen, then every window over it, bottom up.
  DrawTitleBand();
  window_->RedrawTexts();
  if (auto* objects = dynamic_cast<overlay::OverlayManager*>(toolManager.get())) objects->DrawPageTitle(true);
  if (statusOnScreen_) status.Show(nullptr);
  for (Window* w = window_->above; w; w = w->above) w->Redraw(false);
  statusOnScreen_ = false;
  UpdateRect(0, 0, kScreenWidth, kScreenHeight);
}

std::filesystem::path EditManager::SavePath() const {
  const std::string file(map.fileName, strnlen(map.fileName, sizeof map.fileName));
  if (ownFolder_.empty()) return MapFilePath(file);
  // A name longer than the map's record holds is the file's own as long as the map keeps its start.
  return ownFolder_ / (ownName_.compare(0, file.size(), file) == 0 ? ownName_ : file);
}

void EditManager::RedrawAll() {
  if (window_) window_->Redraw(false);
  view.DrawRadar();
  view.RedrawView();
  view.PresentView();
}

bool EditManager::Save() {
  const MapFileStatus saved = ownFolder_.empty() ? SaveMap(map, map.fileName) : SaveMapToPath(map, SavePath());
  if (saved != MapFileStatus::kOk) return false;
  // The save's own adjustments are a step of the history like any change, but not unsaved.
  history.Record(map);
  history.MarkSaved();
  map.changed = unsaved_ = false;
  recoveryDirty_ = false;
  recovery::RemoveAll();
  UpdateTitle();
  ShowMessage(lang::Format(120, edit::SavedFormat(), MapName(map.info)).c_str(), MSG_INFO);
  status.Note(edit::SavedFileNote(SavePath().generic_string()).c_str());
  return true;
}

void EditManager::NewMap() {
  const Leave leave = AskToLeave();
  if (leave == Leave::kStay) return;
  // Once the user chose not to save, the clearing needs no second question.
  if (leave == Leave::kUnchanged && !AskYesNo(edit::NewMapQuestion())) return;
  ClearRegion(map, random, 0, 0, kMapWidth, kMapHeight);
  ResetMapInfo(map, false);
  ownFolder_.clear();
  ownName_.clear();
  // The old map's town and hero records went with its information: undo must not bring back its
  // cells, which would name records the map no longer has (and make a file that cannot be read).
  TakeSnapshot(map);
  view.pendingSave = false;
  StartFreshHistory(false);
  recovery::RemoveAll();
  view.RedrawView();
  view.PresentView();
  view.DrawRadar();
}

void EditManager::RandomMap() {
  if (AskToLeave() == Leave::kStay) return;
  GenerateRandomMap(*this);
  // A settings dialog left with Cancel generates nothing and leaves the map as it was.
  if (!history.Differs(map)) return;
  ownFolder_.clear();
  ownName_.clear();
  recovery::RemoveAll();
  // A map to look at is work no file holds yet; one saved without viewing was cleared after its save.
  const bool unsaved = !dialogs::RandomParams().saveWithoutViewing;
  StartFreshHistory(unsaved);
  if (unsaved) NoteUnsavedChange();
}

bool EditManager::RecordChanges() {
  const bool recorded = history.Record(map);
  if (recorded) NoteSavedStateOrChange();
  // The history decides: a dialog left with OK that changed nothing has made no edit.
  map.changed = unsaved_;
  UpdateTitle();
  return recorded;
}

void EditManager::StartFreshHistory(bool changed) {
  history.Reset(map);
  if (!changed) history.MarkSaved();
  map.changed = unsaved_ = changed;
  recoveryDirty_ = false;
  UpdateTitle();
}

EditManager::Leave EditManager::AskToLeave() {
  RecordChanges();
  if (!map.changed) return Leave::kUnchanged;
  switch (AskYesNoCancel(edit::UnsavedQuestion())) {
    case ID_YES: return Save() ? Leave::kGoOn : Leave::kStay;
    case ID_NO: return Leave::kGoOn;
    default: return Leave::kStay;
  }
}

EditManager::Leave EditManager::AskToQuit() {
  const Leave leave = AskToLeave();
  // Quitting without saving gives the unsaved work up: its recovery copy goes too.
  if (leave == Leave::kGoOn) recovery::RemoveAll();
  return leave;
}

bool EditManager::ConfirmQuit() {
  const Leave leave = AskToQuit();
  if (leave == Leave::kUnchanged) return AskYesNo(edit::QuitQuestion());
  return leave == Leave::kGoOn;
}

void EditManager::StepHistory(bool back) {
  RecordChanges();
  if (!(back ? history.Undo(map) : history.Redo(map))) return;
  // The undo button swaps with the snapshot: taken again here, it cannot bring back cells whose
  // town or hero records the step took away.
  TakeSnapshot(map);
  NoteSavedStateOrChange();
  map.changed = unsaved_;
  UpdateTitle();
  view.RedrawView();
  view.PresentView();
  view.DrawRadar();
}

void EditManager::NoteSavedStateOrChange() {
  unsaved_ = !history.AtSaved();
  if (unsaved_) {
    NoteUnsavedChange();
    return;
  }
  // Back where the file on disk is: nothing is unsaved, so no copy of it is kept.
  recoveryDirty_ = false;
  recovery::RemoveAll();
}

void EditManager::NoteUnsavedChange() {
  if (recoveryDirty_) return;
  recoveryDirty_ = true;
  recoveryDueAt_ = GetTicks() + kRecoveryIntervalMs;
}

void EditManager::WriteRecoveryCopy() {
  recoveryDirty_ = false;
  if (!map.changed) return;
  // A copy that could not be written is tried again after the same interval.
  if (!recovery::Write(map)) NoteUnsavedChange();
}

void EditManager::OfferRecovery() {
  std::optional<recovery::Copy> copy = recovery::FindOffer();
  if (!copy) return;
  std::vector<uint8_t> bytes;
  std::string reason;
  std::unique_ptr<DecodedMap> decoded;
  if (ReadMapFileBytes(copy->path, bytes)) decoded = DecodeMapFile(bytes.data(), bytes.size(), reason);
  std::error_code ec;
  if (!decoded) {
    ShowMessage(DamagedMapText(copy->fileName, reason).c_str(), MSG_INFO);
    std::filesystem::remove(copy->path, ec);
    return;
  }
  std::string shown = decoded->hasHeader ? MapName(decoded->info) : std::string();
  if (shown.empty()) shown = copy->fileName;
  if (!AskYesNo(recovery::OfferQuestion(shown).c_str())) {
    std::filesystem::remove(copy->path, ec);
    return;
  }
  // The copy stays on disk until the map is saved or given up, as the unsaved map it is, and is
  // this editor's from now on.
  recovery::Adopt(*copy);
  InstallDecodedMap(map, *decoded);
  ownFolder_.clear();
  ownName_.clear();
  std::memset(map.fileName, 0, sizeof map.fileName);
  std::strncpy(map.fileName, copy->fileName.c_str(), sizeof map.fileName - 1);
  view.pendingSave = false;
  view.state.originX = view.state.originY = 0;
  StartFreshHistory(true);
  RedrawAll();
}

void EditManager::UpdateTitle() {
  if (!platform::Installed()) return;
  std::string mapName = MapName(map.info);
  if (mapName.empty()) mapName.assign(map.fileName, strnlen(map.fileName, sizeof map.fileName));
  const std::string title = WindowTitle(mapName, map.changed);
  if (title == title_) return;
  title_ = title;
  platform::Get().SetTitle(title);
}

void EditManager::ShowHelp(const char* text) { ShowMessage(text, MSG_HELP); }

void EditManager::TimerTick() {
  const uint32_t now = GetTicks();
  status.Tick(now, OnTop());
  if (recoveryDirty_ && static_cast<int32_t>(now - recoveryDueAt_) >= 0) WriteRecoveryCopy();
}

void EditManager::NoteTimerDues() {
  // A clear that has to wait for the window over the editing screen is due again once it closes.
  if (status.ClearTime() != 0 && (OnTop() || static_cast<int32_t>(status.ClearTime() - GetTicks()) > 0))
    NoteDue(status.ClearTime());
  if (recoveryDirty_) NoteDue(recoveryDueAt_);
}

void EditManager::AnimationBeat() {
  const uint32_t now = GetTicks();
  if (now - lastBeat_ < kAnimationBeatMs) return;
  lastBeat_ = now;
  // Only while nothing lies over the view: a dialog or message box keeps the picture it covers.
  // A view without animated cells would only be drawn the same again.
  if (!OnTop() || view.pendingSave || !view.ShowsAnimation()) return;
  view.RedrawView();
  if (afterAnimation) afterAnimation();
  view.PresentView();
}
