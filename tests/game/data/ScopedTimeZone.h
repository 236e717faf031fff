#pragma once

#include <optional>
#include <utility>

#include <time.h>

#include "tests/engine/storage/ScopedEnv.h"

namespace testing_support {

// A time zone for one test (a TZ value such as "CST-8"), put back and re-read by the C library
// afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) : env_(std::in_place, "TZ", tz) { ::tzset(); }
  ~ScopedTimeZone() {
    env_.reset();
    ::tzset();
  }

 private:
  std::optional<ScopedEnv> env_;
};

}  // namespace testing_support
