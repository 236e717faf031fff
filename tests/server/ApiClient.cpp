/*
 * Sends HTTP requests to a server on the loopback address through one libcurl handle that lives as
 * long as the client. Each request sets all its options afresh, collects the body and returns it
 * with the status, which stays 0 when the transfer fails.
 */
#include "tests/server/ApiClient.h"

#include <curl/curl.h>

namespace server_test {
namespace {

// May be called several times for one body, so it appends; returning any other count makes libcurl
// abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

}  // namespace

ApiClient::ApiClient(int port)
    : base_("http://127.0.0.1:" + std::to_string(port)), curl_(curl_easy_init()) {}

ApiClient::~ApiClient() {
  curl_easy_cleanup(static_cast<CURL*>(curl_));
}

ApiReply ApiClient::Send(const std::string& method, const std::string& path,
                         const std::string& body, const std::string& authorization) {
  CURL* curl = static_cast<CURL*>(curl_);
  // Clears the last request's options but keeps open connections for reuse.
  curl_easy_reset(curl);
  ApiReply reply;
  const std::string url = base_ + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  if (!authorization.empty()) {
    headers = curl_slist_append(headers, ("Authorization: " + authorization).c_str());
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (method != "GET") {
    // libcurl keeps only the pointer, so body must live until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  }
  curl_slist_free_all(headers);
  return reply;
}

}  // namespace server_test
