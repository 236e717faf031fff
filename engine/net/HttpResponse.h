#pragma once

#include <string>

namespace engine {

// How a request ended: with a reply of status below 400, with an error status (400 or above), or
// without a usable reply (no connection, a time-out, a refused address, a reply too large).
enum class HttpOutcome { Success, StatusError, TransportError };

// What the HTTP client reports for one request, on the main thread.
struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::TransportError;
  // The HTTP status; 0 when no reply came.
  long status = 0;
  // The reply body as it came (empty when nothing came back).
  std::string body;
  // For a transport error: what went wrong, for the log.
  std::string error;

  bool succeeded() const { return outcome == HttpOutcome::Success; }
};

}  // namespace engine
