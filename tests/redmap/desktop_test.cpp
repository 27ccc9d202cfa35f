// The desktop's view of maps after `make install` into a private data folder: the file type that
// xdg-mime finds, the thumbnailer run the way a file manager runs it, and the software-centre
// entry with its screenshots.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "editor/map_io.h"
#include "../map/map_fixture.h"
#include "tmx_reader.h"
#include "tool_run.h"

namespace fs = std::filesystem;
using namespace toolrun;

namespace {

// A shell word.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::pair<uint32_t, uint32_t> PngSize(const fs::path& p) {
  const std::string b = Slurp(p);
  if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint8_t(b[at + 3]);
  };
  return {be(16), be(20)};
}

class DesktopInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    // Outside a desktop session xdg-mime asks `mimetype` (Debian package libfile-mimeinfo-perl),
    // which reads the shared MIME database.
    for (const char* tool : {"cmake", "xdg-mime", "mimetype", "update-mime-database"})
      if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    prefix_ = tmp_.dir / "prefix";
    const std::string install = "env -u DESTDIR cmake --install " + Quote(REDEDIT_BUILD_DIR) + " --prefix " +
                                Quote(prefix_.string()) + " >install.txt 2>&1";
    ASSERT_EQ(Shell(install), 0) << Slurp("install.txt");
    share_ = prefix_ / "share";
  }

  // What xdg-mime says of a file, with the private folder as the user's data folder and no
  // desktop named (so it asks the shared MIME database itself).
  std::string FileType(const fs::path& file) {
    const std::string command = "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID "
                                "XDG_DATA_HOME=" + Quote(share_.string()) + " xdg-mime query filetype " +
                                Quote(file.string()) + " >type.txt 2>&1";
    Shell(command);
    std::string type = Slurp("type.txt");
    while (!type.empty() && (type.back() == '\n' || type.back() == ' ')) type.pop_back();
    return type;
  }

  maptest::TempWorkingDir tmp_;
  fs::path prefix_, share_;
};

TEST_F(DesktopInstall, MapFilesAreTheirOwnFileType) {
  EXPECT_TRUE(fs::exists(share_ / "mime/packages/rededit-map.xml"));
  EXPECT_TRUE(fs::exists(share_ / "mime/mime.cache")) << "the install did not update the MIME database";
  auto map = maptest::EmptyMap();
  const std::vector<uint8_t> current = EncodeMapFile(*map, DerivedTables{});
  map->formatFlag = 0;
  const std::vector<uint8_t> old = EncodeMapFile(*map, DerivedTables{});
  std::vector<uint8_t> wide = current;
  wide[1366] = 73;  // the header of the current layout, but no 72 x 72 map
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
    bool isMap;
  };
  const Case cases[] = {
      {"A.MAP", &current, true},     {"b.map", &current, true},          {"OLD.MAP", &old, true},
      {"no-extension", &current, true}, {"wide.bin", &wide, false},      {"old.bin", &old, false},
  };
  for (const Case& c : cases) {
    WriteBytes(c.name, *c.bytes);
    const std::string type = FileType(tmp_.dir / c.name);
    if (c.isMap) EXPECT_EQ(type, "application/x-rededit-map") << c.name;
    else EXPECT_NE(type, "application/x-rededit-map") << c.name;
  }
}

TEST_F(DesktopInstall, TheThumbnailerMakesAPictureOfTheRequestedSize) {
  const std::string entry = Slurp(share_ / "thumbnailers/rededit.thumbnailer");
  ASSERT_NE(entry.find("MimeType=application/x-rededit-map;"), std::string::npos) << entry;
  const size_t at = entry.find("\nExec=");
  ASSERT_NE(at, std::string::npos) << entry;
  const std::string exec = entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
  // A file manager splits the line into words and puts the size, the input and the output into
  // them; it runs the program wherever it happens to be, found on its PATH.
  auto map = maptest::EmptyMap();
  fs::create_directories("a folder");
  WriteBytes("a folder/My Map.MAP", EncodeMapFile(*map, DerivedTables{}));
  fs::create_directories("elsewhere");
  for (const char* size : {"128", "256"}) {
    const fs::path out = tmp_.dir / ("thumb " + std::string(size) + ".png");
    std::string command = "cd elsewhere && PATH=" + Quote((prefix_ / "bin").string()) + ":\"$PATH\"";
    std::istringstream words(exec);
    for (std::string w; words >> w;) {
      if (w == "%s") w = size;
      else if (w == "%i") w = (tmp_.dir / "a folder/My Map.MAP").string();
      else if (w == "%o") w = out.string();
      command += " " + Quote(w);
    }
    ASSERT_EQ(Shell(command + " >../thumb.txt 2>&1"), 0) << command << "\n" << Slurp("thumb.txt");
    EXPECT_EQ(PngSize(out), std::make_pair(uint32_t(std::atoi(size)), uint32_t(std::atoi(size)))) << size;
  }
}

// The entry is named after its reverse-DNS id and launches the installed desktop entry, which
// opens map files; it names the screenshots only where they are published, each of the size the
// build made.
TEST_F(DesktopInstall, TheSoftwareCentreEntryLaunchesTheEditorAndNamesOnlyPublishedScreenshots) {
  const auto metainfo = tmx::Parse(Slurp(share_ / "metainfo/io.github.rededit.Rededit.metainfo.xml"));
  ASSERT_TRUE(metainfo);
  EXPECT_EQ(metainfo->First("id")->text, "io.github.rededit.Rededit");
  EXPECT_EQ(metainfo->First("launchable")->text, "rededit.desktop");
  const std::string desktop = Slurp(share_ / "applications/rededit.desktop");
  EXPECT_NE(desktop.find("\nMimeType=application/x-rededit-map;\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nExec=rededit-launch %f\n"), std::string::npos) << desktop;
  const tmx::Element* shots = metainfo->First("screenshots");
  if (!shots) return;  // a build without a published location
  ASSERT_EQ(shots->All("screenshot").size(), 2u);
  for (const tmx::Element* shot : shots->All("screenshot")) {
    const tmx::Element* image = shot->First("image");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->text.rfind("https://", 0), 0u) << image->text;
    const std::string name = image->text.substr(image->text.rfind('/') + 1);
    const fs::path file = share_ / "rededit/screenshots" / name;
    EXPECT_EQ(PngSize(file), std::make_pair(uint32_t(image->Int("width")), uint32_t(image->Int("height")))) << file;
  }
}

}  // namespace
