// redmap play: runs the editor itself, without a window, through a script of keys, clicks, waits,
// answers, pictures, loads and saves; for people who make maps in bulk.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_path.h"
#include "core/durable_file.h"
#include "command.h"
#include "core/language.h"
#include "editor/interface_language.h"
#include "play_runner.h"
#include "private_settings.h"
#include "play_script.h"

namespace {

namespace fs = std::filesystem;

// Turns the command line of `redmap play` into one call of play::RunScript. Work runs from the
// harmless to the lasting: arguments are read, the script is loaded and parsed in full, and only
// then are the working folder, the settings and the interface language changed. A mistake in the
// script therefore ends the run before the editor or the process state is touched. What is changed
// is held by local objects whose destructors undo it on every return, so their order of
// declaration matters. The result is the process exit code.
int RunPlay(const std::vector<std::string>& args);

}  // namespace

// RunPlay is declared ahead of this table because the table needs its address, while its body
// needs kPlay for ArgReader and UsageError.
const RedmapCommand kPlay{
    "play", "play SCRIPT [--data PATH] [--workdir DIR] [--seed N] [--debug-level N] [--lang ru|en]",
    "Runs the editor without a window in DIR (default: here), which holds DATA/ and MAPS/, and\n"
    "feeds it the steps of SCRIPT, one a line ('#' starts a comment):\n"
    "  key NAME [COUNT]      a key: A..Z, 0..9, F1..F12, Enter, Tab, Escape, Space, Backspace,\n"
    "                        Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete;\n"
    "                        shift+, ctrl+, alt+ hold those around it (key shift+F12); COUNT\n"
    "                        presses it that many times\n"
    "  type \"TEXT\"           UTF-8 text typed as keys through the editor's keyboard layout\n"
    "                        (\\\" and \\\\ inside the quotes)\n"
    "  move X Y              the pointer to a screen position (0..639, 0..479)\n"
    "  click X Y, rclick X Y the left or right button pressed and released there\n"
    "  drag X1 Y1 X2 Y2      the left button held from one position to the other\n"
    "  drag shift+ X1 Y1 X2 Y2, click ctrl+ X Y  the same with shift, ctrl or alt held around\n"
    "                        it (move, click, rclick and drag take them)\n"
    "  hold shift, release   keys held down over the steps that follow (hold shift+ctrl); release\n"
    "                        lets go of them all, release shift of one\n"
    "  press ID, rpress ID   a left or right click at the centre of widget ID of the top window,\n"
    "                        shown or not, as long as it takes clicks\n"
    "  wait MS               let MS milliseconds of the editor's time pass (none passes really)\n"
    "  answer yes|no|ok|cancel  the button for the next message box; without one a box is\n"
    "                        answered OK, Yes to a question, No to the question whether to save\n"
    "                        a changed map\n"
    "  shot FILE.png         the 640 x 480 screen as a PNG\n"
    "  load NAME             loads MAPS/NAME (.MAP added when missing)\n"
    "  save [NAME]           saves through the save button, as MAPS/NAME when given\n"
    "Each message box shown prints \"box: TEXT\" (line feeds as \\n). When the script ends the\n"
    "editor quits the usual way. File names in the script are taken in DIR. --data names the\n"
    "archive or the folder holding it instead of DIR/DATA. The editor's stored settings are\n"
    "neither read nor changed. The editor's random numbers come from its clock, which starts at\n"
    "--seed N (0 to 1000000000, default 0): runs with the same seed repeat exactly.\n"
    "--debug-level N (0..9) is the editor's /D switch: 1 or more lets the raw cell window open.\n"
    "--lang en runs the editor in English (the boxes printed too); the default is ru, whatever\n"
    "the locale says.\n"
    "Exit 0 done, 2 a mistake in the script (its line on stderr,\n"
    "nothing run) or a map or archive that cannot be read, 3 a file that cannot be written,\n"
    "4 a step that could not be carried out, a run that would not end, or the editor stopping\n"
    "with an error of its own (a damaged archive, say).",
    RunPlay};

