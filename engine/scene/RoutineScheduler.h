#pragma once

#include <cstdint>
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
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t count() const;

  // Once per frame.
  void Step();

  double Now() const;

 private:
  struct Entry {
    std::uint64_t id;
    const Component* owner;
    Routine::Handle handle;
    int lastFrame;
    bool finished;
  };
  bool Resume(Entry& entry);
  void Compact();

  const Time& time_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  std::uint64_t running_ = 0;
  int stepping_ = 0;
};

}  // namespace engine
