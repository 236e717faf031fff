// Any text as each record the game reads from the disk or the server: no crash, no exception,
// and a record that reads writes out as JSON that reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/data/JsonRecord.h"
#include "game/data/NetworkError.h"
#include "game/data/TokenModel.h"
#include "game/data/UserModel.h"
#include "game/data/VersionResponse.h"

namespace {

template <class R>
void RoundTrip(std::string_view text) {
  const std::optional<R> record = game::JsonRecord::Read<R>(text);
  if (!record) {
    return;
  }
  const std::string written = game::JsonRecord::Write(*record);
  const std::optional<R> again = game::JsonRecord::Read<R>(written);
  // Text fields with invalid UTF-8 are replaced when written, so only the second trip must be
  // exact.
  if (!again || game::JsonRecord::Write(*again) != written) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip<game::UserModel>(text);
  RoundTrip<game::TokenModel>(text);
  RoundTrip<game::NetworkError>(text);
  RoundTrip<game::VersionResponse>(text);
  return 0;
}
