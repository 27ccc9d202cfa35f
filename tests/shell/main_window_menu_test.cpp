// The main window's menu, its commands, the window geometry rules and the text searches.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "base/ui/widget.h"
#include "core/random.h"
#include "core/language.h"
#include "core/text.h"
#include "editor/interface_language.h"
#include "editor/settings.h"
#include "shell/shell_fixture.h"

namespace {

using platform::Msg;

// Checks the main window's menu, commands and geometry by sending messages to the window procedure
// and reading back the backend, the settings record and the saved store. Effects that go through
// the message queue show only after Pump, so the tests pump between a command and the checks on
// the window. Items flattens the shown menu into command and enabled pairs, which lets a test
// compare the whole menu's order or its greying before and after a change. The closing tests need
// no fixture: one covers the character searches, the other runs the editor twice from a fresh
// state.
struct ItemState {
  int command;
  bool enabled;
};

std::vector<ItemState> Items() {
  std::vector<ItemState> out;
  // Separators carry command 0 and are left out, so an index into the result is not an index into
  // a menu's items.
  for (const platform::Menu& m : ShownMenu())
    for (const platform::MenuItem& item : m.items)
      if (item.command) out.push_back({item.command, item.enabled});
  return out;
}

TEST_F(ShellTest, MenuHasItsMenusAndCommandsAsTheBackendShowsThem) {
  Start();
  // The menus, then the language menu.
  ASSERT_EQ(backend.menus.size(), 5u);
  EXPECT_EQ(backend.menus[0].title, "&Файл"_cp);
  EXPECT_EQ(backend.menus[1].title, "&Экран"_cp);
  EXPECT_EQ(backend.menus[2].title, "&Помощь"_cp);
  EXPECT_EQ(backend.menus[3].title, "&Карты"_cp);
  EXPECT_EQ(backend.menus[4].title, "&Язык (Language)"_cp);
  // The comparison below is of whole vectors, so a command that is added, dropped or moved fails
  // the test until this list follows.
  const std::vector<int> commands = {CMD_NEW_MAP,     CMD_LOAD_MAP,         CMD_SAVE_MAP,        CMD_EXIT,
                                     CMD_SIZE_640,    CMD_SIZE_800,         CMD_SIZE_1024,       CMD_SIZE_1280,
                                     CMD_FULL_SCREEN, CMD_HELP,             CMD_ABOUT,           CMD_PLAYABLE_MAPS,
                                     CMD_LANGUAGE_RUSSIAN, CMD_LANGUAGE_ENGLISH};
  std::vector<int> shown;
  for (const ItemState& i : Items()) shown.push_back(i.command);
  EXPECT_EQ(shown, commands);
  EXPECT_EQ(backend.menus[1].items[3].text, "1&280 x 1024");
  EXPECT_TRUE(backend.menus[2].items[1].text.empty());  // the separator
  // The file commands name the shortcuts that do the same.
  EXPECT_EQ(backend.menus[0].items[0].text, "&Новая карта (Ctrl+N)"_cp);
  EXPECT_EQ(backend.menus[0].items[1].text, "&Загрузить карту (Ctrl+O)"_cp);
  EXPECT_EQ(backend.menus[0].items[2].text, "&Сохранить карту (Ctrl+S)"_cp);
  EXPECT_EQ(backend.menus[0].items[4].text, "&Выйти"_cp);
}

// The language menu switches at once: the menus and the title in English, the other language the
// one offered; and back, the Russian menus exactly as they were.
TEST_F(ShellTest, LanguageMenuSwitchesTheMenusAndTitleAtOnce) {
  ASSERT_TRUE(interface_language::LoadBuiltInCatalogue());
  Start();
  // A copy, not a reference: the backend's menus are replaced by the switch, and this is what the
  // way back is measured against.
  const std::vector<platform::Menu> russian = backend.menus;
  MainWindowProc({Msg::MenuCommand, CMD_LANGUAGE_ENGLISH});
  Pump();
  ASSERT_EQ(backend.menus.size(), 5u);
  EXPECT_EQ(backend.menus[0].title, "&File");
  EXPECT_EQ(backend.menus[0].items[4].text, "E&xit");
  EXPECT_EQ(backend.menus[2].items[2].text, "&About Rededezid");
  EXPECT_EQ(backend.menus[3].title, "&Maps");
  EXPECT_EQ(backend.menus[4].title, "&Language");
  EXPECT_TRUE(MenuItemGreyed(CMD_LANGUAGE_ENGLISH));
  EXPECT_FALSE(MenuItemGreyed(CMD_LANGUAGE_RUSSIAN));
  // The true passed here is what puts the asterisk after the map's name.
  EXPECT_EQ(WindowTitle("Map", true), "Map* - Rededezid Editor");
  EXPECT_EQ(HelpDocumentPath(), ".\\HELP\\valdor-en.html");
  EXPECT_STREQ(GetSettings().language, "en");
  MainWindowProc({Msg::MenuCommand, CMD_LANGUAGE_RUSSIAN});
  Pump();
  ASSERT_EQ(backend.menus.size(), russian.size());
  for (size_t i = 0; i < russian.size(); ++i) {
    EXPECT_EQ(backend.menus[i].title, russian[i].title);
    for (size_t k = 0; k < russian[i].items.size(); ++k) {
      EXPECT_EQ(backend.menus[i].items[k].text, russian[i].items[k].text);
      EXPECT_EQ(backend.menus[i].items[k].enabled, russian[i].items[k].enabled);
    }
  }
  EXPECT_EQ(WindowTitle("Map", true), "Map* - "_cp + std::string("Редактор Rededezid"_cp));
  EXPECT_EQ(HelpDocumentPath(), ".\\HELP\\valdor.html");
}

TEST_F(ShellTest, SizeItemsAreOfferedOnlyOnScreensWiderThanThem) {
  struct Case {
    int screenWidth;
    bool s640, s800, s1024, s1280;
  } cases[] = {
      {640, false, false, false, false},
      {1024, true, true, false, false},
      {1280, true, true, true, false},
      {1920, true, true, true, true},
  };
  // The screen must be strictly wider than the item. At 1024 the 640 and 800 items are offered but
  // 1024 itself is greyed, and at 640 no size is left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    // This test does without Start, so it sets the screen size first and then goes through the
    // display check and the menu's loading and updating by hand for each width.
    backend.SetScreenSize(c.screenWidth, 1024);
    wingraph::CheckDisplayDepth();
    LoadMenu();
    GetSettings().editor.showMenu = 1;
    UpdateMenu();
    EXPECT_EQ(!MenuItemGreyed(CMD_SIZE_640), c.s640);
    EXPECT_EQ(!MenuItemGreyed(CMD_SIZE_800), c.s800);
    EXPECT_EQ(!MenuItemGreyed(CMD_SIZE_1024), c.s1024);
    EXPECT_EQ(!MenuItemGreyed(CMD_SIZE_1280), c.s1280);
    EXPECT_FALSE(MenuItemGreyed(CMD_EXIT));
  }
}

