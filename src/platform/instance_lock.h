// The single-instance marker as a lock file: a file named after the marker in $XDG_RUNTIME_DIR (the
// program's state folder, made 0700, when that is unset: never a folder that other users share),
// held with an exclusive flock for as long as the program runs. The lock goes with the process, so
// a crashed copy never blocks the next start. On Windows the marker is a named mutex
// (instance_lock_win.cpp), which goes with the process too.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock() { Release(); }

  // Takes the marker. False: the lock file could not be made. `existed`: another holder has it.
  bool Acquire(const std::string& name, bool& existed);
  void Release();
  bool Held() const { return fd_ >= 0; }

  // The lock file for a marker name (code page 1251; bytes outside [A-Za-z0-9._-] are written as _xx,
  // so no name can leave the directory).
  static std::string PathFor(const std::string& name);
  // The folder the lock files are in (empty when no folder of the user's own is known).
  static std::string FolderFor();

 private:
  int fd_ = -1;  // the lock file; on Windows 0 while the mutex is held
#ifdef _WIN32
  void* mutex_ = nullptr;
#endif
};

}  // namespace platform
