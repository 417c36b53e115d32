// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/tBaseArray.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {
[[noreturn]] void IndexError(int index) {
  char msg[64];
  std::snprintf(msg, sizeof msg, "List index out of bounds (%d)", index);
  throw std::out_of_range(msg);
}
}  // namespace

tBaseArray::tBaseArray(int capacity, int itemSize) : ItemSize_(itemSize) {
  if (itemSize <= 0) throw std::invalid_argument("tBaseArray: item size must be positive");
  if (capacity > 0) Store_.reserve(static_cast<size_t>(capacity) * static_cast<size_t>(itemSize));
}

tBaseArray::~tBaseArray() = default;

int tBaseArray::AppendItem(const void* buf) {
  const auto* p = static_cast<const unsigned char*>(buf);
  const size_t used = Store_.size();
  const size_t item = static_cast<size_t>(ItemSize_);
  if (used + item > Store_.capacity()) {
    const std::less<const unsigned char*> before;
    if (!Store_.empty() && !before(p, Store_.data()) && before(p, Store_.data() + used)) {
      // The source is one of our own records: copy it out before the store moves.
      const std::vector<unsigned char> copy(p, p + item);
      Store_.reserve(std::max(2 * Store_.capacity(), used + item));
      Store_.insert(Store_.end(), copy.begin(), copy.end());
      return Count_++;
    }
    Store_.reserve(std::max(2 * Store_.capacity(), used + item));
  }
  Store_.resize(used + item);
  std::memcpy(Store_.data() + used, p, item);
  return Count_++;
}

void tBaseArray::AppendItems(const void* buf, int count) {
  if (count <= 0) return;
  const auto* p = static_cast<const unsigned char*>(buf);
  const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(ItemSize_);
  const std::less<const unsigned char*> before;
  if (!Store_.empty() && !before(p, Store_.data()) && before(p, Store_.data() + Store_.size())) {
    // The source lies in our own store: copy it out before the store moves.
    const std::vector<unsigned char> copy(p, p + bytes);
    Store_.insert(Store_.end(), copy.begin(), copy.end());
    Count_ += count;
    return;
  }
  Store_.insert(Store_.end(), p, p + bytes);
  Count_ += count;
}

void tBaseArray::Reserve(int count) {
  if (count > Capacity()) Store_.reserve(static_cast<size_t>(count) * static_cast<size_t>(ItemSize_));
}

void tBaseArray::GetItem(int index, void* buf) const { std::memcpy(buf, Item(index), ItemSize_); }

const unsigned char* tBaseArray::Item(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return Store_.data() + static_cast<size_t>(index) * static_cast<size_t>(ItemSize_);
}

unsigned char* tBaseArray::AppendUninitialised(int count) {
  const size_t used = Store_.size();
  if (count <= 0) return Store_.data() + used;
  Store_.resize(used + static_cast<size_t>(count) * static_cast<size_t>(ItemSize_));
  Count_ += count;
  return Store_.data() + used;
}

void tBaseArray::Truncate(int count) {
  if (count < 0) count = 0;
  if (count >= Count_) return;
  Store_.resize(static_cast<size_t>(count) * static_cast<size_t>(ItemSize_));
  Count_ = count;
}

void tBaseArray::Clear() {
  decltype(Store_)().swap(Store_);
  Count_ = 0;
}

int tBaseArray::Capacity() const {
  return static_cast<int>(Store_.capacity() / static_cast<size_t>(ItemSize_));
}
