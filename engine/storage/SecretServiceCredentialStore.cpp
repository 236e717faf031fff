/*
 * Keeps credentials in the desktop's secret service through libsecret, turning GLib's asynchronous
 * calls into blocking ones with a deadline. Each operation gives RunBounded two lambdas: one
 * starts the call, the other collects its result into the caller's locals. RunBounded iterates a
 * private main context meanwhile, so sources on the default context do not run during the wait.
 * Entries are matched by data directory and key together, so both must be the same when saving and
 * loading.
 */
#include "engine/storage/SecretServiceCredentialStore.h"

#include <cstdlib>

#include <libsecret/secret.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Long enough for a keyring on a busy desktop, short enough not to freeze the game for good.
constexpr guint kCallTimeoutMs = 5000;
// Once cancelled, an operation is given this long to wind down before it is abandoned.
constexpr guint kCancelGraceMs = 500;

// Static, so the pointer stays valid even for a call that was abandoned. Zeroing s leaves a null
// name after the last attribute, which ends the list. Changing the schema name or the attributes
// would stop stored entries from matching.
const SecretSchema* Schema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "org.skyleap.Credential";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"data_dir", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

// The state of one asynchronous call. Shared with the callback, which may outlive the caller
// when an operation had to be abandoned.
struct PendingCall {
  // One reference belongs to RunBounded, the other to OnCallDone; whichever lets go last frees the
  // state.
  int refs = 2;
  GAsyncResult* result = nullptr;
  GObject* source = nullptr;

  void Release() {
    if (--refs == 0) {
      if (result != nullptr) {
        g_object_unref(result);
      }
      if (source != nullptr) {
        g_object_unref(source);
      }
      delete this;
    }
  }
};

// Only records the outcome; RunBounded calls finish after its wait. GLib may drop both objects
// once this returns, so each gets a reference of its own.
void OnCallDone(GObject* source, GAsyncResult* result, gpointer data) {
  auto* call = static_cast<PendingCall*>(data);
  call->result = G_ASYNC_RESULT(g_object_ref(result));
  if (source != nullptr) {
    call->source = G_OBJECT(g_object_ref(source));
  }
  call->Release();
}

gboolean OnDeadline(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}

// Runs one asynchronous GLib call on a private main context and waits for it at most
// `timeoutMs`, then cancels it. `finish` reads the result (with its source object) when the
// call completed in time. Returns false when it did not.
template <class Start, class Finish>
bool RunBounded(guint timeoutMs, Start start, Finish finish) {
  GMainContext* context = g_main_context_new();
  // GLib delivers a result to the context that was the thread default when the call started. The
  // push must therefore come before start, or the loops below would never see the callback.
  g_main_context_push_thread_default(context);
  GCancellable* cancellable = g_cancellable_new();
  auto* call = new PendingCall;

  start(cancellable, &OnCallDone, call);

  bool expired = false;
  GSource* deadline = g_timeout_source_new(timeoutMs);
  g_source_set_callback(deadline, &OnDeadline, &expired, nullptr);
  g_source_attach(deadline, context);
  while (call->result == nullptr && !expired) {
    // TRUE sleeps until a source is ready; the deadline timer makes sure that the wait ends.
    g_main_context_iteration(context, TRUE);
  }
  // The timer holds a pointer to expired on this stack, so it must be gone before the function
  // returns.
  g_source_destroy(deadline);
  g_source_unref(deadline);

  // A cancelled operation normally still calls back, with an error. These extra iterations let
  // that happen here, so that the call's state can be freed.
  if (call->result == nullptr) {
    g_cancellable_cancel(cancellable);
    bool graceOver = false;
    GSource* grace = g_timeout_source_new(kCancelGraceMs);
    g_source_set_callback(grace, &OnDeadline, &graceOver, nullptr);
    g_source_attach(grace, context);
    while (call->result == nullptr && !graceOver) {
      g_main_context_iteration(context, TRUE);
    }
    g_source_destroy(grace);
    g_source_unref(grace);
  }

  const bool completed = call->result != nullptr;
  // A late result is collected too, though the function then returns false. With a 5000 ms limit,
  // a callback at 5100 ms still runs finish, so callers must free what they received even after
  // false.
  if (completed) {
    finish(call->source, call->result);
  }
  // After a callback this is the last reference. Otherwise the state stays alive for a callback
  // that may still come.
  call->Release();
  g_object_unref(cancellable);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return completed && !expired;
}

// The table owns copies of its strings and frees them with itself; the caller drops the table.
// g_strndup adds the final zero byte that a string_view need not have.
GHashTable* Attributes(const std::string& dataDir, std::string_view key) {
  GHashTable* attributes = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
  g_hash_table_insert(attributes, g_strdup("data_dir"), g_strdup(dataDir.c_str()));
  g_hash_table_insert(attributes, g_strdup("key"), g_strndup(key.data(), key.size()));
  return attributes;
}

// The error's domain and code only: a keyring's message could echo what it was given.
std::string Describe(const GError* error) {
  if (error == nullptr) {
    return "no answer in time";
  }
  return std::string(g_quark_to_string(error->domain)) + " " + std::to_string(error->code);
}

}  // namespace

