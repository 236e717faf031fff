#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "protocol/DataLoadResult.h"
#include "protocol/JsonReader.h"

namespace {

using nlohmann::json;
using protocol::DataLoadResult;
using protocol::JsonReader;

// One value under "n", read as an int the record way and the authored way: what each keeps and
// says. The two ways part where the game relies on it: a record's null or whole float is fine,
// an authored file must give the exact type.
TEST(JsonReader, RecordsAreLenientAndAuthoredFilesExact) {
  struct Case {
    const char* document;
    int record;              // the field after the record read (7 = left alone)
    const char* recordLine;  // part of the record's warning; empty for none
    int authored;
    const char* authoredError;  // empty for none
  };
  const Case cases[] = {
      {R"({"n":3})", 3, "", 3, ""},
      {R"({})", 7, "", 7, ""},
      {R"({"n":null})", 7, "", 7, "file.json: n: must be an integer"},
      {R"({"n":3.0})", 3, "", 7, "file.json: n: must be an integer"},
      {R"({"n":2.5})", 7, "expected a 32-bit integer, found a number that is not one", 7,
       "file.json: n: must be an integer"},
      {R"({"n":4294967296})", 7, "found a number that is not one", 7,
       "file.json: n: integer out of range"},
      {R"({"n":"3"})", 7, R"(Rec: ignoring "n", expected a 32-bit integer, found string)", 7,
       "file.json: n: must be an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    const json document = json::parse(c.document);
    engine::LogCapture log;
    int field = 7;
    JsonReader record(document, "Rec");
    record.Read("n", field);
    EXPECT_EQ(field, c.record);
    EXPECT_EQ(record.problems(), std::string(c.recordLine).empty() ? 0 : 1);
    if (!std::string(c.recordLine).empty()) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.recordLine));
    }

    DataLoadResult result;
    const std::string file = "file.json";
    int authoredField = 7;
    JsonReader authored(document, "", file, result);
    authored.Read("n", authoredField);
    EXPECT_EQ(authoredField, c.authored);
    const std::vector<std::string> errors = std::string(c.authoredError).empty()
                                                ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.authoredError};
    EXPECT_EQ(result.errors, errors);
  }
}

TEST(JsonReader, OnlyAuthoredFilesAskForKeysAndRefuseUnknownOnes) {
  const json document = json::parse(R"({"name":"a","nmae":"b"})");
  engine::LogCapture log;
  JsonReader record(document, "Rec");
  std::string name;
  int count = 0;
  record.Read("name", name);
  record.Read("count", count);
  EXPECT_EQ(name, "a");
  EXPECT_EQ(record.problems(), 0) << "extra and missing keys are a record's normal";

  DataLoadResult result;
  const std::string file = "file.json";
  JsonReader authored(document, "items[2]", file, result);
  authored.Read("name", name, true);
  authored.Read("count", count, true);
  authored.RejectUnknownKeys();
  EXPECT_EQ(result.errors,
            (std::vector<std::string>{"file.json: items[2].count: missing",
                                      R"(file.json: items[2]: unknown key "nmae")"}));
}

}  // namespace
