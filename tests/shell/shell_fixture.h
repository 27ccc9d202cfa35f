// The main window on the scripted backend with the display layer started, a frame buffer lent the
// display's pixels and the menu loaded: the shell as start-up leaves it, without the managers.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/display.h"
#include "base/frame_buffer.h"
#include "base/input/input_manager.h"
#include "base/message_box.h"
#include "base/res/bitmap.h"
#include "base/system.h"
#include "base/ui/screen_manager.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "editor/display_modes.h"
#include "support/headless_harness.h"

class ShellTest : public harness::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetSettings();
    GetSettings().editor.fullScreen = 0;
    display::Reset();
    sys::Get().input = std::make_unique<InputManager>();
    sys::Get().input->Open(-1);
  }
  void TearDown() override {
    SetMessageResponder({});
    if (gFrameBuffer == &frame_) gFrameBuffer = nullptr;
    frame_.pixels = nullptr;
    wingraph::ShutdownDisplay();
    SetMenuCommandsHook({});
    display::Reset();
    HeadlessTest::TearDown();
  }
  // Creates the window as start-up does: the display checked, the menu loaded and attached.
  void Start() {
    wingraph::CheckDisplayDepth();
    LoadMenu();
    ASSERT_TRUE(CreateMainWindow());
    UpdateMenu();
    frame_.width = 640;
    frame_.height = 480;
    frame_.pixels = wingraph::FramePixels();
    gFrameBuffer = &frame_;
    Pump();
  }
  void Pump() { backend.DeliverPosted(); }

  Bitmap frame_;
};
