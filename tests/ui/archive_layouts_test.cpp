// Layouts taken from an archive: the program's own message boxes in the built archive, and the
// messages that end the program for a layout that is missing or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/message_box.h"
#include "core/text.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

// Loads window layouts by entry name through an archive and looks at what comes out. One fixture
// adds a damaged entry to the fixture archive, then reads the message box left behind when loading
// ends the program. The other opens the built archive once the base set-up is done, and its tests
// load windows by name, answer a question by script and read the mouse pointer's pixels.
class FixtureLayouts : public UiTest {
 protected:
  archive::Writer Archive() override {
    archive::Writer w = FixtureArchive();
    // The six bytes dropped are the two-byte end word and the last four bytes of the button
    // record, so the entry stops inside a record.
    archive::Bytes cut = LayoutBytes(50, 50, 0).Button(0, 0, 1).End();
    cut.resize(cut.size() - 6);
    w.Add("broken.bin", cut);
    return w;
  }
  std::string FatalMessage(const char* entry) {
    // Compared after the run so that a load showing no box gives "" and not the message of the
    // entry before it.
    size_t before = backend.boxes.size();
    std::optional<int> code = harness::RunUntilExit([&] { CreateWindowFromLayout(0, 0, entry); });
    EXPECT_TRUE(code.has_value()) << entry;
    return backend.boxes.size() > before ? text::ToUtf8(backend.boxes.back().text) : "";
  }
};

TEST_F(FixtureLayouts, MissingOrDamagedLayoutEndsTheProgramNamingIt) {
  for (const char* entry : {"absent.bin", "broken.bin"}) {
    std::string message = FatalMessage(entry);
    EXPECT_NE(message.find(entry), std::string::npos) << message;
  }
}

// The message box layouts of the archive the build makes.
class BuiltArchive : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(REDEDIT_TEST_ARCHIVE)) << "the build makes the archive first";
    resources->OpenArchive(REDEDIT_TEST_ARCHIVE);
  }
};

TEST_F(BuiltArchive, MessageBoxLayoutsHoldTheTextAndTheFourButtons) {
  for (int n = 0; n < 8; ++n) {
    std::string entry = "evntwin" + std::to_string(n) + ".bin";
    std::unique_ptr<Window> w = CreateWindowFromLayout(97, 18, entry.c_str());
    EXPECT_EQ(w->width, 286) << entry;
    // From 129 for evntwin0 to 7 * 45 + 129 = 444 for evntwin7.
    EXPECT_EQ(w->height, n * 45 + 129) << entry;
    EXPECT_NE(dynamic_cast<LabelWidget*>(w->FindWidget(1)), nullptr) << entry;
    for (int16_t id : {ID_CANCEL, ID_OK, ID_YES, ID_NO})
      EXPECT_NE(dynamic_cast<ButtonWidget*>(w->FindWidget(id)), nullptr) << entry << " " << id;
  }
}

TEST_F(BuiltArchive, EnterAnswersAQuestionYes) {
  platform::Script s;
  AddKey(s, 28);
  // AskYesNo returns only once answered, so its key must be queued first.
  backend.SetScript(s);
  EXPECT_TRUE(AskYesNo("Выйти из редактора?"_cp));
}

}  // namespace

namespace {

TEST_F(BuiltArchive, PointerFromTheCursorBitmapHasWhiteAndBlackPixels) {
  TheMouseManager()->SetMouseCursor(0);
  const std::vector<uint32_t>& p = TheMouseManager()->PointerPicture();
  ASSERT_EQ(p.size(), 1024u);
  EXPECT_NE(std::count(p.begin(), p.end(), 0xFFFFFFFFu), 0);
  EXPECT_NE(std::count(p.begin(), p.end(), 0xFF000000u), 0);
  // Zero differs from opaque black only in its alpha byte, so it is counted apart.
  EXPECT_NE(std::count(p.begin(), p.end(), 0u), 0);
}

}  // namespace
