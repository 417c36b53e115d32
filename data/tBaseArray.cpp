#include "tBaseArray.h"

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
  const int index = Count();
  const auto* p = static_cast<const unsigned char*>(buf);
  const std::less<const unsigned char*> before;
  const bool inside = !Store_.empty() && !before(p, Store_.data()) && before(p, Store_.data() + Store_.size());
  if (inside) {
    // The source is one of our own records: copy it out before the store may move.
    std::vector<unsigned char> copy(p, p + ItemSize_);
    Store_.insert(Store_.end(), copy.begin(), copy.end());
  } else {
    Store_.insert(Store_.end(), p, p + ItemSize_);
  }
  return index;
}

void tBaseArray::GetItem(int index, void* buf) const { std::memcpy(buf, Item(index), ItemSize_); }

const unsigned char* tBaseArray::Item(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return Store_.data() + static_cast<size_t>(index) * static_cast<size_t>(ItemSize_);
}

void tBaseArray::Clear() { std::vector<unsigned char>().swap(Store_); }

int tBaseArray::Count() const { return static_cast<int>(Store_.size() / static_cast<size_t>(ItemSize_)); }

int tBaseArray::Capacity() const {
  return static_cast<int>(Store_.capacity() / static_cast<size_t>(ItemSize_));
}