TEST_F(ShellTest, ModalWindowsGreyOnlyTheFileCommandsAndTheSizesStillWork) {
  // On this screen the 1024 and 1280 items are greyed from the start, so the comparison also shows
  // that a modal window leaves greyed items as they were.
  backend.SetScreenSize(1024, 768);
  Start();
  const std::vector<ItemState> before = Items();
  EnableMenuCommands(false);
  const std::vector<ItemState> during = Items();
  ASSERT_EQ(during.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].command);
    const int c = before[i].command;
    const bool file = c == CMD_EXIT || c == CMD_NEW_MAP || c == CMD_LOAD_MAP || c == CMD_SAVE_MAP;
    // File commands must be off whatever they were; any other item must keep its earlier state.
    EXPECT_EQ(during[i].enabled, file ? false : before[i].enabled);
  }
  EXPECT_TRUE(MenuItemGreyed(CMD_EXIT));
  EXPECT_TRUE(backend.menus[0].items[0].enabled == false);
  // Sent while the file commands are still disabled, to show that a size command is carried out
  // under a modal window.
  MainWindowProc({Msg::MenuCommand, CMD_SIZE_800});
  Pump();
  EXPECT_EQ(backend.clientWidth, 800);

  EnableMenuCommands(true);
  EXPECT_FALSE(MenuItemGreyed(CMD_EXIT));
  EXPECT_TRUE(MenuItemGreyed(CMD_SIZE_1024));  // the screen-width rule still holds
}

