#pragma once

#include "engine/app/Engine.h"
#include "engine/backend/Backend.h"

namespace engine {

// A real window: portrait, sized to fit the desktop, resizable.
class SdlBackend : public Backend {
 public:
  SdlBackend() = default;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // False (with a log line) when no window can be opened.
  bool Open(const char* title);
  void Run(Engine& engine, int maxFrames) override;
  ~SdlBackend() override;

 private:
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace engine
