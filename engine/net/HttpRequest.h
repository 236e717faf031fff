#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One request for the HTTP client: a method ("GET", "PUT", "POST"...), an absolute http or https
// address, extra headers, and an optional JSON body (sent as UTF-8 "application/json").
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> jsonBody;
};

}  // namespace engine
