/*
 * Checks the editor's settings against real files in a temporary folder: where the file lies, what
 * is written and read back, and what happens when it is damaged, missing or out of reach. The
 * settings tests share one pattern: fill the process-wide object from GetSettings or write a file
 * by hand, call SaveSettings or LoadSettings, then compare the object and the file's bytes.
 * Because that object, the environment and the audio volumes outlive a test, the fixture sets them
 * before and after each one. A last group covers the new-map counter, which needs no file, and the
 * stored interface language.
 */
#include "editor/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/audio/audio.h"
#include "core/language.h"
#include "editor/interface_language.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they stand, so the tests can compare exact bytes. A file that
// cannot be opened gives an empty string, not a failure.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any earlier content. The stream is a temporary that closes at the end of its statement,
// so the data is in the file before the caller goes on to load it.
void Spit(const fs::path& path, const std::string& data) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

// Every test runs against its own configuration folder; HOME points there too, so nothing can reach
// the real home folder even when XDG_CONFIG_HOME is unset.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/settings-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // Both variables must be saved before the setenv calls below overwrite them.
    Keep("XDG_CONFIG_HOME", savedConfig_);
    Keep("HOME", savedHome_);
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    GetSettings() = Settings{};
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", savedConfig_);
    Restore("HOME", savedHome_);
    std::error_code ignored;
    // Gives the owner access to the folder again so that it can be emptied. Both calls take an
    // error code, so a failed clean-up neither throws nor fails the test.
    fs::permissions(root_, fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
    GetSettings() = Settings{};
    // LoadSettings hands its volumes to the audio, so levels set by one test would otherwise still
    // be there in the next.
    audio::SetVolumes(1, 1);
  }

  // The expected place below the XDG_CONFIG_HOME that SetUp chose. It is spelled out instead of
  // taken from SettingsFilePath, so a change of the path makes the tests fail.
  fs::path File() const { return root_ / "config/Zelmar/Quorvex/Valdoria/1.000/settings.ini"; }

  fs::path root_;

 private:
  struct Saved {
    // Tells an unset variable from one set to an empty string, as both leave `value` empty.
    bool set = false;
    std::string value;
  };
  static void Keep(const char* name, Saved& saved) {
    const char* v = getenv(name);
    saved.set = v != nullptr;
    // Copies the text, because the pointer from getenv may no longer hold it after a later setenv.
    saved.value = v ? v : "";
  }
  static void Restore(const char* name, const Saved& saved) {
    if (saved.set)
      setenv(name, saved.value.c_str(), 1);
    else
      unsetenv(name);
  }
  Saved savedConfig_, savedHome_;
};

// A stored settings file with every value set away from its default.
Settings Unusual() {
  Settings s;
  s.musicVolume = 0;
  s.fxVolume = 10;
  s.walkSpeed = 4;
  s.showRoute = 0;
  s.blackoutComputer = 1;
  s.soundQuality = 0;
  s.directConnectComPort = 2;
  s.directConnectBaudRate = 57600;
  s.modemComPort = 3;
  s.modemBaudRate = 28800;
  s.useAutosave = 0;
  s.firstMapOffset = 31999;
  s.currentMapOffset = 77;
  // The negative left and top must come back negative although the file stores them as
  // unsigned-looking hexadecimal dwords.
  s.game = {0, -20, -30, 1024, 768, 0};
  s.editor = {0, 100, 200, 800, 600, 0};
  return s;
}

