#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

// A timed routine: a C++20 coroutine stepped once per frame by the scene, after the per-frame
// hooks. Write it as a member function of a component and start it with StartRoutine:
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.4f}; } }
// Member routines may use the component freely: they are stopped before it goes inactive or
// away. Do not capture locals of the caller by reference.
class Routine {
 public:
  struct promise_type {
    enum class Wait { None, NextFrame, Seconds, Until };

    RoutineScheduler* scheduler = nullptr;
    Wait wait = Wait::None;
    double wakeTime = 0.0;
    std::function<bool()> until;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

// co_await NextFrame{}: resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::promise_type::Wait::NextFrame;
  }
  void await_resume() const noexcept {}
};

// co_await WaitForSeconds{s}: resume on the first later frame at which s seconds of game time
// have passed.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitUntil{predicate}: resume on the first later frame at which predicate() is true.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::promise_type::Wait::Until;
    h.promise().until = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