// Connecting and asking each get the full timeout plus the cancel grace, so 500 ms can become
// about two seconds on a slow bus.
bool SecretServiceCredentialStore::IsReachable(std::chrono::milliseconds timeout) {
  // Only a bus that is already there: no autolaunch, which can hang without a desktop.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || address[0] == '\0') {
    return false;
  }
  const auto timeoutMs = static_cast<guint>(timeout.count());
  GDBusConnection* connection = nullptr;
  RunBounded(
      timeoutMs,
      [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
        g_dbus_connection_new_for_address(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancellable, done, data);
      },
      [&](GObject*, GAsyncResult* result) {
        connection = g_dbus_connection_new_for_address_finish(result, nullptr);
      });
  // Tests the pointer, not RunBounded's result: a connection that arrived during the grace period
  // must still be closed and released below.
  if (connection == nullptr) {
    return false;
  }
  bool owned = false;
  RunBounded(
      timeoutMs,
      [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
        // The question goes to the bus itself and starts nothing, so a secret service that is
        // installed but not running counts as unreachable.
        g_dbus_connection_call(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<gint>(timeoutMs), cancellable, done, data);
      },
      [&](GObject* source, GAsyncResult* result) {
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        if (reply != nullptr) {
          gboolean hasOwner = FALSE;
          g_variant_get(reply, "(b)", &hasOwner);
          owned = hasOwner != FALSE;
          g_variant_unref(reply);
        }
      });
  g_dbus_connection_close_sync(connection, nullptr, nullptr);
  g_object_unref(connection);
  return owned;
}

// Makes one folder give one attribute value: from /home/u, both "save" and "data/../save" become
// /home/u/save. Symbolic links are not resolved.
SecretServiceCredentialStore::SecretServiceCredentialStore(const std::filesystem::path& dataDir)
    : dataDir_(std::filesystem::absolute(dataDir).lexically_normal().string()) {}

std::optional<std::string> SecretServiceCredentialStore::Load(std::string_view key) {
  GHashTable* attributes = Attributes(dataDir_, key);
  gchar* secret = nullptr;
  GError* error = nullptr;
  const bool answered = RunBounded(
      kCallTimeoutMs,
      [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
        secret_password_lookupv(Schema(), attributes, cancellable, done, data);
      },
      [&](GObject*, GAsyncResult* result) {
        secret = secret_password_lookup_finish(result, &error);
      });
  g_hash_table_unref(attributes);
  if (!answered || error != nullptr) {
    Log::Warning("Unable to read a credential from the system credential store (" +
                 Describe(error) + ")");
    if (error != nullptr) {
      g_error_free(error);
    }
    // A reply during the grace period can bring a secret although answered is false.
    if (secret != nullptr) {
      secret_password_free(secret);
    }
    return std::nullopt;
  }
  // Neither error nor secret means that nothing is stored, so no log line is written.
  if (secret == nullptr) {
    return std::nullopt;
  }
  std::string value(secret);
  secret_password_free(secret);
  return value;
}

bool SecretServiceCredentialStore::Save(std::string_view key, std::string_view secret) {
  GHashTable* attributes = Attributes(dataDir_, key);
  const std::string text(secret);
  const std::string label = "Skyleap " + std::string(key);
  gboolean stored = FALSE;
  GError* error = nullptr;
  const bool answered = RunBounded(
      kCallTimeoutMs,
      [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
        // An entry with the same attributes is replaced, so saving a key twice leaves one. The
        // label is readable in keyring tools and holds the key, not the secret.
        secret_password_storev(Schema(), attributes, SECRET_COLLECTION_DEFAULT, label.c_str(),
                               text.c_str(), cancellable, done, data);
      },
      [&](GObject*, GAsyncResult* result) {
        stored = secret_password_store_finish(result, &error);
      });
  g_hash_table_unref(attributes);
  // False after a timeout does not prove that nothing was stored: the service may have acted
  // before the cancel.
  if (!answered || error != nullptr || stored == FALSE) {
    Log::Error("Unable to save a credential in the system credential store (" + Describe(error) +
               ")");
    if (error != nullptr) {
      g_error_free(error);
    }
    return false;
  }
  return true;
}

bool SecretServiceCredentialStore::Delete(std::string_view key) {
  GHashTable* attributes = Attributes(dataDir_, key);
  GError* error = nullptr;
  const bool answered = RunBounded(
      kCallTimeoutMs,
      [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
        secret_password_clearv(Schema(), attributes, cancellable, done, data);
      },
      [&](GObject*, GAsyncResult* result) {
        // False with no error: there was nothing to remove.
        (void)secret_password_clear_finish(result, &error);
      });
  g_hash_table_unref(attributes);
  // The entry may be gone even after a timeout. Calling again does no harm, since an absent entry
  // counts as removed.
  if (!answered || error != nullptr) {
    Log::Error("Unable to remove a credential from the system credential store (" +
               Describe(error) + ")");
    if (error != nullptr) {
      g_error_free(error);
    }
    return false;
  }
  return true;
}

}  // namespace engine
