// The random map settings dialog: seven terrain share sliders, five density sliders, each with a
// one-less and a one-more arrow, the land distribution marks and direct saving.
#include <memory>
#include <optional>

#include "base/fatal.h"
#include "base/input/drag_events.h"
#include "base/input/input_manager.h"
#include "base/mouse/mouse_manager.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "base/ui/widgets.h"
#include "base/ui/window.h"
#include "editor/dialogs/dialog_util.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/random_map_params.h"

namespace dialogs {
namespace {

// Ids of the sliders the dialog makes and of the layout's controls.
constexpr int16_t kShareTrack = 400, kShareKnob = 500, kDensityTrack = 900, kDensityKnob = 1000;
// A row's arrow id is its group's base plus the row, so Handle gets the row back by subtraction:
// 203 is the one-more arrow of share 3.
constexpr int16_t kShareLess = 100, kShareMore = 200, kDensityLess = 600, kDensityMore = 700;
constexpr int16_t kScatteredMark = 1100, kCentredMark = 1101, kSaveMark = 1300;

// Slider geometry, relative to the window.
constexpr int kTrackX = 154, kKnobLeft = 157, kKnobRight = 383;
constexpr int kShareY = 26, kDensityY = 222, kRowStep = 24;
constexpr int kKnobHalf = 8;

constexpr int kDragCursor = 2, kNormalCursor = 6;

// A slider: its value and the widgets showing it.
struct Slider {
  // Points into the caller's parameters, not into a copy, so a change counts as soon as it is
  // stored.
  double* value;
  int share;  // terrain share index, or -1 for a density
  // Both widgets belong to the window; these pointers are good only until Run resets it.
  SpriteWidget* track;
  SpriteWidget* knob;
};

// Runs one modal session over the parameters. Presses and releases come in through Handle, values
// go out through Store, and Refresh then redraws the controls from the parameters, which are the
// only state that counts.
class SettingsDialog {
 public:
  explicit SettingsDialog(RandomMapParams& p) : params_(p) {}

  int Run() {
    window_ = CreateWindowFromLayout(16, 16, "editnew.bin");
    if (!window_) OutOfMemory();
    SetDialogLabels(*window_, WINDOW_RANDOM_SETTINGS);
    // Shares must fill the first slots and densities the ones after them, because Handle computes
    // slots from control ids on that basis.
    for (int i = 0; i < kTerrainShareCount; ++i) AddSlider(i, &params_.terrainShare[i], i, kShareTrack, kShareKnob, kShareY);
    for (int j = 0; j < kDensityCount; ++j) AddSlider(kTerrainShareCount + j, &params_.density[j], -1, kDensityTrack, kDensityKnob, kDensityY);
    Show();
    RunDialog(window_.get(), [this](Event& e) { return Handle(e); }, false);
    const bool cancelled = DialogResult() == ID_CANCEL;
    window_.reset();
    // Runs after Cancel as well as OK, this time with no share held fixed.
    NormalizeShares(params_, kNoPinnedShare);
    return cancelled ? 0 : 1;
  }

 private:
  // Makes the track and knob of slider n and hands them to the window. For a density the row is
  // counted from the first density: with seven shares, n = 9 gives row 2, y = 222 + 48 = 270 and
  // ids 902 and 1002.
  void AddSlider(int n, double* value, int share, int16_t trackBase, int16_t knobBase, int top) {
    const int row = share >= 0 ? share : n - kTerrainShareCount;
    const int y = top + kRowStep * row;
    auto* track = new SpriteWidget(kTrackX, static_cast<int16_t>(y), 250, 16, "escroll.icn", 20, 0,
                                   static_cast<int16_t>(trackBase + row), SPRITE_PLAIN, 0);
    auto* knob = new SpriteWidget(kKnobLeft, static_cast<int16_t>(y + 3), 17, 8, "escroll.icn", 2, 0,
                                  static_cast<int16_t>(knobBase + row), SPRITE_PLAIN, 0);
    window_->AddWidget(std::unique_ptr<Widget>(track), -1);
    window_->AddWidget(std::unique_ptr<Widget>(knob), -1);
    sliders_[n] = {value, share, track, knob};
  }

  void Show() {
    // Every knob is placed again, not just the moved one, since storing one share renormalizes the
    // set.
    for (const Slider& s : sliders_) s.knob->x = static_cast<int16_t>(KnobX(*s.value));
    ShowIf(*window_, kScatteredMark, params_.scatterLand == 1);
    ShowIf(*window_, kCentredMark, params_.scatterLand == 0);
    ShowIf(*window_, kSaveMark, params_.saveWithoutViewing != 0);
  }

  void Refresh() {
    Show();
    window_->Redraw(true);
  }

  // Left edge of the knob for a value in 0..100, fraction cut off: 0 gives 157, 50 gives 270
  // (113.5 + 157), 100 gives 384.
  static int KnobX(double value) { return static_cast<int>(227 * value / 100 + kKnobLeft); }

  void Store(Slider& s, double value) {
    *s.value = value;
    // The share just set is passed as the pinned one. Densities carry -1 and skip this, as they do
    // not depend on each other.
    if (s.share >= 0) NormalizeShares(params_, s.share);
  }

