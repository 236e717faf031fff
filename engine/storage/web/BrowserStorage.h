#pragma once

namespace engine {

// The browser build's saves: the data folder lives in the page's memory, mounted from the
// browser's storage for this site (IndexedDB) before the game starts (web/storage.js).
class BrowserStorage {
 public:
  // Writes the data folder back to the browser's storage, soon and in the background; called
  // after every commit, so that the commit survives a reload. Later calls while one write is
  // under way are folded into one more write after it.
  static void Persist();
};

}  // namespace engine
