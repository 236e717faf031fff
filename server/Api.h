#pragma once

#include <string>

#include "server/Accounts.h"
#include "server/HttpExchange.h"
#include "server/Records.h"

namespace server {

class ServerLog;

// The seven requests under /api/v1/ and their replies: the game's records on success, a
// NetworkError body on failure. Never throws.
class Api {
 public:
  Api(Accounts& accounts, Records& records, std::string minVersion, ServerLog& log)
      : accounts_(accounts), records_(records), minVersion_(std::move(minVersion)), log_(log) {}

  HttpReply Handle(const HttpRequest& request);

 private:
  HttpReply Route(const HttpRequest& request);

  Accounts& accounts_;
  Records& records_;
  std::string minVersion_;
  ServerLog& log_;
};

}  // namespace server
