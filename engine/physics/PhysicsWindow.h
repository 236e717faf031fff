#pragma once

// Inside the physics layer only (its sources include this; the game never does).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Transform;
}

namespace engine::detail {

struct BodyRecord;

// Which bodies take part in the step: those whose extent along x meets the window. The bodies
// are kept sorted by their last known x, so the window is a binary search and a run of the list;
// the few that reach farther than WIDE_REACH from their origin are kept in a list of their own
// and tested one by one. Bodies in the step have their x kept up to date by the world; those
// outside are re-read a few per step, and all at once when the window jumps.
class PhysicsWindow {
 public:
  static constexpr float WIDE_REACH = 8.0f;

  PhysicsWindow();

  void Set(float minX, float maxX);
  void Clear() { hasWindow_ = false; }

  // Add reads the record's x and radius, and takes its transform's world version as read.
  void Add(BodyRecord& r);
  void Remove(BodyRecord& r);
  void Move(BodyRecord& r, float x);
  void SetRadius(BodyRecord& r, float radius);

  // Finds the bodies in the step now, those that joined it and those that left.
  void Update();
  const std::vector<BodyRecord*>& active() const { return active_; }
  const std::vector<BodyRecord*>& entering() const { return entering_; }
  const std::vector<BodyRecord*>& leaving() const { return leaving_; }

 private:
  // What a search and a round of re-reads look at, kept side by side in one array: the body's x
  // and its transform with the transform's world version when x was last read.
  struct Entry {
    float x = 0.0f;
    std::uint32_t seenVersion = 0;
    BodyRecord* body = nullptr;
    const Transform* transform = nullptr;
  };
  using Entries = std::vector<Entry>;

  Entries::iterator Find(const BodyRecord& r);
  bool InWindow(const BodyRecord& r) const;
  static std::optional<float> Reread(Entry& e);
  void RefreshFar();

  Entries byX_;
  Entries wide_;
  std::vector<BodyRecord*> active_;
  std::vector<BodyRecord*> next_;
  std::vector<BodyRecord*> entering_;
  std::vector<BodyRecord*> leaving_;
  bool hasWindow_ = false;
  bool refreshAll_ = false;
  float min_ = 0.0f;
  float max_ = 0.0f;
  std::size_t cursor_ = 0;
};

}  // namespace engine::detail
