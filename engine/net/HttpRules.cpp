/*
 * Decides whether a host names the machine itself and runs a completion so that its exceptions end
 * in the log; the two functions are independent and keep no state.
 */
#include "engine/net/HttpRules.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <arpa/inet.h>

#include "engine/core/Log.h"

namespace engine {

bool IsLoopbackHost(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (host == "localhost") {
    return true;
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

void RunHttpCompletion(const HttpClient::Completion& completion, const HttpResponse& response,
                       const std::string& label) {
  if (!completion) {
    return;
  }
  try {
    completion(response);
  } catch (const std::exception& e) {
    Log::Error("HTTP " + label + ": the completion failed: " + e.what());
  } catch (...) {
    Log::Error("HTTP " + label + ": the completion failed");
  }
}

}  // namespace engine
