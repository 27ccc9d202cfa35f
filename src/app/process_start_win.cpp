// The process set up the Windows way before main(): texts and paths in code page 1251, every file
// opened in binary mode, the standard streams without CRLF, and the command line's arguments taken
// from their UTF-16 form. Both programs compile this file in.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/win/wide_text.h"

namespace {

bool PrepareProcess() {
  // The C library's multibyte code page is 1251, so std::filesystem converts the program's paths
  // to and from UTF-16 through it.
  std::setlocale(LC_CTYPE, ".1251");
  _fmode = _O_BINARY;
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The C library's arguments come through the machine's code page, which may lose letters.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide && count == __argc)
    for (int i = 0; i < count; ++i) __argv[i] = _strdup(win::Narrow(wide[i]).c_str());
  if (wide) LocalFree(wide);
  return true;
}

const bool kPrepared = PrepareProcess();

}  // namespace
