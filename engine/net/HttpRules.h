#pragma once

#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

// What every HTTP client of the engine does alike, natively and in the browser.

// 127.0.0.0/8, ::1 and the name localhost: the machine itself, where plain http is harmless.
bool IsLoopbackHost(std::string host);

// Runs a completion, if any; one that throws is logged against the request's label, never
// passed on into the frame.
void RunHttpCompletion(const HttpClient::Completion& completion, const HttpResponse& response,
                       const std::string& label);

}  // namespace engine