  Slider* SliderOf(int16_t id) {
    for (Slider& s : sliders_)
      if (s.track->id == id || s.knob->id == id) return &s;
    return nullptr;
  }

  // Sliders and marks act on the press, so that a drag can start at once; arrows, OK and Cancel
  // act on the release. Returns 1 after a change has been stored and redrawn, and 0 for events it
  // leaves alone.
  int16_t Handle(Event& e) {
    if (IsRelease(e) && (e.param == ID_OK || e.param == ID_CANCEL)) return EndDialog(e, e.param);
    if (IsPress(e)) {
      if (e.modifiers & MOD_RIGHT_BUTTON) return 0;
      if (Slider* s = SliderOf(e.param)) {
        Drag(*s, e.param == s->track->id);
      } else if (e.param == kScatteredMark || e.param == kCentredMark) {
        params_.scatterLand = e.param == kScatteredMark ? 1 : 0;
      } else if (e.param == kSaveMark) {
        // Any nonzero value counts as set and turns into 0.
        params_.saveWithoutViewing = params_.saveWithoutViewing ? 0 : 1;
      } else {
        return 0;
      }
      Refresh();
      return 1;
    }
    if (IsRelease(e) && !(e.modifiers & MOD_RIGHT_BUTTON)) {
      const int16_t id = e.param;
      if (id >= kShareLess && id < kShareLess + kTerrainShareCount) {
        Step(sliders_[id - kShareLess], -1);
      } else if (id >= kShareMore && id < kShareMore + kTerrainShareCount) {
        Step(sliders_[id - kShareMore], 1);
      } else if (id >= kDensityLess && id < kDensityLess + kDensityCount) {
        // Density slots follow the shares: with seven shares, id 602 is slot 7 + 2 = 9.
        Step(sliders_[kTerrainShareCount + id - kDensityLess], -1);
      } else if (id >= kDensityMore && id < kDensityMore + kDensityCount) {
        Step(sliders_[kTerrainShareCount + id - kDensityMore], 1);
      } else {
        return 0;
      }
      Refresh();
      return 1;
    }
    return 0;
  }

  // Values may be fractional, so the limits are applied after the step: 99.5 plus 1 is stored as
  // 100.
  void Step(Slider& s, int by) {
    double v = *s.value + by;
    if (v < 0) v = 0;
    if (v > 100) v = 100;
    Store(s, v);
  }

  // Follows the pointer until a button goes up. A press on the track counts as the first
  // position, so a click beside the knob puts it there; a press on the knob changes nothing
  // until the pointer moves.
  void Drag(Slider& s, bool onTrack) {
    MouseManager* mouse = TheMouseManager();
    InputManager* input = sys::Get().input.get();
    if (mouse) mouse->SetMouseCursor(kDragCursor);
    int px = 0, py = 0;
    if (mouse) mouse->GetMousePosition(px, py);
    if (input) input->FlushEvents();
    // A made-up move at the present pointer position lets a track press take the same path as a
    // real move.
    Event move;
    move.type = EV_MOUSE_MOVE;
    move.code = static_cast<int16_t>(px);
    move.param = static_cast<int16_t>(py);
    if (onTrack) Follow(s, move, mouse);
    std::optional<Event> held;
    // Without an input manager there is nothing to wait for, and the loop is skipped.
    while (input) {
      const Event e = NextDragEvent(*input, held);
      if (e.type == EV_LEFT_UP || e.type == EV_RIGHT_UP) break;
      if (e.type != EV_MOUSE_MOVE) continue;
      Follow(s, e, mouse);
    }
    if (mouse) mouse->SetMouseCursor(kNormalCursor);
    if (input) input->FlushEvents();
    // The loop above consumed the button-up event, so the pressed state of both widgets is cleared
    // by hand.
    s.track->flags &= static_cast<uint16_t>(~WF_PRESSED);
    s.knob->flags &= static_cast<uint16_t>(~WF_PRESSED);
  }

  void Follow(Slider& s, Event move, MouseManager* mouse) {
    // Turns the screen x into the knob's left edge within the window, with the pointer over the
    // knob's middle. With the window at x = 16, pointer 294 gives 270, and (270 - 157) * 100 / 226
    // stores 50.
    int k = move.code - window_->x - kKnobHalf;
    if (k < kKnobLeft) k = kKnobLeft;
    if (k > kKnobRight) k = kKnobRight;
    // The pointer is held to the track's span, in screen coordinates.
    move.code = static_cast<int16_t>(k + window_->x + kKnobHalf);
    if (mouse) mouse->Main(move);
    // Integer division, so dragging yields whole numbers from 0 to 100.
    Store(s, (k - kKnobLeft) * 100 / 226);
    Refresh();
  }

  RandomMapParams& params_;
  std::unique_ptr<Window> window_;
  Slider sliders_[kTerrainShareCount + kDensityCount] = {};
};

}  // namespace

int EditRandomSettings() { return SettingsDialog(RandomParams()).Run(); }

}  // namespace dialogs
