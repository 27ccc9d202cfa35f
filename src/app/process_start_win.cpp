// The programs' entry on Windows: the process set up the Windows way before the program's own
// main() (renamed ProgramMain in this build) runs: texts and paths in code page 1251, every file
// opened in binary mode, the standard streams without CRLF, and the arguments from the UTF-16
// command line converted to code page 1251 (the C library's own come through the machine's code
// page, which may lose letters). Both programs compile this file in.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/wide_text.h"

int ProgramMain(int argc, char** argv);

extern "C" int wmain(int argc, wchar_t** wargv) {
  // The C library's multibyte code page is 1251, so std::filesystem converts the program's paths
  // to and from UTF-16 through it.
  std::setlocale(LC_CTYPE, ".1251");
  _fmode = _O_BINARY;
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(win::Narrow(wargv[i]));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ProgramMain(argc, argv.data());
}
