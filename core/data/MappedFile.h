// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only mapping of the start of a regular file, and a guard for copies out
// of it. The kernel answers a read of a mapped page that a cut-short file no longer
// has with SIGBUS; a copy run through RunGuarded() ends instead, returning false.

#include <cstddef>

class MappedFile {
 public:
  // Maps the first `bytes` bytes of the open file `fd`; isMapped() is false when
  // the system refuses.
  MappedFile(int fd, size_t bytes);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool isMapped() const { return data_ != nullptr; }
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

// Runs copy(context); false when a bus error ended it. The copy must own nothing
// with a destructor: a bus error leaves it where it is.
bool RunGuarded(void (*copy)(void*), void* context);

template <typename Copy>
bool RunGuarded(Copy& copy) {
  return RunGuarded([](void* c) { (*static_cast<Copy*>(c))(); }, &copy);
}