TEST_F(ShellTest, SizeCommandsKeepThePlaceAndAreRememberedFullScreenIgnoresThem) {
  Start();
  struct Case {
    int command, w, h;
  } cases[] = {{CMD_SIZE_800, 800, 600}, {CMD_SIZE_1024, 1024, 768}, {CMD_SIZE_1280, 1280, 1024},
               {CMD_SIZE_640, 640, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(MainWindowProc({Msg::MenuCommand, c.command}));
    Pump();
    EXPECT_EQ(backend.clientWidth, c.w);
    EXPECT_EQ(backend.clientHeight, c.h);
    EXPECT_EQ(backend.left, 10);
    EXPECT_EQ(sys::Get().clientWidth, c.w);
    EXPECT_EQ(GetSettings().editor.clientWidth, c.w);
    EXPECT_EQ(GetSettings().editor.clientHeight, c.h);
  }
  // The saved store gives the same size to the next start.
  GetSettings().editor.clientWidth = 1;
  // The record was just overwritten with 1, so 640 can only come from the store. It is the size of
  // the last case, which is why the order of the cases matters.
  LoadSettings();
  EXPECT_EQ(GetSettings().editor.clientWidth, 640);

  ASSERT_TRUE(wingraph::SetFullScreen(true));
  Pump();
  MainWindowProc({Msg::MenuCommand, CMD_SIZE_1024});
  Pump();
  // The command asked for 1024; the record keeping 640 shows that it was ignored, not put off
  // until the window returns.
  EXPECT_EQ(GetSettings().editor.clientWidth, 640);
}

// The item of the map menu turns the repair of random maps on and off, says which it is, and the
// next start finds it as it was left; a store without the value has it off.
TEST_F(ShellTest, PlayableMapsItemIsRememberedAndOffByDefault) {
  Start();
  EXPECT_EQ(GetSettings().playableRandomMaps, 0);
  // At its default of 0 the setting leaves no entry in the written text.
  EXPECT_EQ(WriteSettingsText(GetSettings(), "").find("Playable"), std::string::npos);
  ASSERT_EQ(backend.menus.size(), 5u);
  EXPECT_EQ(backend.menus[3].items[0].text, "&Проходимые случайные карты: нет"_cp);
  // The command toggles, so the order 1, 0 follows from starting at off: the first pass turns the
  // repair on, the second turns it off again.
  for (int on : {1, 0}) {
    SCOPED_TRACE(on);
    EXPECT_TRUE(MainWindowProc({Msg::MenuCommand, CMD_PLAYABLE_MAPS}));
    Pump();
    EXPECT_EQ(backend.menus[3].items[0].text,
              on ? "&Проходимые случайные карты: да"_cp : "&Проходимые случайные карты: нет"_cp);
    // 7 is neither state, so loading has to replace it. In the second pass that means loading must
    // bring back 0 rather than leave the old value standing.
    GetSettings().playableRandomMaps = 7;
    LoadSettings();
    EXPECT_EQ(GetSettings().playableRandomMaps, on);
  }
}

TEST_F(ShellTest, ClientAreasBelowTheSmallestSnapBack) {
  Start();
  struct Case {
    int w, h, wantW, wantH;
  } cases[] = {{100, 100, 240, 160}, {100, 300, 240, 300}, {500, 20, 500, 160}, {0, 0, 240, 160}};
  // Width and height are raised separately to at least 240 and 160: 100 x 300 becomes 240 x 300,
  // and 500 x 20 becomes 500 x 160. The corrected size goes into the record as well as to the
  // window.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w * 1000 + c.h);
    MainWindowProc({Msg::Resized, c.w, c.h, platform::SIZE_NORMAL});
    Pump();
    EXPECT_EQ(backend.clientWidth, c.wantW);
    EXPECT_EQ(backend.clientHeight, c.wantH);
    EXPECT_EQ(GetSettings().editor.clientWidth, c.wantW);
    EXPECT_EQ(GetSettings().editor.clientHeight, c.wantH);
  }
}

