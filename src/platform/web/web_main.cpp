// The editor in a web page. The page (web_page.js) has mounted the browser's stored folders (MAPS/,
// the settings, the recovery copies) before main() runs; DATA/ and HELP/ come with the page.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/message_box.h"
#include "base/system.h"
#include "core/durable_file.h"
#include "core/language.h"
#include "core/text.h"
#include "editor/dialogs/dialog_util.h"
#include "editor/interface_language.h"
#include "editor/main_window.h"
#include "editor/settings.h"
#include "editor/startup.h"
#include "model/map_file.h"
#include "model/map_folder.h"
#include "model/map_problems.h"
#include "model/randmap/generator.h"
#include "model/randmap/random_map_params.h"
#include "platform/platform.h"
#include "platform/web/web_platform.h"

namespace {

namespace fs = std::filesystem;

bool CurrentMapFile(std::string& name, std::vector<uint8_t>& bytes) {
  const MapModel* map = dialogs::EditedMap();
  if (!map) return false;
  name.assign(map->fileName, strnlen(map->fileName, sizeof map->fileName));
  if (!IsBareMapName(name)) name = "UNTITLED.MAP";
  // What a save would write, from a copy: the edited map itself stays as it is.
  MapModel copy = *map;
  MapProblems problems;
  bytes = EncodeMapForSave(copy, problems);
  return true;
}

bool EndsWithMap(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'm' && (tail[2] | 0x20) == 'a' && (tail[3] | 0x20) == 'p';
}

void PageStatus(const std::string& cp1251) {
  EM_ASM({ Module.webStatus(UTF8ToString($0)); }, text::ToUtf8(cp1251).c_str());
}

// A file put into the page goes into MAPS/ when it is a map the editor can load; otherwise the
// load's message says why and the folder stays as it was.
void FileArrived(const std::string& utf8Name, const std::vector<uint8_t>& bytes, bool tooLarge) {
  std::string name = text::FromUtf8(utf8Name);
  if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  std::string reason;
  if (!IsBareMapName(name) || !EndsWithMap(name)) reason = "не файл карты .MAP"_cp;
  else if (tooLarge) reason = "файл слишком велик для карты"_cp;
  else if (!DecodeMapFile(bytes.data(), bytes.size(), reason)) {
    // reason says what is wrong
  } else {
    reason.clear();
  }
  if (!reason.empty()) {
    ShowMessage(DamagedMapText(name.empty() ? std::string("?") : name, reason).c_str(), MSG_INFO);
    return;
  }
  std::error_code ec;
  fs::create_directories(MapFolder(), ec);
  const fs::path path = MapFilePath(name);
  if (fs::exists(path, ec)) {
    const std::string question = lang::Format(0, "%s%s%s", lang::Text("Карта "_cp), path.filename().string(),
                                              lang::Text(" уже есть. Заменить её?"_cp));
    if (!AskYesNo(question.c_str())) return;
  }
  std::string error;
  if (!WriteFileDurably(path, bytes, &error)) {
    ShowMessage(lang::Format(0, "%s%s: %s", lang::Text("Не могу записать файл "_cp), name, text::FromUtf8(error)).c_str(),
                MSG_INFO);
    return;
  }
  // The page's status line is the page's: the text goes in the interface's language.
  PageStatus(lang::Tr(lang::Format(0, "%s%s%s", lang::Text("Карта "_cp), path.filename().string(),
                                   lang::Text(" добавлена в MAPS."_cp))));
}

}  // namespace

// For `make bench-web`: `count` whole random-map attempts as the native generator benchmark makes
// them (a fresh map of water, seeds 1 to 32 in turn); the milliseconds the attempts took.
extern "C" EMSCRIPTEN_KEEPALIVE double web_bench_attempts(int count) {
  randmap::RandomMapParams params;
  double total = 0;
  for (int i = 0; i < count; ++i) {
    auto map = std::make_unique<MapModel>();
    Random clearing;
    ClearRegion(*map, clearing, 0, 0, kMapWidth, kMapHeight);
    TakeSnapshot(*map);
    FillNewMapInfo(*map, true, 0, 0);
    Random random(1 + static_cast<uint32_t>(i) % 32);
    const double start = emscripten_get_now();
    randmap::Generator g{*map, params, random};
    static_cast<void>(randmap::GenerateAttempt(g));  // timed whether it is accepted or not
    total += emscripten_get_now() - start;
  }
  return total;
}

int main() {
  // The runtime starts with every permission masked: files would be made unreadable.
  ::umask(022);
  if (::chdir("/rededit") != 0) std::perror("/rededit");
  std::set_terminate([] {
    sys::KeepUnsavedWork();
    std::abort();
  });
  static platform::WebPlatform backend;
  backend.hooks.currentMap = CurrentMapFile;
  backend.hooks.fileArrived = FileArrived;
  backend.hooks.fullScreenLeft = [] {
    // The browser left full screen (Escape): the display follows as if F4 had been pressed.
    MainWindowProc({platform::Msg::MenuCommand, CMD_FULL_SCREEN});
  };
  if (const int seed = EM_ASM_INT({ return Module.webSeed; }); seed >= 0)
    backend.SeedClock(static_cast<uint32_t>(seed));
  platform::Install(&backend);
  // The page passes the browser's language as LANGUAGE; a language chosen in the menu is kept.
  interface_language::Start(StoredLanguage());
  return RunEditor("");
}
