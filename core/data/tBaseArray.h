// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An ordered, growable list of fixed-size records, each an owned copy of
// ItemSize bytes. Records sit in one contiguous store in insertion order.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class tBaseArray {
 public:
  tBaseArray(int capacity, int itemSize);
  virtual ~tBaseArray();
  tBaseArray(const tBaseArray&) = delete;
  tBaseArray& operator=(const tBaseArray&) = delete;

  int AppendItem(const void* buf);        // copies ItemSize bytes; returns the new index
  void AppendItems(const void* buf, int count);  // count records packed one after another
  void GetItem(int index, void* buf) const;  // throws std::out_of_range outside 0..Count-1
  virtual void Clear();                   // releases every record and the reservation
  int Count() const { return Count_; }
  int Capacity() const;
  void Reserve(int count);  // room for `count` records in all, e.g. before a load
  int ItemSize() const { return ItemSize_; }
  const unsigned char* Item(int index) const;  // direct read access, index checked

  // Room for `count` more records at the end, left as it is (not zeroed), for a reader
  // to fill in place; the records count at once. Truncate gives back what it did not fill.
  unsigned char* AppendUninitialised(int count);
  void Truncate(int count);  // keeps the first `count` records (no more than there are)

 private:
  // Growing the store leaves new bytes uninitialised: every byte is written before it counts.
  struct DefaultInit : std::allocator<unsigned char> {
    template <typename U>
    struct rebind {
      using other = DefaultInit;
    };
    template <typename U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };

  int ItemSize_;
  int Count_ = 0;
  std::vector<unsigned char, DefaultInit> Store_;
};