TEST_F(ShellTest, HandEditedWindowValuesAreBroughtOntoTheDesktop) {
  backend.SetScreenSize(1920, 1080);
  struct Case {
    int32_t left, top, w, h;
    int wantLeft, wantTop, wantW, wantH;
  } cases[] = {
      {10, 10, -5, 0, 10, 10, 240, 160},
      {-100000, 99999, 800, 600, 0, 1048, 800, 600},
      {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, 1856, 0, 1920, 1080},
  };
  // The size is held between 240 x 160 and the screen, the place between 0 and 64 columns or 32
  // rows short of the far edge. On 1920 x 1080 that gives a largest left of 1920 - 64 = 1856 and a
  // largest top of 1080 - 32 = 1048, so a corner of the window stays within reach.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    DisplayRecord& d = GetSettings().editor;
    // Starting from a default record keeps one case's corrected values out of the next.
    d = DisplayRecord{};
    d.fullScreen = 0;
    d.left = c.left, d.top = c.top, d.clientWidth = c.w, d.clientHeight = c.h;
    ASSERT_TRUE(CreateMainWindow());
    EXPECT_EQ(backend.left, c.wantLeft);
    EXPECT_EQ(backend.top, c.wantTop);
    EXPECT_EQ(backend.clientWidth, c.wantW);
    EXPECT_EQ(backend.clientHeight, c.wantH);
    // Closes this case's window, so that the next case creates its own from its own record.
    wingraph::ShutdownDisplay();
  }
}

TEST_F(ShellTest, WindowFrameComesAndGoesKeepingTheClientArea) {
  Start();
  MainWindowProc({Msg::MenuCommand, CMD_SIZE_800});
  Pump();
  SetWindowFrame(false);
  Pump();
  EXPECT_FALSE(backend.framed);
  EXPECT_TRUE(backend.menus.empty());
  EXPECT_EQ(GetSettings().editor.showMenu, 0);
  EXPECT_EQ(backend.clientWidth, 800);
  SetWindowFrame(true);
  Pump();
  EXPECT_TRUE(backend.framed);
  EXPECT_EQ(backend.menus.size(), 5u);

  ASSERT_TRUE(wingraph::SetFullScreen(true));
  // Taking the frame away is recorded even in full screen; the 0 checked below shows that the
  // request to bring it back left the record alone.
  SetWindowFrame(false);
  SetWindowFrame(true);  // refused while full screen
  EXPECT_EQ(GetSettings().editor.showMenu, 0);
}