// Leaves out cdDrive, which SaveSettings does not write and which therefore cannot be expected to
// survive a round trip.
void ExpectSameStoredValues(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.musicVolume, b.musicVolume);
  EXPECT_EQ(a.fxVolume, b.fxVolume);
  EXPECT_EQ(a.walkSpeed, b.walkSpeed);
  EXPECT_EQ(a.showRoute, b.showRoute);
  EXPECT_EQ(a.blackoutComputer, b.blackoutComputer);
  EXPECT_EQ(a.soundQuality, b.soundQuality);
  EXPECT_EQ(a.directConnectComPort, b.directConnectComPort);
  EXPECT_EQ(a.directConnectBaudRate, b.directConnectBaudRate);
  EXPECT_EQ(a.modemComPort, b.modemComPort);
  EXPECT_EQ(a.modemBaudRate, b.modemBaudRate);
  // Compares the whole array, so bytes after the terminator must match as well as the text.
  EXPECT_EQ(0, std::memcmp(a.modemInitString, b.modemInitString, sizeof a.modemInitString));
  EXPECT_EQ(a.useAutosave, b.useAutosave);
  EXPECT_EQ(a.firstMapOffset, b.firstMapOffset);
  EXPECT_EQ(a.currentMapOffset, b.currentMapOffset);
  const DisplayRecord* ra[] = {&a.game, &a.editor};
  const DisplayRecord* rb[] = {&b.game, &b.editor};
  for (int i = 0; i < 2; ++i) {
    // The streamed index tells in a failure message which record differs: 0 is the game's, 1 the
    // editor's.
    EXPECT_EQ(ra[i]->showMenu, rb[i]->showMenu) << i;
    EXPECT_EQ(ra[i]->left, rb[i]->left) << i;
    EXPECT_EQ(ra[i]->top, rb[i]->top) << i;
    EXPECT_EQ(ra[i]->clientWidth, rb[i]->clientWidth) << i;
    EXPECT_EQ(ra[i]->clientHeight, rb[i]->clientHeight) << i;
    EXPECT_EQ(ra[i]->fullScreen, rb[i]->fullScreen) << i;
  }
}

