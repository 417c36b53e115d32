// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/MappedFile.h"

#include <csetjmp>
#include <csignal>
#include <mutex>
#include <sys/mman.h>

MappedFile::MappedFile(int fd, size_t bytes) {
  if (bytes == 0) return;
  void* at = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
  if (at == MAP_FAILED) return;
  data_ = static_cast<const unsigned char*>(at);
  size_ = bytes;
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
}

namespace {

// The guarded copy running on this thread, if any. The handler reads it only
// while a copy has set it, so the thread's block of it exists by then.
thread_local sigjmp_buf* tGuard = nullptr;
struct sigaction gBefore;  // the handler there was, for bus errors not ours

void OnBusError(int signal, siginfo_t* info, void* context) {
  if (sigjmp_buf* guard = tGuard) {
    tGuard = nullptr;
    siglongjmp(*guard, 1);
  }
  if (gBefore.sa_flags & SA_SIGINFO) {
    gBefore.sa_sigaction(signal, info, context);
    return;
  }
  if (gBefore.sa_handler != SIG_DFL && gBefore.sa_handler != SIG_IGN) {
    gBefore.sa_handler(signal);
    return;
  }
  // The default action: the faulting access runs again and ends the process.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(SIGBUS, &fallback, nullptr);
}

void InstallHandler() {
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  // Not deferred: the copy leaves the handler by siglongjmp, which then need not
  // restore a signal mask (a system call per copy).
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &gBefore);
}

}  // namespace

bool RunGuarded(void (*copy)(void*), void* context) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandler);
  sigjmp_buf guard;
  if (sigsetjmp(guard, 0) != 0) return false;  // tGuard was cleared by the handler
  tGuard = &guard;
  copy(context);
  tGuard = nullptr;
  return true;
}
