/*
 * Sends HTTP requests over one libcurl multi handle and reports from Step how they ended, on the
 * thread that calls Step. Send checks the address first: a refusal is queued in Impl::refused, an
 * accepted request becomes a Transfer in Impl::running. Step takes the queued refusals, drives
 * libcurl, moves finished transfers out of running and only then calls completions, so a
 * completion may call Send again. Impl owns the multi handle and the transfers, and a transfer has
 * to leave the multi handle before its easy handle is cleaned up.
 */
#include "engine/net/CurlHttpClient.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <curl/curl.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The parts of an address the client checks and logs: never its user part or query.
struct Address {
  std::string scheme;
  std::string host;
  std::string port;
  std::string path;
  bool ok = false;
};

// Copies the part into a string, because libcurl allocates the value and wants it back through
// curl_free. A part the address does not have, such as a port it does not name, comes back empty.
std::string UrlPart(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK || value == nullptr) {
    return {};
  }
  std::string text(value);
  curl_free(value);
  return text;
}

// Lets libcurl's own parser split the text, so the checks in Send see the address as the sending
// library reads it. No flags are passed, so text without a scheme fails to parse and ok stays
// false.
Address ReadAddress(const std::string& text) {
  Address address;
  CURLU* url = curl_url();
  if (url == nullptr) {
    return address;
  }
  if (curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
    address.scheme = UrlPart(url, CURLUPART_SCHEME);
    // Send compares the scheme with lower-case literals, so HTTPS has to become https here.
    std::transform(address.scheme.begin(), address.scheme.end(), address.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    address.host = UrlPart(url, CURLUPART_HOST);
    address.port = UrlPart(url, CURLUPART_PORT);
    address.path = UrlPart(url, CURLUPART_PATH);
    address.ok = !address.host.empty();
  }
  curl_url_cleanup(url);
  return address;
}

// 127.0.0.0/8, ::1 and the name localhost: the machine itself, where plain http is harmless.
bool IsLoopback(std::string host) {
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (host == "localhost") {
    return true;
  }
  // An IPv6 host arrives in brackets, which inet_pton does not accept: [::1] becomes ::1.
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

std::string Describe(const std::string& method, const Address& address) {
  std::string text = method + " " + address.scheme + "://" + address.host;
  if (!address.port.empty()) {
    text += ":" + address.port;
  }
  return text + address.path;
}

// One request handed to libcurl, with what must live as long as it does. libcurl keeps plain
// pointers to sent, headers, error and the Transfer itself, so the object stays on the heap at one
// address and is passed around by unique_ptr.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string sent;
  std::string reply;
  std::size_t maxReplyBytes = 0;
  bool tooLarge = false;
  std::string label;
  HttpClient::Completion completion;
  char error[CURL_ERROR_SIZE] = {};

  // The easy handle goes first, since it still refers to the header list. Freeing a null list does
  // nothing, so a half-built transfer can be destroyed too.
  ~Transfer() {
    if (easy != nullptr) {
      curl_easy_cleanup(easy);
    }
    curl_slist_free_all(headers);
  }
};

// libcurl's write callback, called once per piece of the body. Returning a count other than the
// one offered makes libcurl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Checked before appending, so reply never grows past the limit. With the default of 1048576
  // bytes, 1048000 held plus 1000 new gives 1049000 and ends the transfer, while a reply of
  // exactly 1048576 passes.
  if (transfer->reply.size() + bytes > transfer->maxReplyBytes) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  transfer->reply.append(data, bytes);
  return bytes;
}

// Catches whatever the completion throws; otherwise the exception would leave Step's loop and the
// completions after it would be lost.
void RunCompletion(const HttpClient::Completion& completion, const HttpResponse& response,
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

}  // namespace

