/*
 * Sends a payload through each event channel in a type list and checks that two listeners receive
 * it unchanged. The test body is written once: the payload's tuple type is deduced from the
 * channel's base class, and a sample value is then built for each position in it. Each listener is
 * registered by hand before it wakes with the same channel set, so a duplicate registration would
 * show up as an extra delivery.
 */
#include <cstdint>
#include <string_view>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/AudioSOGameEventListener.h"
#include "game/core/BoolBoolGameEventListener.h"
#include "game/core/BoolGameEventListener.h"
#include "game/core/IntGameEventListener.h"
#include "game/core/IntIntGameEventListener.h"
#include "game/core/IntLongGameEventListener.h"
#include "game/core/LongGameEventListener.h"
#include "game/core/LongIntGameEventListener.h"
#include "game/core/LongIntIntGameEventListener.h"
#include "game/core/ParticleSystemGameEventListener.h"
#include "game/core/ParticleSystemVector3GameEventListener.h"
#include "game/core/StringGameEventListener.h"
#include "game/core/StringIntGameEventListener.h"
#include "game/core/StringIntIntIntGameEventListener.h"
#include "game/core/StringStringBoolGameEventListener.h"
#include "game/core/StringStringGameEventListener.h"
#include "game/core/StringStringStringGameEventListener.h"
#include "game/core/StringStringStringStringGameEventListener.h"
#include "game/core/Vector2BoolIntGameEventListener.h"
#include "game/core/Vector2IntGameEventListener.h"
#include "game/core/Vector2ScoreDataGameEventListener.h"

namespace {

// Has no body because it is used only inside decltype. A pointer to a channel converts to its
// TypedGameEvent base, from which A is deduced: a channel derived from TypedGameEvent<int, bool>
// gives std::tuple<int, bool>.
template <class... A>
std::tuple<A...> PayloadOf(const game::TypedGameEvent<A...>*);

// Distinct values per position, so that a payload arriving in the wrong order shows.
struct Samples {
  // Must stay the first member, since the initialisers of the members below use it.
  engine::Engine& engine;
  const engine::Template& particles = engine.assets().Create<engine::Template>("particles");
  engine::GameObject& parent = engine.scene().CreateObject("parent");
  int audioMarker = 0;

  // In all the Make overloads the pointer is null and only its type matters, as it selects the
  // overload. Here positions 0 and 2 give true, 1 and 3 give false.
  bool Make(bool*, int pos) const { return pos % 2 == 0; }
  int Make(int*, int pos) const { return -7 - pos; }
  // Larger than 32 bits can hold, so a channel that narrowed the value to an int would lose the
  // high part: at position 1 only 1 would be left.
  std::int64_t Make(std::int64_t*, int pos) const { return (std::int64_t{1} << 40) + pos; }
  std::string_view Make(std::string_view*, int pos) const {
    static constexpr std::string_view texts[] = {"menu", "", "mobile", "1234"};
    // The table has four entries, so a text may stand at positions 0 to 3; a longer payload with a
    // text further on needs more entries.
    return texts[pos];
  }
  engine::Vector2 Make(engine::Vector2*, int pos) const { return {1.5f + pos, -2.25f}; }
  engine::Vector3 Make(engine::Vector3*, int pos) const { return {0.5f, 2.0f + pos, -1.0f}; }
  game::ScoreData Make(game::ScoreData*, int pos) const { return {4, 2 + pos}; }
  const engine::Template* Make(const engine::Template**, int) const { return &particles; }
  engine::GameObject* Make(engine::GameObject**, int) { return &parent; }
  // Never dereferenced: only carried and compared.
  const game::AudioSO* Make(const game::AudioSO**, int) {
    // The marker's address serves as a non-null pointer, which saves creating a sound asset.
    return reinterpret_cast<const game::AudioSO*>(&audioMarker);
  }

