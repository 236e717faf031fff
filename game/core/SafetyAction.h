#pragma once

#include <utility>

namespace game {

// Calls an optional callback only when it is present. A callback is anything that tests as
// present through bool (a GameDelegate or GameResponse, a std::function, a function pointer);
// a multicast one calls its targets in the order they were attached.
class SafetyAction {
 public:
  template <class F>
  static void SafeInvoke(F&& callback) {
    if (callback) {
      callback();
    }
  }

  template <class F, class A1>
  static void SafeInvoke(F&& callback, A1&& arg1) {
    if (callback) {
      callback(std::forward<A1>(arg1));
    }
  }

  template <class F, class A1, class A2>
  static void SafeInvoke(F&& callback, A1&& arg1, A2&& arg2) {
    if (callback) {
      callback(std::forward<A1>(arg1), std::forward<A2>(arg2));
    }
  }
};

}  // namespace game