TEST_F(SettingsTest, FilePathFollowsTheConfigFolder) {
  struct Case {
    const char* config;  // null: unset
    const char* home;
    std::string expected;
  } cases[] = {
      {"/cfg", "/h", "/cfg/Zelmar/Quorvex/Valdoria/1.000/settings.ini"},
      {"/cfg//", "/h", "/cfg/Zelmar/Quorvex/Valdoria/1.000/settings.ini"},
      {nullptr, "/h", "/h/.config/Zelmar/Quorvex/Valdoria/1.000/settings.ini"},
      {"", "/h", "/h/.config/Zelmar/Quorvex/Valdoria/1.000/settings.ini"},
      {"relative/cfg", "/h", "/h/.config/Zelmar/Quorvex/Valdoria/1.000/settings.ini"},
      {nullptr, "", ""},
      {"relative", "also-relative", ""},
  };
  // The table fixes three rules: trailing slashes are dropped, an empty or relative
  // XDG_CONFIG_HOME counts as unset and falls back to HOME's .config, and without an absolute HOME
  // either the path is empty.
  for (const Case& c : cases) {
    if (c.config)
      setenv("XDG_CONFIG_HOME", c.config, 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", c.home, 1);
    EXPECT_EQ(SettingsFilePath(), c.expected) << (c.config ? c.config : "(unset)") << " " << c.home;
  }
}

TEST_F(SettingsTest, FirstRunWritesEveryDefaultButTheCdDrive) {
  LoadSettings();
  const Settings& s = GetSettings();
  EXPECT_EQ(s.editor.fullScreen, 1);
  EXPECT_EQ(s.editor.clientWidth, 640);
  EXPECT_EQ(s.editor.clientHeight, 480);
  EXPECT_GE(s.firstMapOffset, 0);
  EXPECT_LE(s.firstMapOffset, 32000);

  std::string file = Slurp(File());
  char first[64];
  // The first map offset may be any number from 0 to 32000, so its expected line is built from the
  // value just loaded.
  std::snprintf(first, sizeof first, "VRN1 FirstMapOffset=dword:%08x\n", s.firstMapOffset);
  const char* lines[] = {
      "VRN1 MusicVolume=dword:00000001\n",       "VRN1 FXVolume=dword:00000001\n",
      "VRN1 WalkSpeed=dword:00000002\n",         "VRN1 ShowRoute=dword:00000001\n",
      "VRN1 BlackoutComputer=dword:00000000\n",  "VRN1 SoundQuality=dword:00000001\n",
      "VRN1 DirectConnectComPort=dword:00000000\n", "VRN1 DirectConnectBaudRate=dword:00000000\n",
      "VRN1 ModemComPort=dword:00000000\n",      "VRN1 ModemBaudRate=dword:00000000\n",
      "VRN1 ModemInitString=\"\"\n",             "VRN1 UseAutosave=dword:00000001\n",
      first,                                     "VRN1 CurrentMapOffset=dword:00000000\n",
      "VRN1 GameShowMenu=dword:00000001\n",      "VRN1 GameWindowXLeft=dword:0000000a\n",
      "VRN1 GameWindowYTop=dword:0000000a\n",    "VRN1 GameWindowWidth=dword:00000280\n",
      "VRN1 GameWindowHeight=dword:000001e0\n",  "VRN1 GameFullScreen=dword:00000001\n",
      "VRN1 EditorShowMenu=dword:00000001\n",    "VRN1 EditorWindowXLeft=dword:0000000a\n",
      "VRN1 EditorWindowYTop=dword:0000000a\n",  "VRN1 EditorWindowWidth=dword:00000280\n",
      "VRN1 EditorWindowHeight=dword:000001e0\n", "VRN1 EditorFullScreen=dword:00000001\n",
  };
  // Each expected line ends in a newline, so a longer value with the same beginning does not
  // match. The order of the lines is not checked. Sizes are in hexadecimal: 0x280 is 640 and 0x1e0
  // is 480.
  for (const char* line : lines) EXPECT_NE(file.find(line), std::string::npos) << line;
  EXPECT_EQ(file.find("CDDrive"), std::string::npos);

  // A second start reads what the first wrote and keeps the same base number.
  int32_t base = s.firstMapOffset;
  // `s` refers to the object being cleared here, which is why the base number was copied out
  // first.
  GetSettings() = Settings{};
  LoadSettings();
  EXPECT_EQ(GetSettings().firstMapOffset, base);
  EXPECT_EQ(Slurp(File()), file);
}

TEST_F(SettingsTest, EveryValueSurvivesARunWithAnyTextBytes) {
  Settings stored = Unusual();
  // 98 characters: every byte class a text may hold, including the file's own syntax.
  std::string modem = "AT&F\"\\=\r\n;[x]";
  // The remainder is at most 254, so the byte runs from 1 and is never 0, which would end the text
  // early. The 13 characters above leave 85 to add, giving 1, 4, 7 and so on up to 253.
  for (int i = 0; modem.size() < 98; ++i) modem += static_cast<char>(1 + i * 3 % 255);
  ASSERT_EQ(modem.size(), 98u);
  std::memcpy(stored.modemInitString, modem.data(), modem.size());
  GetSettings() = stored;
  SaveSettings();
  std::string written = Slurp(File());

  GetSettings() = Settings{};
  LoadSettings();
  ExpectSameStoredValues(GetSettings(), stored);
  // An inode stays with a file that is left alone and differs once another file takes over its
  // name, so comparing st_ino shows whether SaveSettings replaced the file.
  struct stat before, after;
  ASSERT_EQ(stat(File().c_str(), &before), 0);
  SaveSettings();
  EXPECT_EQ(Slurp(File()), written) << "a run changes nothing it did not mean to";
  ASSERT_EQ(stat(File().c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino) << "an unchanged file is not rewritten";
  GetSettings().editor.top = 300;
  SaveSettings();
  ASSERT_EQ(stat(File().c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino) << "a change replaces the file";

  // Nothing is left behind by the rewrite.
  int files = 0;
  for (const auto& e : fs::directory_iterator(File().parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsTest, ValuesOfTheGameAndTheCdDriveAreKeptAsTheyStand) {
  // The input has a section line and CRLF endings, and mixes the editor's values with ones it does
  // not own.
  Spit(File(),
       "[SOFTWARE\\Zelmar\\Quorvex\\Valdoria\\1.000]\r\n"
       "VRN1 MusicVolume=dword:00000003\r\n"
       "VRN1 CDDrive=\"E:\"\r\n"
       "VRN1 LastScenario=\"\\xc3\\xee\\xf0\\xfb\"\r\n"
       "VRN1 Difficulty=dword:00000002\r\n");
  LoadSettings();
  EXPECT_STREQ(GetSettings().cdDrive, "E:");
  EXPECT_EQ(GetSettings().musicVolume, 3);

  std::strcpy(GetSettings().cdDrive, "Z:");  // never written, whatever the editor holds
  GetSettings().editor.left = 55;
  SaveSettings();
  std::string file = Slurp(File());
  // The searched text ends in a bare newline right after the quote, so this also checks that the
  // CRLF endings are gone after the save.
  EXPECT_NE(file.find("VRN1 CDDrive=\"E:\"\n"), std::string::npos);
  EXPECT_EQ(file.find("Z:"), std::string::npos);
  EXPECT_NE(file.find("VRN1 LastScenario=\"\\xc3\\xee\\xf0\\xfb\"\n"), std::string::npos);
  EXPECT_NE(file.find("VRN1 Difficulty=dword:00000002\n"), std::string::npos);
  // 55 is 0x37.
  EXPECT_NE(file.find("VRN1 EditorWindowXLeft=dword:00000037\n"), std::string::npos);
  EXPECT_EQ(file.find("VRN1 MusicVolume"), file.rfind("VRN1 MusicVolume")) << "one line per value";
}

TEST_F(SettingsTest, DamagedOrUnreadableFileCountsAsAFirstRun) {
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"binary garbage", std::string("\x00\xff\x13garbage\x00", 11)},
      {"no music volume", "VRN1 FXVolume=dword:00000004\n"},
      {"music volume as text", "VRN1 MusicVolume=\"1\"\nVRN1 FXVolume=dword:00000004\n"},
      {"music volume malformed", "VRN1 MusicVolume=dword:zz\nVRN1 FXVolume=dword:00000004\n"},
      {"music volume too wide", "VRN1 MusicVolume=dword:123456789\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    Spit(File(), c.content);
    GetSettings() = Settings{};
    // 7 is neither the default 1 nor the 4 that some of the files hold. Ending at 1 therefore
    // shows that both the value in memory and the one in the file were dropped, even where
    // FXVolume itself was well formed.
    GetSettings().fxVolume = 7;
    LoadSettings();
    EXPECT_EQ(GetSettings().fxVolume, 1) << c.what;
    Settings reread;
    // The damaged content must have been replaced during the load, so that the next start finds a
    // file that reads normally.
    EXPECT_TRUE(ReadSettingsText(Slurp(File()), reread)) << c.what << ": defaults were written";
    EXPECT_EQ(reread.fxVolume, 1) << c.what;
  }

  // A folder where the file should be can be neither read nor replaced: defaults, silently.
  fs::remove(File());
  // The file had to be removed first, since a folder cannot be created under a name that a regular
  // file holds.
  fs::create_directories(File());
  GetSettings().fxVolume = 7;
  LoadSettings();
  EXPECT_EQ(GetSettings().fxVolume, 1);
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(SettingsTest, ABadValueKeepsItsSettingAndTheRestIsRead) {
  Spit(File(),
       "VRN1 MusicVolume=dword:00000002\n"
       "VRN1 FXVolume=dword:0000000b\n"           // level 11 has no volume
       "VRN1 WalkSpeed=dword:\n"
       "this line means nothing\n"
       "vrn1 editorwindowwidth=dword:00000320\n"  // names are matched without regard to case
       "VRN1 EditorWindowHeight=dword:00000258\n"
       "VRN1 ModemInitString=\"" + std::string(99, 'x') + "\"\n"  // one byte too long
       "VRN1 CDDrive=dword:00000004\n");
  // These starting values differ from the defaults, so a setting that was kept can be told from
  // one that was reset.
  GetSettings().fxVolume = 5;
  GetSettings().walkSpeed = 3;
  std::strcpy(GetSettings().modemInitString, "old");
  std::strcpy(GetSettings().cdDrive, "D:");
  LoadSettings();
  const Settings& s = GetSettings();
  EXPECT_EQ(s.musicVolume, 2);
  EXPECT_EQ(s.fxVolume, 5);
  EXPECT_EQ(s.walkSpeed, 3);
  // The sizes on lines after the broken ones are still read: 0x320 is 800 and 0x258 is 600.
  EXPECT_EQ(s.editor.clientWidth, 800);
  EXPECT_EQ(s.editor.clientHeight, 600);
  // Texts behave differently from numbers here: one that is too long or of the wrong type leaves
  // an empty string, not the old value.
  EXPECT_STREQ(s.modemInitString, "");
  EXPECT_STREQ(s.cdDrive, "");
}

TEST_F(SettingsTest, WithoutAStoreTheDefaultsStandAndNothingIsWritten) {
  Spit(root_ / "plain-file", "x");
  // A path below a regular file can never be created as a folder, so the store is out of reach
  // whatever the user's rights.
  setenv("XDG_CONFIG_HOME", (root_ / "plain-file/below").c_str(), 1);
  GetSettings().fxVolume = 7;
  LoadSettings();
  EXPECT_EQ(GetSettings().fxVolume, 1);
  EXPECT_GE(GetSettings().firstMapOffset, 0);
  SaveSettings();
  EXPECT_EQ(Slurp(root_ / "plain-file"), "x");
  // The path in XDG_CONFIG_HOME is absolute, so failing to use it must not lead to a fallback
  // below HOME.
  EXPECT_FALSE(fs::exists(root_ / "home/.config"));
}

TEST_F(SettingsTest, LoadingHandsTheVolumesAndTheMusicSourceToTheAudio) {
  struct Case {
    int fx, music, quality;
    float fxVolume, musicVolume;
    int fromTracks;
  } cases[] = {
      {10, 0, 0, 0.05f, 0.0f, 0},
      {0, 10, 5, 0.0f, 0.05f, 1},
      {1, 2, 1, 1.0f, 0.8f, 1},
  };
  // Level 0 is silent, and from 1 upwards a higher level is quieter: 1 gives 1.0, 2 gives 0.8 and
  // 10 gives 0.05. Any quality but 0, such as 5, selects the tracks.
  for (const Case& c : cases) {
    Settings s;
    s.fxVolume = c.fx;
    s.musicVolume = c.music;
    s.soundQuality = c.quality;
    GetSettings() = s;
    SaveSettings();
    GetSettings() = Settings{};
    LoadSettings();
    EXPECT_FLOAT_EQ(audio::EffectsVolume(), c.fxVolume) << c.fx;
    EXPECT_FLOAT_EQ(audio::MusicVolume(), c.musicVolume) << c.music;
    EXPECT_EQ(audio::MusicFromTracks(), c.fromTracks) << c.quality;
  }
}

TEST(NewMapCounter, CountsUpAndWrapsBeforeTheNumbersRunOut) {
  struct Case {
    int32_t first, current, expected;
  } cases[] = {
      {0, 0, 1},
      {31999, 77, 78},
      {64990, 9, 10},   // 65000 exactly is still a number
      {64990, 10, 0},   // 65001 is not
      {65001, 0, 0},
      {INT32_MAX, 5, 0},
      {0, INT32_MAX, 0},
  };
  // The sum of first and advanced counter may reach 65000: 64990 + 10 stays, 64990 + 11 restarts
  // at 0. The INT32_MAX rows check that an overflowing sum or increment also gives 0.
  for (const Case& c : cases) {
    Settings s;
    s.firstMapOffset = c.first;
    s.currentMapOffset = c.current;
    EXPECT_EQ(AdvanceNewMapCounter(s), c.expected) << c.first << " + " << c.current;
    EXPECT_EQ(s.currentMapOffset, c.expected);
  }
}

}  // namespace

namespace {

// The interface language chosen from the menu is stored as the editor's own value and read before
// start-up; until one is chosen none is written, and the environment decides each start.
TEST_F(SettingsTest, ChosenLanguageIsKeptAndDecidesTheNextStart) {
  // English from the environment is the opposite of the Russian chosen later, so lang::English()
  // shows which of the two decided.
  setenv("LANGUAGE", "en", 1);
  LoadSettings();
  EXPECT_EQ(StoredLanguage(), "");
  EXPECT_EQ(Slurp(File()).find("Rededit Language"), std::string::npos);
  interface_language::Start(StoredLanguage());
  EXPECT_TRUE(lang::English());

  interface_language::Switch(lang::Language::kRussian);
  EXPECT_NE(Slurp(File()).find("Rededit Language=\"ru\""), std::string::npos);
  GetSettings() = Settings{};
  LoadSettings();  // kept over a rewrite
  SaveSettings();
  EXPECT_EQ(StoredLanguage(), "ru");
  interface_language::Start(StoredLanguage());  // the choice wins over the environment
  EXPECT_FALSE(lang::English());

  // A value that names no language leaves it to the environment again.
  std::string text = Slurp(File());
  text.replace(text.find("\"ru\""), 4, "\"fr\"");
  Spit(File(), text);
  interface_language::Start(StoredLanguage());
  EXPECT_TRUE(lang::English());
  // The fixture restores neither LANGUAGE nor the current language, so the test clears the one and
  // sets the other itself.
  unsetenv("LANGUAGE");
  lang::Set(lang::Language::kRussian);
}

}  // namespace
