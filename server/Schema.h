#pragma once

#include "server/Database.h"

namespace server {

// Makes the server's tables on first start; safe to run again and from several processes.
class Schema {
 public:
  static void Create(Database& database);
};

}  // namespace server
