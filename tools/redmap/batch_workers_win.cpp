// The workers of a batch on Windows: threads of the process, each over a pair of pipes, so the
// tasks, the results and their order are those of the worker processes elsewhere.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <thread>

#include "batch_workers.h"

namespace batch {

namespace {

constexpr unsigned kPipeBytes = 1 << 16;

std::mutex gThreadsLock;
std::vector<std::unique_ptr<std::thread>> gThreads;

}  // namespace

bool StartWorker(const WorkerBody& body, const std::vector<WorkerLink>&, WorkerLink& link) {
  int commands[2], results[2];
  if (_pipe(commands, kPipeBytes, _O_BINARY | _O_NOINHERIT) != 0) return false;
  if (_pipe(results, kPipeBytes, _O_BINARY | _O_NOINHERIT) != 0) {
    _close(commands[0]);
    _close(commands[1]);
    return false;
  }
  std::lock_guard<std::mutex> hold(gThreadsLock);
  try {
    const int in = commands[0], out = results[1];
    gThreads.push_back(std::make_unique<std::thread>([body, in, out] {
      body(in, out);
      _close(in);
      _close(out);
    }));
  } catch (...) {
    for (int fd : {commands[0], commands[1], results[0], results[1]}) _close(fd);
    errno = EAGAIN;
    return false;
  }
  link.id = static_cast<intptr_t>(gThreads.size() - 1);
  link.commands = commands[1];
  link.results = results[0];
  return true;
}

bool WaitForResults(const std::vector<int>& fds, std::vector<bool>& ready) {
  ready.assign(fds.size(), false);
  for (;;) {
    bool any = false;
    for (size_t i = 0; i < fds.size(); ++i) {
      DWORD available = 0;
      const HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(fds[i]));
      // A closed pipe reads as its end, as poll() reports it.
      if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available > 0) ready[i] = any = true;
    }
    if (any) return true;
    Sleep(1);
  }
}

void EndWorker(WorkerLink& link) {
  // The worker finds its task pipe at its end (or its results unwanted) and returns.
  _close(link.commands);
  _close(link.results);
  std::unique_ptr<std::thread> thread;
  {
    std::lock_guard<std::mutex> hold(gThreadsLock);
    if (link.id >= 0 && static_cast<size_t>(link.id) < gThreads.size()) thread = std::move(gThreads[link.id]);
  }
  if (thread && thread->joinable()) thread->join();
  link = WorkerLink{};
}

void IgnoreBrokenPipes(bool) {}

// The lock is a named mutex of the session named after the folder's identity (its volume and file
// number), so two names of one folder share it.
intptr_t LockFolder(const std::filesystem::path& folder, std::string& why) {
  HANDLE dir = CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = dir != INVALID_HANDLE_VALUE && GetFileInformationByHandle(dir, &info);
  if (dir != INVALID_HANDLE_VALUE) CloseHandle(dir);
  if (!known) {
    why = "cannot open the folder " + folder.string();
    return -1;
  }
  const std::wstring name = L"redmap-batch-" + std::to_wstring(info.dwVolumeSerialNumber) + L"-" +
                            std::to_wstring(info.nFileIndexHigh) + L"-" + std::to_wstring(info.nFileIndexLow);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex) {
    why = "cannot lock the folder " + folder.string();
    return -1;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    why = "another batch is writing into " + folder.string() + "; wait until it ends or choose another folder";
    return -1;
  }
  return reinterpret_cast<intptr_t>(mutex);
}

void UnlockFolder(intptr_t lock) { CloseHandle(reinterpret_cast<HANDLE>(lock)); }

}  // namespace batch