  // Expands the types and the indices side by side, so both packs must have the same length. For
  // std::tuple<int, bool> it calls Make for an int at 0 and for a bool at 1, giving {-7, false}.
  template <class... A, std::size_t... I>
  std::tuple<A...> Build(std::tuple<A...>*, std::index_sequence<I...>) {
    return {Make(static_cast<A*>(nullptr), static_cast<int>(I))...};
  }
};

// Ties a channel to its listener, because a typed test receives a single type parameter.
template <class Channel, class Listener>
struct Member {
  using ChannelType = Channel;
  using ListenerType = Listener;
};

template <class M>
class ChannelFamily : public ::testing::Test {};

using Members = ::testing::Types<
    Member<game::AudioSOGameEvent, game::AudioSOGameEventListener>,
    Member<game::BoolGameEvent, game::BoolGameEventListener>,
    Member<game::BoolBoolGameEvent, game::BoolBoolGameEventListener>,
    Member<game::IntGameEvent, game::IntGameEventListener>,
    Member<game::IntIntGameEvent, game::IntIntGameEventListener>,
    Member<game::IntLongGameEvent, game::IntLongGameEventListener>,
    Member<game::LongGameEvent, game::LongGameEventListener>,
    Member<game::LongIntGameEvent, game::LongIntGameEventListener>,
    Member<game::LongIntIntGameEvent, game::LongIntIntGameEventListener>,
    Member<game::ParticleSystemGameEvent, game::ParticleSystemGameEventListener>,
    Member<game::ParticleSystemVector3GameEvent, game::ParticleSystemVector3GameEventListener>,
    Member<game::StringGameEvent, game::StringGameEventListener>,
    Member<game::StringIntGameEvent, game::StringIntGameEventListener>,
    Member<game::StringIntIntIntGameEvent, game::StringIntIntIntGameEventListener>,
    Member<game::StringStringGameEvent, game::StringStringGameEventListener>,
    Member<game::StringStringBoolGameEvent, game::StringStringBoolGameEventListener>,
    Member<game::StringStringStringGameEvent, game::StringStringStringGameEventListener>,
    Member<game::StringStringStringStringGameEvent,
           game::StringStringStringStringGameEventListener>,
    Member<game::Vector2BoolIntGameEvent, game::Vector2BoolIntGameEventListener>,
    Member<game::Vector2IntGameEvent, game::Vector2IntGameEventListener>,
    Member<game::Vector2ScoreDataGameEvent, game::Vector2ScoreDataGameEventListener>>;
// Runs the test below once per entry of Members, so a new channel is covered only after its pair
// is added to that list.
TYPED_TEST_SUITE(ChannelFamily, Members);

// Every member is a data asset with a listener component that hands its payload on unchanged,
// and refuses a second registration of the same listener.
TYPED_TEST(ChannelFamily, CarriesItsPayloadToItsListeners) {
  using Channel = typename TypeParam::ChannelType;
  using Listener = typename TypeParam::ListenerType;
  using Payload = decltype(PayloadOf(static_cast<Channel*>(nullptr)));

  engine::Engine engine;
  Samples samples{engine};
  const Payload sent = samples.Build(static_cast<Payload*>(nullptr),
                                     std::make_index_sequence<std::tuple_size_v<Payload>>{});
  auto& channel = engine.assets().template Create<Channel>("channel");
  ASSERT_EQ(engine.assets().template Find<Channel>("channel"), &channel);

  // Outlives the loop because the listeners' responses hold a reference to it and fill it at the
  // later Raise.
  std::vector<Payload> received;
  for (int i = 0; i < 2; ++i) {
    // Lasts for one pass of the loop and holds back the listener's waking until its event,
    // response and registration are in place.
    engine::Scene::Batch batch(engine.scene());
    auto& listener = engine.scene().CreateObject("listener").template AddComponent<Listener>();
    listener.Event = &channel;
    // Generic parameters let one lambda fit every payload; its arguments become one tuple in the
    // list.
    listener.Response.Add([&](auto... data) { received.emplace_back(data...); });
    channel.RegisterListener(listener);  // on before it wakes; waking must not add it again
  }
  // Unpacks the tuple into separate arguments, since Raise takes the values one by one.
  std::apply([&](auto... data) { channel.Raise(data...); }, sent);
  // One copy per listener. If waking registered both a second time, there would be four entries
  // instead of two.
  EXPECT_EQ(received, (std::vector<Payload>{sent, sent}));
}

}  // namespace
