/*
 * Sends requests through Emscripten's fetch and holds their results until the next Step. Send
 * validates the address, fills a Transfer with what the request points to and starts it;
 * Impl::Ended turns the browser's callback into a response in Impl::finished, where refusals also
 * go. Step then drops ended transfers and runs the completions in the order the requests ended. A
 * Transfer must outlive the Send that started it even if it ends at once, so Ended only marks it
 * and Step erases it.
 */
#include "engine/net/CurlHttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <emscripten/fetch.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpRules.h"

// The browser build's HTTP client: the same class and rules as the native one, on the
// browser's own HTTP stack (the Fetch API). The browser adds its own rules: the server must
// allow the page's origin (CORS), and an https page reaches no plain http address. The browser
// has no separate connect time-out: the whole-request one bounds both.
namespace engine {
namespace {

// scheme://host[:port]/path of an address, lower-case scheme; never its user part or query.
struct Address {
  std::string scheme;
  std::string host;
  std::string port;
  std::string path;
  bool ok = false;
};

Address ReadAddress(const std::string& text) {
  Address address;
  const std::size_t colon = text.find("://");
  if (colon == std::string::npos || colon == 0) {
    return address;
  }
  address.scheme = text.substr(0, colon);
  std::transform(address.scheme.begin(), address.scheme.end(), address.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::size_t start = colon + 3;
  // find_first_of gives npos when nothing follows the host; min turns that into the text's end, so
  // the lengths and indexes below stay in range.
  const std::size_t end = std::min(text.find_first_of("/?#", start), text.size());
  std::string authority = text.substr(start, end - start);
  // The last @ counts, so one inside the user part does not end up in the host.
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) {
    authority = authority.substr(at + 1);
  }
  // A colon starts a port only when it comes after the closing bracket. In [::1] the last colon is
  // at 2 and the bracket at 4, so there is no port; in [::1]:8080 the colon is at 5.
  const std::size_t bracket = authority.rfind(']');
  const std::size_t port = authority.rfind(':');
  if (port != std::string::npos && (bracket == std::string::npos || port > bracket)) {
    address.port = authority.substr(port + 1);
    authority.resize(port);
  }
  address.host = authority;
  const std::size_t pathEnd = std::min(text.find_first_of("?#", end), text.size());
  // An address that goes straight from host to query, or ends after the host, gets the path /.
  address.path = end < text.size() && text[end] == '/' ? text.substr(end, pathEnd - end) : "/";
  address.ok = !address.host.empty();
  return address;
}

std::string Describe(const std::string& method, const Address& address) {
  std::string text = method + " " + address.scheme + "://" + address.host;
  if (!address.port.empty()) {
    text += ":" + address.port;
  }
  return text + address.path;
}

}  // namespace

struct CurlHttpClient::Impl {
  // One request given to the browser, with the strings its attributes point into. It is reached
  // again through userData, so it stays at one heap address until Step erases it.
  struct Transfer {
    Impl* owner = nullptr;
    emscripten_fetch_t* fetch = nullptr;
    std::string label;
    std::string sent;
    std::vector<std::string> headerText;  // name, value, name, value...
    std::vector<const char*> headers;     // the same, null-terminated, for the browser
    Completion completion;
    std::size_t maxReplyBytes = 0;
    bool ended = false;  // kept until the next step: the browser may end a request inside Send
  };
  struct Finished {
    Completion completion;
    HttpResponse response;
    std::string label;
  };

  Settings settings;
  bool debugLog = false;
  std::vector<std::unique_ptr<Transfer>> running;
  // Ended requests (and refused ones), in the order they ended; their completions run in the
  // next step, on the main thread.
  std::vector<Finished> finished;

  // The outcome is not set because a fresh HttpResponse already says TransportError; Ended relies
  // on the same default for its two failure cases.
  void Refuse(Completion completion, std::string label, std::string why) {
    Log::Warning("HTTP " + label + ": " + why);
    HttpResponse response;
    response.error = std::move(why);
    finished.push_back({std::move(completion), std::move(response), std::move(label)});
  }

  // The browser's callback for a request that ended, with a reply or without.
  static void Ended(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    // The destructor clears userData, so this fetch has no client left to report to and only needs
    // closing.
    if (transfer == nullptr) {  // the client went away first
      emscripten_fetch_close(fetch);
      return;
    }
    Impl& impl = *transfer->owner;
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->status == 0) {
      response.error = "no reply (the network, a time-out, or the server does not allow this page)";
    } else if (fetch->numBytes > transfer->maxReplyBytes) {
      // The status is put back to 0, so an oversized reply looks like any other transport error
      // even though the server answered.
      response.status = 0;
      response.error = "the reply is too large";
    } else {
      response.outcome = fetch->status >= 400 ? HttpOutcome::StatusError : HttpOutcome::Success;
      // The body is copied before the fetch is closed, because closing frees fetch->data.
      response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    // The transfer is not erased here: this may run inside emscripten_fetch, and Send still writes
    // to the object afterwards.
    transfer->ended = true;
    if (response.outcome == HttpOutcome::TransportError) {
      Log::Warning("HTTP " + transfer->label + ": " + response.error);
    } else if (impl.debugLog) {
      Log::Info("HTTP " + std::to_string(response.status) + " " + transfer->label + " (" +
                std::to_string(response.body.size()) + " bytes)");
    }
    // Comes after the logging above because it moves the label out of the transfer.
    impl.finished.push_back(
        {std::move(transfer->completion), std::move(response), std::move(transfer->label)});
  }
};

CurlHttpClient::CurlHttpClient(Engine& engine) : CurlHttpClient(engine, Settings()) {}

CurlHttpClient::CurlHttpClient(Engine& engine, Settings settings)
    : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->settings = settings;
  engine_.AddSystem(*this);
  engine_.Provide<HttpClient>(this);
}

