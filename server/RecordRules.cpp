/*
 * Checks a record field by field and returns at the first broken rule, so one reason is reported
 * however many there are.
 */
#include "server/RecordRules.h"

#include <algorithm>
#include <unordered_set>

namespace server {
namespace {

bool IsSaveId(const std::string& id) {
  return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

}  // namespace

std::string RecordRules::Check(const protocol::UserModel& record) {
  if (record.gold < 0) {
    return "gold must not be negative.";
  }
  if (record.unlocked_stage < 0 || record.unlocked_stage > protocol::UserModel::MAX_STAGE) {
    return "unlocked_stage must be between 0 and " +
           std::to_string(protocol::UserModel::MAX_STAGE) + ".";
  }
  // Comes before the loop below, so that its set never holds more than MAX_SKINS ids.
  if (record.skins.size() > MAX_SKINS) {
    return "A record holds at most " + std::to_string(MAX_SKINS) + " skins.";
  }
  std::unordered_set<int> owned;
  for (const int skin : record.skins) {
    if (!owned.insert(skin).second) {
      return "skins lists skin " + std::to_string(skin) + " more than once.";
    }
  }
  // Also refuses an empty skin list, as no id is in an empty set.
  if (!owned.contains(record.current_skin_id)) {
    return "current_skin_id must be one of the owned skins.";
  }
  if (!record.save_id.empty() && !IsSaveId(record.save_id)) {
    return "save_id must be empty or 16 letters and digits.";
  }
  // The stamp is kept as the text it came as; only its length is limited.
  if (record.updated_at.size() > MAX_UPDATED_AT) {
    return "updated_at is longer than " + std::to_string(MAX_UPDATED_AT) + " characters.";
  }
  return {};
}

}  // namespace server