struct CurlHttpClient::Impl {
  CURLM* multi = nullptr;
  Settings settings;
  bool debugLog = false;
  std::vector<std::unique_ptr<Transfer>> running;
  // Requests refused before they went out, failed in the next step.
  struct Refused {
    Completion completion;
    HttpResponse response;
    std::string label;
  };
  std::vector<Refused> refused;

  // Logs the reason at once but only queues the failure, so the completion does not run inside
  // Send.
  void Refuse(Completion completion, std::string label, std::string why) {
    Log::Warning("HTTP " + label + ": " + why);
    HttpResponse response;
    response.outcome = HttpOutcome::TransportError;
    response.error = std::move(why);
    refused.push_back({std::move(completion), std::move(response), std::move(label)});
  }
};

CurlHttpClient::CurlHttpClient(Engine& engine) : CurlHttpClient(engine, Settings()) {}

CurlHttpClient::CurlHttpClient(Engine& engine, Settings settings)
    : engine_(engine), impl_(std::make_unique<Impl>()) {
  // libcurl's global setup belongs to the process, not to a client, so further clients skip it.
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
  impl_->settings = settings;
  if (impl_->multi == nullptr) {
    Log::Error("HTTP: libcurl could not start; every request will fail");
  }
  engine_.AddSystem(*this);
  engine_.Provide<HttpClient>(this);
}

CurlHttpClient::~CurlHttpClient() {
  // Withdraws the registration only if it is still this client's; another one provided since then
  // stays in place.
  if (engine_.Find<HttpClient>() == this) {
    engine_.Provide<HttpClient>(nullptr);
  }
  engine_.RemoveSystem(*this);
  // Handles leave the multi handle, then clearing running cleans them up, then the multi handle
  // goes. Completions still waiting are dropped without being called. When multi is null, running
  // is empty, so the loop never passes a null handle.
  for (const auto& transfer : impl_->running) {
    curl_multi_remove_handle(impl_->multi, transfer->easy);
  }
  impl_->running.clear();
  if (impl_->multi != nullptr) {
    curl_multi_cleanup(impl_->multi);
  }
}

void CurlHttpClient::SetDebugLog(bool enabled) {
  impl_->debugLog = enabled;
}

bool CurlHttpClient::debugLog() const {
  return impl_->debugLog;
}

void CurlHttpClient::SetSettings(const Settings& settings) {
  impl_->settings = settings;
}

const CurlHttpClient::Settings& CurlHttpClient::settings() const {
  return impl_->settings;
}

std::size_t CurlHttpClient::inFlight() const {
  return impl_->running.size() + impl_->refused.size();
}

void CurlHttpClient::Send(HttpRequest request, Completion completion) {
  const Address address = ReadAddress(request.url);
  const std::string label =
      address.ok ? Describe(request.method, address) : request.method + " (unreadable address)";
  if (!address.ok) {
    impl_->Refuse(std::move(completion), label, "not an address");
    return;
  }
  if (address.scheme != "http" && address.scheme != "https") {
    impl_->Refuse(std::move(completion), label, "only http and https addresses are used");
    return;
  }
  if (address.scheme == "http" && !IsLoopback(address.host)) {
    impl_->Refuse(std::move(completion), label,
                  "plain http is only used on this machine; the server needs https");
    return;
  }
  if (impl_->multi == nullptr) {
    impl_->Refuse(std::move(completion), label, "libcurl is not available");
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) {
    impl_->Refuse(std::move(completion), label, "libcurl could not make a request");
    return;
  }
  transfer->label = label;
  transfer->completion = std::move(completion);
  // The limit is copied per request, so a later SetSettings does not change transfers already out.
  transfer->maxReplyBytes = impl_->settings.maxReplyBytes;
  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // A redirect therefore comes back as an ordinary reply, and the request does not travel on to an
  // address that Send has not checked.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, impl_->settings.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, impl_->settings.totalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // CUSTOMREQUEST changes only the word sent. Without NOBODY libcurl would go on to wait for a
  // body that a HEAD reply does not carry.
  if (request.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  }
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  transfer->headers = curl_slist_append(transfer->headers, "Accept: application/json");
  for (const auto& [name, value] : request.headers) {
    transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
  }
  if (request.jsonBody) {
    // The body moves into the transfer before its pointer is handed over, because POSTFIELDS does
    // not copy. POSTFIELDS also selects a POST, but the method set through CUSTOMREQUEST is still
    // the one sent. The explicit size lets the body contain zero bytes.
    transfer->sent = std::move(*request.jsonBody);
    transfer->headers =
        curl_slist_append(transfer->headers, "Content-Type: application/json; charset=utf-8");
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->sent.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->sent.size()));
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  // On failure the completion is taken back out of the transfer, which is then destroyed on return
  // without having entered running.
  if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    impl_->Refuse(std::move(transfer->completion), label, "libcurl refused the request");
    return;
  }
  if (impl_->debugLog) {
    Log::Info("HTTP " + label +
              (transfer->sent.empty() ? std::string()
                                      : " (" + std::to_string(transfer->sent.size()) + " bytes)"));
  }
  impl_->running.push_back(std::move(transfer));
}