TEST_F(ShellTest, HelpAndAboutCommands) {
  Start();
  EXPECT_TRUE(MainWindowProc({Msg::MenuCommand, CMD_ABOUT}));
  ASSERT_EQ(backend.aboutBoxes.size(), 1u);
  ASSERT_GE(backend.aboutBoxes[0].size(), 2u);
  EXPECT_EQ(backend.aboutBoxes[0][0], "Редактор Rededezid"_cp);
  EXPECT_EQ(backend.aboutBoxes[0][1], "Версия 1.1"_cp);

  EXPECT_TRUE(MainWindowProc({Msg::MenuCommand, CMD_HELP}));
  ASSERT_EQ(backend.helpOpened.size(), 1u);
  EXPECT_EQ(backend.helpOpened[0], HelpDocumentPath());
  // A command the menu does not have is reported as not handled.
  EXPECT_FALSE(MainWindowProc({Msg::MenuCommand, 12345}));

  // Without a viewer (or the document) the user is told, and the editor goes on.
  backend.SetHelpFails(true);
  std::string told;
  // Answers the message box in the user's place and keeps its text, which is compared only after
  // the command has returned.
  SetMessageResponder([&](const char* text, int type) {
    told = text;
    EXPECT_EQ(type, MSG_INFO);
    return static_cast<int>(ID_OK);
  });
  EXPECT_TRUE(MainWindowProc({Msg::MenuCommand, CMD_HELP}));
  // It names the guide where this system has it, so the user can open it by hand.
  const std::string where = (std::filesystem::current_path() / "HELP" / "valdor.html").string();
  EXPECT_EQ(HelpDocumentLocation(), where);
  EXPECT_EQ(told, "Ошибка открытия файла "_cp + text::FromUtf8(where) + "!");
  EXPECT_TRUE(backend.windowExists);
}

TEST_F(ShellTest, ExitCommandPostsTheCloseQuestion) {
  Start();
  int asked = 0;
  SetMessageResponder([&](const char* text, int type) {
    EXPECT_STREQ(text, "Вы хотите выйти из игры?"_cp);
    EXPECT_EQ(type, MSG_QUESTION);
    ++asked;
    // The answer No is what leaves the window standing for the last check.
    return static_cast<int>(ID_NO);
  });
  MainWindowProc({Msg::MenuCommand, CMD_EXIT});
  EXPECT_EQ(asked, 0);  // posted, not asked at once
  Pump();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(backend.windowExists);
}

TEST(TextSearch, FirstAndLastOccurrence) {
  struct Case {
    const char* text;
    char c;
    int first, last;
  } cases[] = {
      {"a.b.c", '.', 1, 3},
      {"abc", '.', -1, -1},
      {"", 'a', -1, -1},
      {"x", 'x', 0, 0},
      {"abc", '\0', -1, -1},
      {nullptr, 'a', -1, -1},
  };
  // -1 stands for not found, and also for empty or null text. The terminator does not count as a
  // character of the text, so searching for '\0' gives -1, where strchr would find it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(FindChar(c.text, c.c), c.first);
    EXPECT_EQ(FindLastChar(c.text, c.c), c.last);
  }
}

// A first run draws the base number of new maps from the random sequence; two first runs at
// different times get different numbers.
TEST(FirstRun, MapNumberBaseDependsOnTheStartTime) {
  std::vector<int32_t> offsets;
  for (uint32_t ticks : {1000u, 987654u}) {
    platform::HeadlessPlatform backend;
    harness::ScopedHeadless scoped;
    // Takes the place of the backend that scoped supplies, so that the ticks set below are the
    // ones the run sees.
    platform::Install(&backend);
    // Without a settings file the run counts as a first one and has to draw a new number.
    std::filesystem::remove(SettingsFilePath());
    backend.SetTicks(ticks);
    // Both passes start from the same seed, so a difference between the two numbers has to come
    // from the ticks.
    SeedRandom(0);  // as a fresh process starts
    // Stays -1 if the scripted step never runs, which the range check at the end then catches.
    int32_t offset = -1;
    const auto code =
        harness::RunEditorWith(backend, {platform::ScriptStep::Run([&] { offset = GetSettings().firstMapOffset; })});
    EXPECT_EQ(code, 0);
    offsets.push_back(offset);
    // The local backend is destroyed at the end of this pass, so the installed pointer is moved
    // off it first.
    platform::Install(&scoped.backend());
  }
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_GE(offsets[0], 0);
  EXPECT_NE(offsets[0], offsets[1]);
}

}  // namespace
