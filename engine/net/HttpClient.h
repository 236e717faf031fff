#pragma once

#include <cstddef>
#include <functional>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

// The platform's HTTP client as the game sees it: send a request, hear once how it ended. Each
// request is one attempt (no retry); its completion runs later on the main thread, never inside
// Send, and completions run in the order the replies arrive. Tests put a double in its place.
class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  virtual ~HttpClient() = default;
  virtual void Send(HttpRequest request, Completion completion) = 0;
  // Requests sent whose completion has not run yet.
  virtual std::size_t inFlight() const = 0;
  // Whether each request and reply is logged (method, address, status and size; never a
  // header or a body, which carry the token, the phone number and the PIN).
  virtual void SetDebugLog(bool enabled) = 0;
};

}  // namespace engine