void CurlHttpClient::EndFrame(Engine& /*engine*/) {
  Step(impl_->settings.pollMs);
}

void CurlHttpClient::Step(int waitMs) {
  // Takes the refusals out before any completion runs. One that is added by a completion lands in
  // the fresh list and waits for the next step.
  std::vector<Impl::Refused> refused = std::move(impl_->refused);
  impl_->refused.clear();
  std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>> finished;
  if (!impl_->running.empty()) {
    int active = 0;
    curl_multi_perform(impl_->multi, &active);
    // The first perform may already have finished everything, so the wait happens only while
    // something is active. The second perform handles what arrived during the wait, so it can
    // complete in this same step.
    if (active > 0 && waitMs > 0) {
      curl_multi_poll(impl_->multi, nullptr, 0, waitMs, nullptr);
      curl_multi_perform(impl_->multi, &active);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
      if (message->msg != CURLMSG_DONE) {
        continue;
      }
      // Both values are copied out now, because the message is no longer valid once its handle is
      // removed from the multi handle.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      auto it = std::find_if(impl_->running.begin(), impl_->running.end(),
                             [easy](const auto& t) { return t->easy == easy; });
      curl_multi_remove_handle(impl_->multi, easy);
      if (it == impl_->running.end()) {
        continue;
      }
      std::unique_ptr<Transfer> transfer = std::move(*it);
      impl_->running.erase(it);
      HttpResponse response;
      if (result == CURLE_OK) {
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        // Only statuses from 400 up are errors: 404 gives StatusError, while 302 counts as Success
        // because redirects are not followed.
        response.outcome = response.status >= 400 ? HttpOutcome::StatusError : HttpOutcome::Success;
        response.body = std::move(transfer->reply);
      } else {
        response.outcome = HttpOutcome::TransportError;
        // The size limit is tested first, since libcurl would describe that case only as a failed
        // write. The error buffer is next, being more specific than the general text for the code.
        response.error = transfer->tooLarge           ? "the reply is too large"
                         : transfer->error[0] != '\0' ? std::string(transfer->error)
                                                      : std::string(curl_easy_strerror(result));
      }
      finished.emplace_back(std::move(transfer), std::move(response));
    }
  }
  for (Impl::Refused& r : refused) {
    RunCompletion(r.completion, r.response, r.label);
  }
  for (auto& [transfer, response] : finished) {
    if (response.outcome == HttpOutcome::TransportError) {
      Log::Warning("HTTP " + transfer->label + ": " + response.error);
    } else if (impl_->debugLog) {
      Log::Info("HTTP " + std::to_string(response.status) + " " + transfer->label + " (" +
                std::to_string(response.body.size()) + " bytes)");
    }
    RunCompletion(transfer->completion, response, transfer->label);
  }
}

}  // namespace engine
