// The single-instance marker as a named mutex of the session, named after the marker itself.
#include <windows.h>

#include "platform/instance_lock.h"
#include "platform/win/wide_text.h"

namespace platform {

std::string InstanceLock::PathFor(const std::string& name) { return name; }

bool InstanceLock::Acquire(const std::string& name, bool& existed) {
  existed = false;
  if (fd_ >= 0) return true;
  // Backslashes name a namespace in a mutex name; the marker's own are kept out of it.
  std::wstring wide = win::Wide(name);
  for (wchar_t& c : wide)
    if (c == L'\\') c = L'_';
  HANDLE mutex = CreateMutexW(nullptr, FALSE, wide.c_str());
  if (!mutex) {
    // A name another kind of object holds (or one the user may not open) is someone else's marker.
    if (GetLastError() == ERROR_ACCESS_DENIED || GetLastError() == ERROR_INVALID_HANDLE) {
      existed = true;
      return true;
    }
    return false;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    existed = true;
    return true;
  }
  mutex_ = mutex;
  fd_ = 0;
  return true;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  CloseHandle(static_cast<HANDLE>(mutex_));
  mutex_ = nullptr;
  fd_ = -1;
}

}  // namespace platform
