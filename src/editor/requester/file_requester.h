// The file requester ("fileRequester"): lists the maps of the map folder, ten rows at a time, and
// ends its modal run with ID_OK (0x7802) for a chosen file or ID_CANCEL (0x7801).
//
//     FileRequester r(160, 40, 0, "*.MAP", MapFolder(), ".MAP");
//     if (RunModal(list, &r) == ID_OK) LoadMap(map, ChosenFileName());
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/manager.h"
#include "editor/requester/file_list.h"

class Font;
class SpriteWidget;
class Window;

namespace requester {

// Widget ids of "request.bin".
enum : int16_t {
  ID_ROW_UP = 1,
  ID_ROW_DOWN = 2,
  ID_TRACK = 3,
  ID_FIRST_ROW = 4,
  ID_LAST_ROW = 13,
  ID_KNOB = 14,
  ID_TITLE = 15,
  ID_CAPTION = 16,
};
constexpr int kRows = 10;
constexpr int kRowPixels = 208;  // a title must be narrower than this in "bigfont.fnt"
constexpr int kKnobX = 283, kKnobTop = 56, kKnobBottom = 212;

class FileRequester : public Manager {
 public:
  // Lists the folder. The pattern names the files shown ("*.MAP"); `extension` is what a file
  // must end in.
  FileRequester(int16_t x, int16_t y, int mode, const std::string& pattern,
                const std::filesystem::path& folder, const std::string& extension);
  ~FileRequester() override;

  int16_t Open(int16_t order) override;
  void Close() override;
  int16_t Main(Event& event) override;

  const std::vector<Entry>& Entries() const { return entries_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  int Top() const { return top_; }
  int Selection() const { return selection_; }
  Window* GetWindow() const { return window_.get(); }
  SpriteWidget* Knob() const { return knob_; }
  uint16_t eventMask = 0x32F;
  // Told the chosen row's file name (with its extension) whenever the list shows a selection, so
  // the user sees which file a title stands for. Empty: nobody is told.
  std::function<void(const std::string& file)> showChosenFile;

 private:
  void DrawList(bool present);
  void SetOkEnabled(bool on);
  void DragKnob();
  int16_t End(Event& event, int16_t result);

  int16_t x_, y_;
  int mode_;
  std::vector<Entry> entries_;
  int top_ = 0;
  int selection_ = -1;
  std::string typedName_;
  std::unique_ptr<Window> window_;
  SpriteWidget* knob_ = nullptr;
};

// The top row after a click on the scroll track: the pointer's distance below the track's top,
// less 9, scaled in the integer steps of 15700 / (count - 9) per 100 rows, then kept on the list.
int TopFromTrack(int pointerY, int windowY, int count);

// The title as a row shows it: cut from the end until it is narrower than a row.
std::string FitTitle(const Font* font, std::string title);

// The file name (with extension) chosen in the last requester, empty after Cancel.
const std::string& ChosenFileName();

}  // namespace requester
