#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// An ordered list of callbacks that a widget runs when something happens to it (a click, a new
// value). Invoke calls them in the order they were added. A callback added while the list runs
// first runs on the next Invoke; one removed while it runs is not called. A callback that throws
// is logged and the rest still run: no error leaves the widget.
//
//   button.onClick.Add([&] { menu.OnStartButtonClick(); });
template <class... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;
  using Handle = int;

  // Returns a handle for Remove.
  Handle Add(Callback callback) {
    const Handle handle = nextHandle_++;
    entries_.push_back(Entry{std::move(callback), handle, false});
    return handle;
  }
  void Remove(Handle handle) {
    for (Entry& e : entries_) {
      if (e.handle == handle) {
        e.removed = true;
      }
    }
    Compact();
  }
  void Clear() {
    for (Entry& e : entries_) {
      e.removed = true;
    }
    Compact();
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) {
      n += e.removed ? 0 : 1;
    }
    return n;
  }

  void Invoke(Args... args) {
    const std::size_t count = entries_.size();
    ++invoking_;
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
      if (entries_[i].removed || !entries_[i].callback) {
        continue;
      }
      // A copy: the callback may add to this list, which can move the entries.
      Callback callback = entries_[i].callback;
      try {
        callback(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string("UI callback failed: ") + e.what());
      } catch (...) {
        Log::Error("UI callback failed");
      }
    }
    --invoking_;
    Compact();
  }

 private:
  struct Entry {
    Callback callback;
    Handle handle;
    bool removed;
  };
  void Compact() {
    if (invoking_ == 0) {
      std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
  }

  std::vector<Entry> entries_;
  Handle nextHandle_ = 1;
  int invoking_ = 0;
};

}  // namespace engine
