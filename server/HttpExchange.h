#pragma once

#include <string>

namespace server {

// One request as the API sees it: no headers beyond the bearer credential.
struct HttpRequest {
  std::string method;
  // The path without the query.
  std::string path;
  // The "Authorization" header as sent; a credential, never logged.
  std::string authorization;
  std::string body;
  // The peer's IP address.
  std::string address;
};

// Every reply is JSON.
struct HttpReply {
  int status = 200;
  std::string body;
};

}  // namespace server
