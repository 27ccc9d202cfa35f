#include "archive_path.h"

#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The entry of `folder` named `name` in any letter case; the name as given when there is none.
fs::path FindIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (SameIgnoringCase(it->path().filename().string(), name)) return it->path();
  return folder / name;
}

// The archive installed with this program: <bindir>/<the way to the data folder>/rededit/DATA.
fs::path InstalledArchive() {
#ifdef REDMAP_BIN_TO_DATA
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path() / REDMAP_BIN_TO_DATA / "rededit" / "DATA" / "valdor.agg";
#endif
  return {};
}

}  // namespace

fs::path ArchivePath(const std::string& data) {
  if (data.empty()) {
    const fs::path here = FindIgnoringCase(FindIgnoringCase(".", "DATA"), "valdor.agg");
    std::error_code ec;
    if (fs::exists(here, ec)) return here;
    const fs::path installed = InstalledArchive();
    return !installed.empty() && fs::is_regular_file(installed, ec) ? installed : here;
  }
  std::error_code ec;
  if (fs::is_directory(data, ec)) return FindIgnoringCase(data, "valdor.agg");
  return data;
}
