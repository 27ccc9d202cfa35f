// The edit manager ("editManager", module EDITMGR): the editing screen. It owns the map, the view
// onto it, the window with the scroll bars, tool buttons and commands, the status line and the one
// tool manager that is listed right after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/manager.h"
#include "core/random.h"
#include "editor/edit/status_line.h"
#include "editor/history.h"
#include "model/map_file.h"
#include "model/map_model.h"
#include "editor/view/map_view.h"

class CellArtSets;
class Font;
class Icon;
class SpriteWidget;
class Window;

// Widget ids of the editing screen ("editwind.bin").
enum EditWidgetId : int16_t {
  ID_MAP_VIEW = 9,
  ID_RADAR = 39,
  ID_UNDO = 101,
  ID_ZOOM = 102,
  ID_FIRST_TOOL = 103,  // 103..106: terrain, objects, cell information, eraser
  ID_LOAD = 107,
  ID_SAVE = 108,
  ID_QUIT = 109,
  ID_MAP_DETAILS = 110,
  ID_NEW_MAP = 111,
  ID_ERASER_OPTIONS = 112,
  ID_RANDOM_MAP = 113,
};

class EditManager : public Manager {
 public:
  static constexpr uint16_t kEventMask = 0x32F;
  // The view is redrawn this often while the editor is idle, so animated cells move.
  static constexpr uint32_t kAnimationBeatMs = 166;
  // A recovery copy is written this long after the first change it has not taken in.
  static constexpr uint32_t kRecoveryIntervalMs = 60000;

  // Makes the empty map: every cell water, the snapshot taken, placement counter 1.
  EditManager();
  ~EditManager() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  int16_t Main(Event& event) override;

  // t = 0..3, or -1 for none. 0 (a tool that cannot be made leaves none selected).
  int16_t SelectTool(int t);
  // The tools' handling of {EV_WIDGET, WE_HOVER, id}: notes the hovered widget and, over the map
  // view, the cursor cell shown in the rulers. Always 1.
  int16_t TrackPointer(Event& event);

  void ShowStatus(const char* text) { status.Show(text); }
  void ClearStatus() { status.Clear(); }
  void StatusBeep(const char* text) { status.Beep(text); }
  void StatusNote(const char* text) { status.Note(text); }
  // What the selected tool does when the user chose it with its button (the terrain tool's brush
  // note); set by the tool while it is open.
  std::function<void()> toolButtonPressed;

  void ScatterDecorations();
  // Swaps the map's cells and serials with the snapshot: undo, and pressed again, redo.
  void Undo();

  // The view operations other parts of the editor call.
  void RedrawView() { view.RedrawView(); }
  void PresentView() { view.PresentView(); }
  void DrawRadar() { view.DrawRadar(); }

  // Whether the editing screen is the top window (no dialog or message box lies over it).
  bool OnTop() const;

  // Unsaved changes. The map counts as changed from its first edit after it was loaded, saved,
  // generated or cleared; each edit becomes a step of the history. Notes what changed since the
  // last call (the editor calls it whenever the main loop goes idle after input); true when
  // something did.
  bool RecordChanges();
  // A fresh history for a map that replaced the one before; `changed` for a recovered map.
  void StartFreshHistory(bool changed);
  // Before the map is left (quit, load, new map, random map): a changed map gets the question
  // whether to save it. kUnchanged: nothing to ask; kGoOn: saved, or the user chose not to;
  // kStay: cancelled, or the save failed.
  enum class Leave { kUnchanged, kGoOn, kStay };
  Leave AskToLeave();
  // Ctrl+Z (back) and Ctrl+Y (forward) through the history.
  void StepHistory(bool back);
  // The offer of a recovery copy left by an earlier run (start-up, once the screen shows).
  void OfferRecovery();
  // The load command once its file list chose `file`: the map is read and, when it replaced the
  // old one, takes its name and a fresh history; the view goes back to the origin either way.
  MapFileStatus LoadFile(const std::string& file);
  // A map file anywhere (the command line's): one in the map folder loads as from the list; one
  // elsewhere is saved back where it came from. After the question about unsaved changes; a file
  // that cannot be read is reported.
  MapFileStatus OpenFile(const std::filesystem::path& path);
  // Where a save writes the map: its file name in the map folder, or in the folder it came from.
  std::filesystem::path SavePath() const;

  history::History history;

  // The random numbers the editing draws: the program's one sequence, which start-up seeds and
  // the settings and the generator draw from too, so a run repeats from its seed.
  Random& random = ProcessRandom();
  MapModel map;
  view::MapView view{map};
  edit::StatusLine status;
  int tool = -1;
  std::unique_ptr<Manager> toolManager;
  int16_t hoveredWidget = -1;
  uint16_t eventMask = kEventMask;
  // A tool that draws over the view sets this to draw itself again after each animation redraw.
  std::function<void()> afterAnimation;

  Window* GetWindow() const { return window_.get(); }

 private:
  int16_t OnKey(Event& event);
  int16_t OnShortcut(Event& event);  // the keys beside the screen's own (shortcuts.cpp)
  int16_t HistoryKey(const Event& event);
  int16_t OnWidget(Event& event);
  int16_t Command(int16_t id);
  void Load();
  [[nodiscard]] bool Save();
  void NewMap();
  void RandomMap();
  // The quit question, or the question about unsaved changes in its place; true to quit.
  [[nodiscard]] bool ConfirmQuit();
  Leave AskToQuit();
  void NoteUnsavedChange();
  void WriteRecoveryCopy();
  void UpdateTitle();
  void RedrawAll();
  // What shows text on the screen drawn again after the interface language changed; the rest keeps
  // its pixels.
  void RedrawForLanguage();
  void DrawTitleBand();
  bool statusOnScreen_ = false;  // when the language last began to change
  void ShowHelp(const char* text);
  void TimerTick();
  // After the map changed through the history: unsaved unless it is the saved state again.
  void NoteSavedStateOrChange();
  // Notes when TimerTick acts next.
  void NoteTimerDues();
  void AnimationBeat();

  std::unique_ptr<Window> window_;
  SpriteWidget* scroll_[4] = {};
  Font* smallFont_ = nullptr;
  Icon* buttons_ = nullptr;
  std::unique_ptr<CellArtSets> art_;
  std::function<void()> previousTimer_;
  std::function<void()> previousTimerDues_;
  std::function<bool(int)> previousMenuCommand_;
  int16_t menuButton_ = 0;
  std::filesystem::path ownFolder_;  // the folder of a map opened outside the map folder; empty: none
  std::string ownName_;              // its file's whole name, which fileName may hold only the start of
  // The end of a load: a map the file replaced takes its name, folder (empty: the map folder) and a
  // fresh history; the view goes back to the origin either way.
  MapFileStatus TakeLoaded(MapFileStatus loaded, const std::string& file, const std::filesystem::path& folder);  // a file menu command waiting for the main loop: the button's id
  bool timerChained_ = false;
  uint32_t lastBeat_ = 0;
  bool recordPending_ = false;   // input arrived since the last RecordChanges
  bool unsaved_ = false;         // the history holds changes made since the map was last clean
  bool recoveryDirty_ = false;   // changes the recovery copy has not taken in
  uint32_t recoveryDueAt_ = 0;
  std::string title_;
};

// The program's edit manager, or none while the slot holds something else.
EditManager* TheEditManager();
