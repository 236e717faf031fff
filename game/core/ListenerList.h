#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace game {

// The listener list of one channel, walked last to first by index. The walk does not copy the
// list: it reads it afresh at every step. Listeners appended during a walk are not reached by it;
// a listener removed during a walk is not called by it afterwards, and the others are each still
// called once, because removing an entry below a walk's position moves that position down with
// the entries. So the walk never reads past the list, whatever a response unregisters.
template <class L>
class ListenerList {
 public:
  ListenerList() = default;
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  L* operator[](std::size_t index) const { return items_[index]; }

  bool Contains(const L* listener) const {
    return std::find(items_.begin(), items_.end(), listener) != items_.end();
  }

  void Append(L* listener) { items_.push_back(listener); }

  // Removes the first occurrence; false when the listener is not in the list.
  bool RemoveFirst(const L* listener) {
    const auto it = std::find(items_.begin(), items_.end(), listener);
    if (it == items_.end()) {
      return false;
    }
    const auto index = static_cast<std::ptrdiff_t>(it - items_.begin());
    items_.erase(it);
    for (Walk* walk = walks_; walk != nullptr; walk = walk->outer) {
      if (index <= walk->next) {
        --walk->next;
      }
    }
    return true;
  }

  void RemoveAll(const L* listener) {
    while (RemoveFirst(listener)) {
    }
  }

  // Calls call(listener) for each listener, last registered first. Walks nest: a call may walk
  // the same list again, and the outer walk resumes with the listener it would have called next.
  template <class Fn>
  void WalkBackwards(Fn&& call) {
    Walk walk{static_cast<std::ptrdiff_t>(items_.size()) - 1, walks_};
    walks_ = &walk;
    const PopWalk pop{*this, walk};
    while (walk.next >= 0) {
      L* listener = items_[static_cast<std::size_t>(walk.next)];
      --walk.next;
      call(*listener);
    }
  }

 private:
  // One walk in progress; lives on the raising call's stack, so walking allocates nothing.
  struct Walk {
    std::ptrdiff_t next;  // index of the listener to call next; below 0 when done
    Walk* outer;
  };
  struct PopWalk {
    ListenerList& list;
    Walk& walk;
    ~PopWalk() { list.walks_ = walk.outer; }
  };

  std::vector<L*> items_;
  Walk* walks_ = nullptr;
};

}  // namespace game
