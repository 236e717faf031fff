// Any text as each record the game reads from the disk or the server: no crash, no exception,
// and a record that reads writes out as JSON that reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/JsonRecord.h"
#include "protocol/NetworkError.h"
#include "protocol/ProtocolLog.h"
#include "protocol/TokenModel.h"
#include "protocol/UserModel.h"
#include "protocol/VersionResponse.h"

namespace {

template <class R>
void RoundTrip(std::string_view text) {
  const std::optional<R> record = protocol::JsonRecord::Read<R>(text);
  if (!record) {
    return;
  }
  const std::string written = protocol::JsonRecord::Write(*record);
  const std::optional<R> again = protocol::JsonRecord::Read<R>(written);
  // Text fields with invalid UTF-8 are replaced when written, so only the second trip must be
  // exact.
  if (!again || protocol::JsonRecord::Write(*again) != written) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader's complaints about every bad input are expected here.
  protocol::ProtocolLog::SetSink([](protocol::ProtocolLog::Level, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RoundTrip<protocol::UserModel>(text);
  RoundTrip<protocol::TokenModel>(text);
  RoundTrip<protocol::NetworkError>(text);
  RoundTrip<protocol::VersionResponse>(text);
  return 0;
}
