#include "server/Api.h"

#include "protocol/JsonReader.h"
#include "protocol/JsonRecord.h"
#include "protocol/LoginParams.h"
#include "protocol/LoginResponse.h"
#include "protocol/NetworkError.h"
#include "protocol/SendPhonePinParams.h"
#include "protocol/VersionResponse.h"
#include "server/ApiError.h"
#include "server/RecordRules.h"
#include "server/ServerLog.h"

namespace server {
namespace {

constexpr std::string_view PREFIX = "/api/v1/";
constexpr std::string_view VERSION_PATH = "/api/v1/app/version/";

// The body as record R; malformed JSON is a 400, a field of the wrong type a 422.
template <class R>
R ReadBody(const std::string& body) {
  const std::optional<nlohmann::json> value = protocol::JsonRecord::Parse(body, R::RECORD_NAME);
  if (!value || !value->is_object()) {
    throw ApiError(400, "The request body must be a JSON object.");
  }
  R record;
  protocol::JsonReader reader(*value, std::string(R::RECORD_NAME));
  record.Read(reader);
  if (reader.problems() > 0) {
    throw ApiError(422, "Some fields of the request have the wrong type.");
  }
  return record;
}

template <class R>
HttpReply Ok(const R& record) {
  return {200, protocol::JsonRecord::Write(record)};
}

void RequireMobile(const std::string& platform) {
  if (platform != "mobile") {
    throw ApiError(422, "Only the \"mobile\" login is supported.");
  }
}

}  // namespace

HttpReply Api::Handle(const HttpRequest& request) {
  try {
    return Route(request);
  } catch (const ApiError& e) {
    return {e.status(), protocol::JsonRecord::Write(protocol::NetworkError{e.status(), e.what()})};
  } catch (const std::exception& e) {
    log_.Error(std::string("request failed: ") + e.what());
    return {500, protocol::JsonRecord::Write(protocol::NetworkError{
                     500, "The server could not complete the request. Please try again later."})};
  }
}

HttpReply Api::Route(const HttpRequest& request) {
  const std::string& path = request.path;
  const std::string& method = request.method;
  auto expect = [&](const char* wanted) {
    if (method != wanted) {
      throw ApiError(405, "This request takes the method " + std::string(wanted) + ".");
    }
  };
  if (path.starts_with(VERSION_PATH) && path.size() > VERSION_PATH.size() &&
      path.find('/', VERSION_PATH.size()) == std::string::npos) {
    expect("GET");
    return Ok(protocol::VersionResponse{minVersion_});
  }
  if (path == "/api/v1/users/login") {
    expect("POST");
    const auto params = ReadBody<protocol::LoginParams>(request.body);
    RequireMobile(params.platform);
    accounts_.RequestPin(params.platform_user_id, request.address);
    return Ok(protocol::LoginResponse{200, ""});
  }
  if (path == "/api/v1/users/phone_pin") {
    expect("POST");
    const auto params = ReadBody<protocol::SendPhonePinParams>(request.body);
    accounts_.RequestPin(params.phone, request.address);
    return Ok(protocol::LoginResponse{200, ""});
  }
  if (path == "/api/v1/auth") {
    expect("POST");
    const auto params = ReadBody<protocol::LoginParams>(request.body);
    RequireMobile(params.platform);
    return Ok(accounts_.Auth(params.platform_user_id, params.pin));
  }
  if (path == "/api/v1/refresh_token") {
    expect("GET");
    return Ok(accounts_.Refresh(request.authorization));
  }
  if (path == "/api/v1/me") {
    if (method == "GET") {
      return Ok(records_.Get(request.authorization));
    }
    expect("PUT");
    const auto record = ReadBody<protocol::UserModel>(request.body);
    if (const std::string problem = RecordRules::Check(record); !problem.empty()) {
      throw ApiError(422, problem);
    }
    return Ok(records_.Put(request.authorization, record));
  }
  throw ApiError(404, path.starts_with(PREFIX) ? "There is no such request." : "Not found.");
}

}  // namespace server
