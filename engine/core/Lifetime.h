#pragma once

#include <memory>

namespace engine {

// The one way to ask whether something that may go away is still there: scene objects, UI
// components, timed routines. Its owner keeps a Lifetime; whoever may outlive it keeps a Token
// and checks it before reaching through a pointer. The lifetime ends when its owner ends it or
// goes; its tokens read expired from then on, and so does a default token.
class Lifetime {
 public:
  class Token {
   public:
    Token() = default;
    bool expired() const { return life_.expired(); }

   private:
    friend class Lifetime;
    explicit Token(std::weak_ptr<const bool> life) : life_(std::move(life)) {}
    std::weak_ptr<const bool> life_;
  };

  Lifetime() = default;
  Lifetime(Lifetime&&) noexcept = default;
  Lifetime& operator=(Lifetime&&) noexcept = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  ~Lifetime() = default;

  Token token() const { return Token(life_); }
  // Ends it before its owner goes.
  void End() { life_.reset(); }
  bool ended() const { return life_ == nullptr; }
  // Whether the token was made by this lifetime (while it lasts).
  bool Made(const Token& token) const {
    return life_ != nullptr && !life_.owner_before(token.life_) && !token.life_.owner_before(life_);
  }

 private:
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

}  // namespace engine
