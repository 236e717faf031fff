#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/scene/RoutineHandle.h"

namespace engine {

class Component;
class Time;

// Runs the timed routines of a scene. Routines resume at most once per frame, in start order.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; the handle is empty if it finished already.
  RoutineHandle Start(const Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  bool IsRunning(const RoutineHandle& handle) const;
  std::size_t count() const;

  // Once per frame.
  void Step();

  double Now() const;

 private:
  struct Entry {
    const Component* owner;
    Routine::Handle handle;
    int lastFrame;
    // Ends when the routine finishes or is stopped; its frame goes at the next Compact.
    Lifetime life;
  };
  bool Resume(Entry& entry);
  void Compact();

  const Time& time_;
  std::vector<Entry> entries_;
  // Routines on the stack now: one may start or stop others while it runs.
  int running_ = 0;
  int stepping_ = 0;
};

}  // namespace engine
