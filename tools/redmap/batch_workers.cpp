/*
 * Runs each worker as a forked child joined to the batch by two pipes, and uses flock to keep a
 * folder to one batch. StartWorker fills a WorkerLink, whose results end can be waited on with
 * WaitForResults until EndWorker closes both ends and reaps the child.
 */
#include "batch_workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace batch {

bool StartWorker(const WorkerBody& body, const std::vector<WorkerLink>& others, WorkerLink& link) {
  int commands[2], results[2];
  if (pipe(commands) != 0) return false;
  if (pipe(results) != 0) {
    close(commands[0]);
    close(commands[1]);
    return false;
  }
  // Taken before the fork: a batch that dies before the child's prctl sends no signal, so the
  // child compares its parent with this id.
  const pid_t batch = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // A batch killed takes its workers along, so none writes on after the batch has gone.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != batch) _exit(1);
    // Only its own two ends stay open, so every worker notices when the batch is gone.
    for (const WorkerLink& w : others) {
      close(w.commands);
      close(w.results);
    }
    close(commands[1]);
    close(results[0]);
    // _exit skips the exit handlers and stdio buffers copied from the batch, so its pending output
    // is not written twice.
    _exit(body(commands[0], results[1]));
  }
  // The closes below may overwrite the errno of fork.
  const int err = errno;
  close(commands[0]);
  // While the batch held this write end, a dead worker's results pipe would never read as ended.
  close(results[1]);
  if (pid < 0) {
    close(commands[1]);
    close(results[0]);
    errno = err;
    return false;
  }
  link.id = pid;
  link.commands = commands[1];
  link.results = results[0];
  return true;
}

bool WaitForResults(const std::vector<int>& fds, std::vector<bool>& ready) {
  std::vector<pollfd> polled;
  for (int fd : fds) polled.push_back({fd, POLLIN, 0});
  if (poll(polled.data(), polled.size(), -1) < 0) return false;
  ready.assign(fds.size(), false);
  // POLLHUP counts too, so a closed pipe is marked.
  for (size_t i = 0; i < polled.size(); ++i) ready[i] = polled[i].revents != 0;
  return true;
}

void EndWorker(WorkerLink& link) {
  close(link.commands);
  close(link.results);
  int status = 0;
  while (waitpid(static_cast<pid_t>(link.id), &status, 0) < 0 && errno == EINTR) {
  }
  link = WorkerLink{};
}

void IgnoreBrokenPipes(bool on) {
  // Keeps the former action from the on call for the off call.
  static struct sigaction old {};
  if (on) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
  } else {
    sigaction(SIGPIPE, &old, nullptr);
  }
}

intptr_t LockFolder(const std::filesystem::path& folder, std::string& why) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
    return -1;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = errno == EWOULDBLOCK ? "another batch is writing into " + folder.string() +
                                     "; wait until it ends or choose another folder"
                               : "cannot lock the folder " + folder.string() + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  // Forked workers share this flock, so it lasts until their copies of the descriptor are closed
  // too.
  return fd;
}

void UnlockFolder(intptr_t lock) { close(static_cast<int>(lock)); }

}  // namespace batch
