// The cell and map dialogs driven through the whole editor on the headless backend: fixture maps
// built in the test, scripted clicks and typing at the dialogs' controls, checks of the open
// window's widgets and of the map.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ui/screen_manager.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "edit/editor_fixture.h"
#include "model/catalogue/catalogue.h"
#include "editor/dialogs/dialog_util.h"
#include "editor/dialogs/dialogs.h"
#include "model/placement.h"

namespace dialogtest {

using platform::Script;
using platform::ScriptStep;

class DialogTest : public edittest::EditorTest {
 protected:
  // The program's own tools: the cell tool is what these tests are about.
  void SetUp() override {
    EditorTest::SetUp();
    edit::SetToolFactory({});
  }

  // Dialogs open at (16, 16); a control's centre on the screen.
  static int At(int layoutX, int layoutW) { return 16 + layoutX + layoutW / 2; }
  static void ClickControl(Script& s, int x, int y, int w, int h) { Click(s, At(x, w), At(y, h)); }

  // Map cell (x, y) on the screen at the start-up zoom (16-pixel cells, origin 0, 0).
  static int CellX(int x) { return 16 + x * 16 + 8; }
  static int CellY(int y) { return 16 + y * 16 + 8; }

  // Selects the cell tool with its button.
  static void SelectCellTool(Script& s) { Click(s, ToolX(2), kToolY); }

  // Types into the field at the layout rectangle and confirms with Enter. `keys` are key names:
  // digits, '-', and Latin letters (which type their Cyrillic letter of the Russian layout).
  static void TypeInto(Script& s, int x, int y, int w, int h, const char* keys) {
    ClickControl(s, x, y, w, h);
    for (const char* k = keys; *k; ++k) Key(s, ScanOf(*k));
    Key(s, 28);
  }
  static int ScanOf(char c) {
    if (c >= '1' && c <= '9') return 2 + (c - '1');
    if (c == '0') return 11;
    if (c == '-') return 12;
    if (c == ' ') return 57;
    static const char* const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int kFirst[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
      if (const char* p = std::strchr(kRows[r], c)) return kFirst[r] + static_cast<int>(p - kRows[r]);
    ADD_FAILURE() << "no key for " << c;
    return 57;
  }

  // The window on top of the screen (the open dialog), and its widgets.
  static Window* Top() { return TheScreenManager()->top; }
  static std::string TopName() { return Top() ? Top()->name : ""; }
  static bool Visible(int16_t id) {
    Widget* w = Top() ? Top()->FindWidget(id) : nullptr;
    EXPECT_NE(w, nullptr) << "no widget " << id;
    return w && (w->flags & WF_VISIBLE);
  }
  static std::string Text(int16_t id) { return Top() ? dialogs::FieldText(*Top(), id) : ""; }
  // The label's text (labels answer no text request).
  static std::string Label(int16_t id) {
    auto* l = dynamic_cast<LabelWidget*>(Top() ? Top()->FindWidget(id) : nullptr);
    return l ? l->Text() : "";
  }

  static MapModel& Map() { return Editor().map; }
  // The map as a load leaves it: what a test set up is no unsaved edit.
  static void AsLoaded() { Editor().StartFreshHistory(false); }
  static void FillLand(MapModel& m) {
    for (Cell& c : m.grid.cells) c.ground = static_cast<uint8_t>(TERRAIN_GRASS * 20);
  }
  static const ObjectRecord& Rec(const char* name) {
    const ObjectRecord* r = FindObjectRecord(name);
    EXPECT_NE(r, nullptr) << name;
    return *r;
  }
  // The first catalogue record stamping this type code on its action cell.
  static const ObjectRecord& RecOfType(uint8_t type) {
    for (const ObjectRecord& r : Catalogue())
      if ((r.objectType | 0x80) == type) return r;
    ADD_FAILURE() << "no record of type " << int(type);
    return Catalogue()[0];
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> t;
    for (const edittest::Box& b : boxes) t.push_back(b.text);
    return t;
  }
};

}  // namespace dialogtest