namespace {

// Fits in uint32_t (at most 4294967295), so the cast of the seed in RunPlay loses nothing. The
// help text and the --seed message spell the same number out and have to change with it.
constexpr long long kLargestSeed = 1'000'000'000;

// A script is read only from a regular file: a FIFO or a device would keep the run waiting.
bool ReadWhole(const std::string& path, std::string& text) {
  std::FILE* in = OpenRegularFileStream(path, nullptr);
  if (!in) return false;
  // One byte past the largest script is enough to refuse it.
  std::vector<char> buffer(play::kLargestScript + 1);
  // A script of exactly kLargestScript bytes leaves the last byte of the buffer unused; a longer
  // one fills it, so its text comes back one byte over the limit.
  const size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
  // A short count means either the end of the file or a read error; only ferror tells them apart,
  // and it has to be asked before the stream is closed.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return false;
  // The length is given, so zero bytes in the script stay in the text; an empty file gives an
  // empty text and still counts as read.
  text.assign(buffer.data(), n);
  return true;
}

int RunPlay(const std::vector<std::string>& args) {
  std::string scriptPath, data, workdir;
  uint32_t seed = 0;
  std::string commandLine;
  // -1 lies outside the accepted 0 to 9 and so marks the option as not given.
  long long debugLevel = -1, seedValue = 0;
  std::string langCode;
  lang::Language language = lang::Language::kRussian;
  ArgReader in(kPlay);
  in.Number("--debug-level", 0, 9, debugLevel, "--debug-level needs a number from 0 to 9")
      .Number("--seed", 0, kLargestSeed, seedValue, "--seed needs a number from 0 to 1000000000")
      .Text("--data", data, "--data needs a path")
      .Text("--workdir", workdir, "--workdir needs a path")
      .Text("--lang", langCode, "--lang needs ru or en")
      .Operand(scriptPath, "no script", "more than one script");
  if (const int wrong = in.Read(args)) return wrong;
  // Without --lang the code stays empty and the language set above, Russian, stands.
  if (!langCode.empty() && !lang::FromCode(langCode, language)) return UsageError(kPlay, "--lang needs ru or en");
  // --debug-level 3 becomes "/D3", and an explicit 0 still passes "/D0"; without the option the
  // editor gets an empty command line.
  if (debugLevel >= 0) commandLine = "/D" + std::to_string(debugLevel);
  seed = static_cast<uint32_t>(seedValue);

  std::string text;
  if (!ReadWhole(scriptPath, text)) {
    std::fprintf(stderr, "redmap play: cannot read the script %s\n", scriptPath.c_str());
    return EXIT_UNREADABLE;
  }
  play::Script script;
  int line = 0;
  std::string reason;
  if (!play::ParseScript(text, script, line, reason)) {
    if (line) std::fprintf(stderr, "redmap play: %s line %d: %s\n", scriptPath.c_str(), line, reason.c_str());
    else std::fprintf(stderr, "redmap play: %s: %s\n", scriptPath.c_str(), reason.c_str());
    return EXIT_UNREADABLE;
  }

  std::error_code ec;
  fs::path archive;
  // Made absolute before the folder changes, so a relative --data is taken from where the command
  // was started. The script path is too, having been read already.
  if (!data.empty()) archive = fs::absolute(ArchivePath(data), ec);
  const fs::path started = fs::current_path(ec);
  if (!workdir.empty()) {
    if (!fs::is_directory(workdir, ec)) {
      std::fprintf(stderr, "redmap play: the working folder %s does not exist\n", workdir.c_str());
      return EXIT_UNREADABLE;
    }
    fs::current_path(workdir, ec);
    if (ec) {
      std::fprintf(stderr, "redmap play: cannot work in %s: %s\n", workdir.c_str(), ec.message().c_str());
      return EXIT_UNREADABLE;
    }
  }
  // Returns to the starting folder on every later exit; an empty path means the folder was never
  // changed. Being declared before the settings and the language, it is destroyed after them.
  struct BackHome {
    fs::path to;
    ~BackHome() {
      std::error_code e;
      if (!to.empty()) fs::current_path(to, e);
    }
  } back{workdir.empty() ? fs::path() : started};

  // Without --data the default is resolved only now, after the change of folder, so that it is
  // looked for in the working folder.
  if (archive.empty()) archive = fs::absolute(ArchivePath(""), ec);
  {
    // Only a regular file: a FIFO named like the archive would hold the run up for ever.
    std::string why;
    // The descriptor only proves that the archive opens, and is closed at once; RunScript is
    // handed the path instead.
    int fd = OpenRegularFileForReading(archive, &why);
    if (fd < 0) {
      std::fprintf(stderr, "redmap play: cannot open the data archive %s (%s)\n", archive.string().c_str(),
                   why.c_str());
      return EXIT_UNREADABLE;
    }
    ::close(fd);
  }

  // Has to outlive RunScript, which is why it is a local of the whole function and not of an inner
  // block.
  PrivateSettings settings;
  if (!settings.Make()) {
    std::fprintf(stderr, "redmap play: cannot make a folder for the editor's settings\n");
    return EXIT_UNWRITABLE;
  }
  play::RunOptions options;
  options.archive = archive.string();
  // The seed acts purely as the first reading of the editor's clock: --seed 5 starts it at 5 ms.
  options.clockStart = seed;
  options.commandLine = commandLine;
  // The language is global to the process. The catalogue is loaded before the switch, and leaving
  // sets Russian again whatever was in force before.
  struct InLanguage {
    explicit InLanguage(lang::Language l) {
      interface_language::LoadBuiltInCatalogue();
      lang::Set(l);
    }
    ~InLanguage() { lang::Set(lang::Language::kRussian); }
  } inLanguage(language);
  // The exit code is computed before the locals go, so the whole run, its closing messages
  // included, happens in the chosen language and folder.
  return play::RunScript(script, options);
}

}  // namespace
