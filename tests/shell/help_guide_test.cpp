// The guide the build puts in HELP/: every link and picture it names is there, the pictures are
// the editor's 640 x 480 screen, and it covers the tools, keys and commands a user looks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the PNG bytes unchanged. A missing file gives an empty string, not an error,
// so callers check the content.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The caller makes sure that at + 3 is inside the string. The uint8_t casts keep bytes from 0x80
// up from being sign-extended; 00 00 02 80 gives 640.
uint32_t BigEndian(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint8_t(s[at + 3]);
}

// The Russian guide and the English one beside it, each with its own pictures.
const char* const kGuides[] = {"valdor.html", "valdor-en.html"};

TEST(HelpGuide, EveryLinkAndPictureExistsAfterTheBuild) {
  for (const char* guide : kGuides) {
    SCOPED_TRACE(guide);
    const bool english = std::string(guide) == "valdor-en.html";
    const fs::path folder = fs::path(REDEDIT_BUILD_DIR) / "HELP";
    const std::string html = ReadAll(folder / guide);
    ASSERT_FALSE(html.empty()) << "no guide in " << folder;

    std::set<std::string> ids;
    const std::regex idPattern(R"re(\bid="([^"]+)")re");
    for (std::sregex_iterator it(html.begin(), html.end(), idPattern), end; it != end; ++it) ids.insert((*it)[1]);

    int pictures = 0, anchors = 0;
    const std::regex linkPattern(R"re(\b(href|src)="([^"]+)")re");
    for (std::sregex_iterator it(html.begin(), html.end(), linkPattern), end; it != end; ++it) {
      const std::string kind = (*it)[1], target = (*it)[2];
      SCOPED_TRACE(target);
      if (target.rfind("https://", 0) == 0) continue;  // the credits' web address
      if (target[0] == '#') {
        EXPECT_TRUE(ids.count(target.substr(1))) << "no such section";
        ++anchors;
        continue;
      }
      const fs::path file = folder / target;
      ASSERT_TRUE(fs::is_regular_file(file)) << "missing";
      if (kind == "src") {
        EXPECT_EQ(target.rfind(english ? "pictures-en/" : "pictures/", 0), 0u) << "a picture of the other language";
        const std::string png = ReadAll(file);
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(BigEndian(png, 16), 640u);  // the editor's screen, as `redmap play` shot it
        EXPECT_EQ(BigEndian(png, 20), 480u);
        ++pictures;
      }
    }
    EXPECT_GE(pictures, 5);
    EXPECT_GE(anchors, 10);
  }
}

TEST(HelpGuide, CoversTheToolsKeysAndTheFirstMap) {
  for (const char* guide : kGuides) {
    SCOPED_TRACE(guide);
    const std::string html = ReadAll(fs::path(REDEDIT_BUILD_DIR) / "HELP" / guide);
    for (const char* needed : {"id=\"start\"", "id=\"terrain\"", "id=\"objects\"", "id=\"cellinfo\"",
                               "id=\"eraser\"", "id=\"dialogs\"", "id=\"keys\"", "id=\"files\"",
                               "id=\"redmap\"", "<kbd>Shift</kbd>", "<kbd>Ctrl</kbd>+<kbd>S</kbd>",
                               "<kbd>Home</kbd>", "<kbd>F4</kbd>", "2 x 2", "redmap play", "MAPS/"})
      EXPECT_NE(html.find(needed), std::string::npos) << needed;
  }
}

}  // namespace
