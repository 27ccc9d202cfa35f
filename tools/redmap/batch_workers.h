// The workers of a batch and the pipes to them: processes of their own on POSIX systems, threads
// on Windows. A worker runs its body over two descriptors (tasks in, results out) and ends when
// the task pipe closes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace batch {

struct WorkerLink {
  intptr_t id = -1;   // the process, or the thread's slot
  int commands = -1;  // the batch's end: tasks
  int results = -1;   // the batch's end: results
};

// The body of a worker: reads tasks from `commands`, writes results to `results`; returns its exit code.
using WorkerBody = std::function<int(int commands, int results)>;

// Starts a worker; `others` are those started before (their ends stay out of the new one). False
// with errno set when it cannot be started.
bool StartWorker(const WorkerBody& body, const std::vector<WorkerLink>& others, WorkerLink& link);
// Waits until at least one of `fds` has something to read or has closed, and marks those in
// `ready`. False with errno set when the waiting itself failed (EINTR: try again).
bool WaitForResults(const std::vector<int>& fds, std::vector<bool>& ready);
// Closes the batch's ends (which tells the worker to end) and waits for it.
void EndWorker(WorkerLink& link);
// While a batch runs, a worker gone is noticed as the end of its pipe, not as a signal.
void IgnoreBrokenPipes(bool on);

// One batch at a time in a folder: the first holds a lock on the folder while it runs. Returns the
// lock (given back by UnlockFolder, or by the end of the process), or -1 with the reason in `why`.
intptr_t LockFolder(const std::filesystem::path& folder, std::string& why);
void UnlockFolder(intptr_t lock);

}  // namespace batch
