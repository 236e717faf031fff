#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace server_test {

struct ApiReply {
  long status = 0;
  std::string body;
  nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// A keep-alive libcurl client for one server: the requests the game makes, by path.
class ApiClient {
 public:
  explicit ApiClient(int port);
  ~ApiClient();
  ApiClient(const ApiClient&) = delete;
  ApiClient& operator=(const ApiClient&) = delete;

  // `authorization` is the whole header value ("Bearer …"); empty sends none.
  ApiReply Send(const std::string& method, const std::string& path, const std::string& body = "",
                const std::string& authorization = "");
  ApiReply Get(const std::string& path, const std::string& token = "") {
    return Send("GET", path, "", token.empty() ? "" : "Bearer " + token);
  }
  ApiReply Post(const std::string& path, const nlohmann::json& body) {
    return Send("POST", path, body.dump());
  }
  ApiReply Put(const std::string& path, const nlohmann::json& body, const std::string& token) {
    return Send("PUT", path, body.dump(), "Bearer " + token);
  }

  // Login, PIN from the server's output, auth: the new token. Empty on any failure.
  template <class Server>
  std::string LogIn(Server& server, const std::string& phone, const std::string& masked) {
    if (Post("/api/v1/users/login",
             {{"platform", "mobile"}, {"platform_user_id", phone}, {"pin", ""}})
            .status != 200) {
      return "";
    }
    const ApiReply auth =
        Post("/api/v1/auth",
             {{"platform", "mobile"}, {"platform_user_id", phone}, {"pin", server.PinFor(masked)}});
    return auth.status == 200 ? auth.Json().value("token", "") : "";
  }

 private:
  std::string base_;
  void* curl_;
};

}  // namespace server_test
