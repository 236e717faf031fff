#include "engine/storage/web/BrowserStorage.h"

#include <emscripten.h>

namespace engine {

void BrowserStorage::Persist() {
  EM_ASM({ Module.skyleapPersist(); });
}

}  // namespace engine