CurlHttpClient::~CurlHttpClient() {
  if (engine_.Find<HttpClient>() == this) {
    engine_.Provide<HttpClient>(nullptr);
  }
  engine_.RemoveSystem(*this);
  // Requests still out end unheard: their callbacks find no transfer.
  for (const auto& transfer : impl_->running) {
    // An ended transfer is skipped because its fetch has been closed and the pointer no longer
    // refers to a live object.
    if (!transfer->ended && transfer->fetch != nullptr) {
      transfer->fetch->userData = nullptr;
    }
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
  // An ended transfer can still sit in running while its result waits in finished. Counting only
  // those not ended keeps that request from counting twice.
  return static_cast<std::size_t>(std::count_if(impl_->running.begin(), impl_->running.end(),
                                                [](const auto& t) { return !t->ended; })) +
         impl_->finished.size();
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
  if (address.scheme == "http" && !IsLoopbackHost(address.host)) {
    impl_->Refuse(std::move(completion), label,
                  "plain http is only used on this machine; the server needs https");
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  // The method is copied into a fixed array inside attr. Requiring a length strictly below its
  // size leaves room for the terminating zero that strcpy writes.
  if (request.method.empty() || request.method.size() >= sizeof attr.requestMethod) {
    impl_->Refuse(std::move(completion), label, "not a request method");
    return;
  }
  auto transfer = std::make_unique<Impl::Transfer>();
  transfer->owner = impl_.get();
  transfer->label = label;
  transfer->completion = std::move(completion);
  transfer->maxReplyBytes = impl_->settings.maxReplyBytes;
  transfer->headerText = {"Accept", "application/json"};
  for (auto& [name, value] : request.headers) {
    transfer->headerText.push_back(std::move(name));
    transfer->headerText.push_back(std::move(value));
  }
  if (request.jsonBody) {
    transfer->sent = std::move(*request.jsonBody);
    transfer->headerText.push_back("Content-Type");
    transfer->headerText.push_back("application/json; charset=utf-8");
  }
  // Pointers are taken only once headerText is complete. Adding another string could move the
  // earlier ones and leave these pointers dangling.
  for (const std::string& text : transfer->headerText) {
    transfer->headers.push_back(text.c_str());
  }
  transfer->headers.push_back(nullptr);

  std::strcpy(attr.requestMethod, request.method.c_str());
  // Loads the whole body into memory, so Ended can check its size and copy it in one go.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // A negative setting becomes 0; converted to unsigned as it stands, it would turn into a huge
  // time-out.
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, impl_->settings.totalTimeoutMs));
  attr.requestHeaders = transfer->headers.data();
  if (request.jsonBody) {
    attr.requestData = transfer->sent.data();
    attr.requestDataSize = transfer->sent.size();
  }
  // Success and failure share one callback, which tells them apart by the status. An error status
  // such as 404 still delivers its body.
  attr.onsuccess = &Impl::Ended;
  attr.onerror = &Impl::Ended;
  attr.userData = transfer.get();
  if (impl_->debugLog) {
    Log::Info("HTTP " + label +
              (transfer->sent.empty() ? std::string()
                                      : " (" + std::to_string(transfer->sent.size()) + " bytes)"));
  }
  // The transfer joins running before the fetch starts, so Ended finds it owned if the request
  // ends immediately. The plain pointer is kept because the unique_ptr has been moved away.
  Impl::Transfer* sent = transfer.get();
  impl_->running.push_back(std::move(transfer));
  sent->fetch = emscripten_fetch(&attr, request.url.c_str());
}

void CurlHttpClient::EndFrame(Engine& /*engine*/) {
  Step(impl_->settings.pollMs);
}

void CurlHttpClient::Step(int /*waitMs*/) {
  // The browser moves the transfers on between frames; nothing here waits for the network.
  std::vector<Impl::Finished> finished = std::move(impl_->finished);
  impl_->finished.clear();
  // Erased before the completions run, since a completion may call Send, which adds to running. By
  // now the Send that started these transfers has returned, so nothing writes to them any more.
  std::erase_if(impl_->running, [](const auto& t) { return t->ended; });
  // Walks a local list, so results that arrive while a completion runs go into impl_->finished and
  // wait for the next step.
  for (Impl::Finished& f : finished) {
    RunHttpCompletion(f.completion, f.response, f.label);
  }
}

}  // namespace engine
