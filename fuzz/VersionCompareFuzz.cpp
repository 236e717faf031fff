// Any two texts as the required and the application version: no crash, a version is up to date
// against itself, and of two versions one is always at least the other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/gameplay/GameStateSO.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The two versions are separated by the first line feed.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t split = text.find('\n');
  const std::string_view a = text.substr(0, split);
  const std::string_view b = split == std::string_view::npos ? "" : text.substr(split + 1);
  using game::GameStateSO;
  if (!GameStateSO::IsUpToDate(a, a) || !GameStateSO::IsUpToDate(b, b)) {
    std::abort();
  }
  if (!GameStateSO::IsUpToDate(a, b) && !GameStateSO::IsUpToDate(b, a)) {
    std::abort();
  }
  return 0;
}
