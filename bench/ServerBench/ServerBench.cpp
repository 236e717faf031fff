// The server's throughput and tail latency on loopback: GET and PUT /api/v1/me for many players
// at 64 and 256 keep-alive connections, next to a bare server of the same HTTP library that
// answers a constant JSON body, all in one run. The server runs on its own cores and wrk, the
// load generator, on others. Prints a table; nothing passes or fails.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/Crypto.h"
#include "server/HttpServer.h"
#include "server/PostgresDatabase.h"
#include "server/Schema.h"
#include "server/SqliteDatabase.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerProcess.h"

// Measures request rate and 99th-percentile latency by running wrk against server processes
// started here. SeedPlayers fills a database and returns bearer tokens, WriteScript bakes them
// into Lua scripts, and Measure runs those through Load, reducing repeated runs with Median before
// Print writes a row. The seeding connection is closed before a server starts on the same data. A
// bare server on a thread of this process gives the SQLite rows their baseline; it is stopped
// before the PostgreSQL part, whose rows carry no ratio.
extern char** environ;

namespace {

constexpr int PLAYERS = 2000;
// Length of one wrk run. The SQLite part takes 2 connection counts x 3 repetitions x 3 loads
// (bare, GET, PUT) x 3 s, about 54 s.
constexpr int SECONDS = 3;
constexpr int REPETITIONS = 3;
// Cores 0-4 serve, 5-9 are PostgreSQL's, 10-14 generate the load.
constexpr int SERVER_CORES[] = {0, 1, 2, 3, 4};
constexpr int DATABASE_CORES[] = {5, 6, 7, 8, 9};
constexpr int LOAD_CORES[] = {10, 11, 12, 13, 14};
constexpr int SERVER_THREADS = 5;
constexpr int LOAD_THREADS = 5;

// Body of each PUT. WriteScript puts it between single quotes in Lua source, so it must hold no
// single quote, backslash or line break.
constexpr const char* RECORD =
    R"({"id":0,"name":"","gold":1200,"unlocked_stage":7,"save_id":"abcdEFGH12345678",)"
    R"("updated_at":"2021-03-04T17:06:07.1234567+08:00","user_identities":[],)"
    R"("current_skin_id":2,"skins":[1,2]})";

// Sets the calling thread's CPU mask, which threads and processes it starts afterwards inherit.
// Core numbers wrap at the machine's count: with 8 CPUs, cores 10-14 become 2-6 and overlap the
// server's 0-4.
template <std::size_t N>
void PinThisThread(const int (&cores)[N]) {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int available = static_cast<int>(std::thread::hardware_concurrency());
  for (const int core : cores) {
    CPU_SET(core % available, &set);
  }
  sched_setaffinity(0, sizeof set, &set);
}

// Opens the mask to every counted core instead of restoring a saved one. It follows each pinned
// start on the main thread, so that later children don't inherit the wrong cores.
void UnpinThisThread() {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (unsigned i = 0; i < std::thread::hardware_concurrency(); ++i) {
    CPU_SET(i, &set);
  }
  sched_setaffinity(0, sizeof set, &set);
}

// Players with a user, an identity and a token that has seen the stored record.
std::vector<std::string> SeedPlayers(server::Database& database) {
  server::Schema::Create(database);
  std::vector<std::string> tokens;
  database.Run(server::Database::Mode::Write, [&](server::DbTransaction& tx) {
    // Starts the list afresh on each call of this callback, so tokens from an earlier attempt
    // could not mix with those of the rows that are kept.
    tokens.clear();
    for (int i = 0; i < PLAYERS; ++i) {
      const std::int64_t id =
          tx.Query(
                "INSERT INTO users (name, gold, unlocked_stage, save_id, updated_at,"
                " current_skin_id, skins, version, created_at)"
                " VALUES ('', 0, 0, '', '', 1, '[1]', 1, 0) RETURNING id",
                {})
              .at(0)
              .Int(0);
      // Adding i to 1000000 keeps the numbers distinct and equally long: player 1999 gets
      // 65-91001999.
      tx.Execute(
          "INSERT INTO identities (user_id, platform, platform_user_id, masked)"
          " VALUES ($1, 'mobile', $2, $3)",
          {id, "65-9" + std::to_string(1000000 + i), "65-*****" + std::to_string(i % 1000)});
      tokens.push_back(server::Crypto::NewToken());
      // The row holds just the hash; the plain token survives in the returned list, for the
      // Authorization header. The seen_version of 1 matches the version given to the user row
      // above, so change the two together.
      tx.Execute(
          "INSERT INTO tokens (hash, user_id, expires_at, seen_version)"
          " VALUES ($1, $2, 9999999999, 1)",
          {server::Crypto::TokenHash(tokens.back()), id});
    }
  });
  return tokens;
}

// A wrk script that walks through the players, each wrk thread from its own place.
std::filesystem::path WriteScript(const std::filesystem::path& dir, const std::string& name,
                                  const std::string& method,
                                  const std::vector<std::string>& tokens) {
  const std::filesystem::path file = dir / (name + ".lua");
  std::ofstream out(file);
  // Lua accepts the comma left after the last entry of a table.
  out << "local tokens = {";
  for (const std::string& t : tokens) {
    out << "\"" << t << "\",";
  }
  // wrk calls setup once for each thread, so ids run 0, 1, 2 and so on, and init then runs inside
  // that thread's own Lua state, where i is private. Lua tables count from 1, hence the + 1 after
  // the modulo: with 2000 tokens, i = 1999 picks the last and i = 2000 wraps to the first.
  out << "}\nlocal n = 0\nfunction setup(thread) thread:set(\"id\", n); n = n + 1 end\n"
      << "local i = 0\n"
      // Each thread of each wrk from its own place in the list.
      << "function init(args) math.randomseed(os.time() + id * 7919 +"
      << " tonumber(tostring({}):match('0x(%x+)') or '0', 16) % 1000003);"
      << " i = math.random(#tokens) end\n"
      << "request = function()\n  i = i + 1\n"
      << "  return wrk.format(\"" << method << "\", \"/api/v1/me\", {[\"Authorization\"] = "
      << "\"Bearer \" .. tokens[i % #tokens + 1], [\"Content-Type\"] = \"application/json\"}"
      << (method == "PUT" ? std::string(", '") + RECORD + "'" : std::string()) << ")\nend\n";
  return file;
}

// Result of one run, or of several combined. A figure that ReadWrk can't find in the output stays
// 0.
struct Figures {
  double rate = 0;
  double p99ms = 0;
  long errors = 0;
};

// Brings wrk's three latency units to one: 850us gives 0.85, 1.2s gives 1200, and ms passes
// through unchanged.
double Milliseconds(const std::string& value, const std::string& unit) {
  const double v = std::stod(value);
  return unit == "us" ? v / 1000 : unit == "s" ? v * 1000 : v;
}

// Starts wrk on the load cores and returns its pid; its output goes to `out`.
pid_t StartWrk(int port, int connections, const std::filesystem::path& script,
               const std::filesystem::path& out, int threads) {
  std::vector<std::string> args = {"wrk",
                                   "-t" + std::to_string(threads),
                                   "-c" + std::to_string(connections),
                                   "-d" + std::to_string(SECONDS) + "s",
                                   "--latency",
                                   "--timeout",
                                   "5s"};
  // Without a script wrk sends plain GETs with no token, which is how the bare server is loaded.
  if (!script.empty()) {
    args.insert(args.end(), {"-s", script.string()});
  }
  args.push_back("http://127.0.0.1:" + std::to_string(port) + "/api/v1/me");
  std::vector<char*> argv;
  // The pointers borrow the strings' own buffers, so args must be complete by now and outlive the
  // spawn call.
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Truncating matters because every run reuses the same wrk0.txt, wrk1.txt names; leftovers of a
  // longer output would otherwise be parsed too.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The spawned process takes its mask from this thread, so the pin has to come before the spawn
  // and be undone after it.
  PinThisThread(LOAD_CORES);
  pid_t pid = -1;
  posix_spawnp(&pid, "wrk", &actions, nullptr, argv.data(), environ);
  UnpinThisThread();
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

Figures ReadWrk(pid_t pid, const std::filesystem::path& out) {
  // Blocks until wrk exits, as its output file is complete only then.
  waitpid(pid, nullptr, 0);
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Figures f;
  std::smatch m;
  if (std::regex_search(text, m, std::regex(R"(Requests/sec:\s+([\d.]+))"))) {
    f.rate = std::stod(m[1]);
  }
  if (std::regex_search(text, m, std::regex(R"(99%\s+([\d.]+)(us|ms|s))"))) {
    f.p99ms = Milliseconds(m[1], m[2]);
  }
  if (std::regex_search(text, m, std::regex(R"(Non-2xx or 3xx responses:\s+(\d+))"))) {
    f.errors = std::stol(m[1]);
  }
  // Adds one for the whole run, however many socket errors wrk lists; the details go to stderr.
  if (std::regex_search(text, m, std::regex(R"(Socket errors:.*)"))) {
    f.errors += 1;
    std::fprintf(stderr, "wrk: %s\n", m[0].str().c_str());
  }
  return f;
}

// One wrk per port, the connections and load threads shared out; rates add up, the worst p99.
Figures Load(const std::vector<int>& ports, int connections, const std::filesystem::path& script,
             const std::filesystem::path& dir) {
  std::vector<std::pair<pid_t, std::filesystem::path>> runs;
  // All wrks are started before any is waited for, so they load the servers at the same time. With
  // 256 connections on two ports, each gets 128 connections and 5 / 2 = 2 threads.
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const std::filesystem::path out = dir / ("wrk" + std::to_string(i) + ".txt");
    const int each = static_cast<int>(ports.size());
    runs.emplace_back(
        StartWrk(ports[i], connections / each, script, out, std::max(1, LOAD_THREADS / each)), out);
  }
  Figures total;
  for (const auto& [pid, out] : runs) {
    const Figures f = ReadWrk(pid, out);
    total.rate += f.rate;
    // The larger of the separate percentiles, which is not the percentile of all requests pooled.
    total.p99ms = std::max(total.p99ms, f.p99ms);
    total.errors += f.errors;
  }
  return total;
}

void Print(const char* what, int connections, const Figures& f, double bareRate) {
  std::printf("%-40s %4d conns %9.0f req/s  p99 %6.2f ms", what, connections, f.rate, f.p99ms);
  // A bareRate of 0 means there is no baseline, as for the bare row itself and the PostgreSQL
  // rows.
  if (bareRate > 0) {
    std::printf("  %.2fx bare", f.rate / bareRate);
  }
  if (f.errors > 0) {
    std::printf("  (%ld failed replies)", f.errors);
  }
  std::printf("\n");
  std::fflush(stdout);
}

std::unique_ptr<server_test::ServerProcess> StartServer(const std::filesystem::path& dataDir,
                                                        std::vector<std::string> args) {
  args.insert(args.end(), {"--threads", std::to_string(SERVER_THREADS)});
  PinThisThread(SERVER_CORES);
  auto process = std::make_unique<server_test::ServerProcess>(dataDir, args);
  UnpinThisThread();
  return process;
}

// The median of a few runs' figures, each figure on its own.
Figures Median(std::vector<Figures> runs) {
  // Sorts by the given member and takes the middle element: rates 900, 1100, 1000 give 1000. Needs
  // at least one run. Each call reorders the local copy, so the rate and the p99 may come from
  // different runs.
  auto middle = [&](auto field) {
    std::sort(runs.begin(), runs.end(),
              [&](const Figures& a, const Figures& b) { return a.*field < b.*field; });
    return runs[runs.size() / 2].*field;
  };
  Figures f;
  f.rate = middle(&Figures::rate);
  f.p99ms = middle(&Figures::p99ms);
  long errors = 0;
  // Errors are summed, not reduced to a median, so that a failure in a single run still shows.
  for (const Figures& r : runs) {
    errors += r.errors;
  }
  f.errors = errors;
  return f;
}

// GET and PUT against `ports` (and the bare server when it is given), interleaved run by run so
// that a busy moment of the machine falls on all of them alike.
void Measure(const std::string& label, const std::vector<int>& ports, int barePort,
             const std::vector<std::string>& tokens, const std::filesystem::path& dir,
             const std::vector<int>& connectionCounts, int repetitions) {
  // Written anew on each call, over the previous files, because the tokens belong to the database
  // just seeded.
  const std::filesystem::path get = WriteScript(dir, "get", "GET", tokens);
  const std::filesystem::path put = WriteScript(dir, "put", "PUT", tokens);
  for (const int connections : connectionCounts) {
    std::vector<Figures> bare, gets, puts;
    for (int r = 0; r < repetitions; ++r) {
      // Port 0 stands for no bare server; the list then stays empty and bareRate stays 0.
      if (barePort != 0) {
        bare.push_back(Load({barePort}, connections, {}, dir));
      }
      gets.push_back(Load(ports, connections, get, dir));
      puts.push_back(Load(ports, connections, put, dir));
    }
    double bareRate = 0;
    if (!bare.empty()) {
      const Figures b = Median(bare);
      bareRate = b.rate;
      Print("bare Beast server, constant JSON", connections, b, 0);
    }
    Print((label + " GET /api/v1/me").c_str(), connections, Median(gets), bareRate);
    Print((label + " PUT /api/v1/me").c_str(), connections, Median(puts), bareRate);
  }
}

}  // namespace

// With an argument, only that part: "sqlite" or "postgresql".
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  // mkdtemp writes the final name into this array, so it can't be a pointer to a literal.
  char pattern[] = "/tmp/skyleap-server-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  std::printf(
      "skyleap-server on cores 0-4 (%d threads), wrk on cores 10-14 (%d threads), %d "
      "players, %d s a run; SQLite rows: median of %d interleaved runs\n",
      SERVER_THREADS, LOAD_THREADS, PLAYERS, SECONDS, REPETITIONS);

  // The bare server: the same HTTP layer on the same cores, a constant JSON body, no storage.
  server::HttpServer bare(
      [](const server::HttpRequest&) {
        return server::HttpReply{200, R"({"version":"0.1.0"})"};
      },
      [](const server::HttpRequest&, int, std::int64_t) {});
  std::string error;
  // Port 0 lets the system pick a free one, read back later through port(). Listening happens
  // before the thread starts, so the port is settled by the time Measure asks for it.
  bare.Listen("127.0.0.1", 0, error);
  std::thread serving([&] {
    // Pinned inside the new thread, which leaves the main thread's mask alone while threads
    // started from here inherit it.
    PinThisThread(SERVER_CORES);
    bare.Run(SERVER_THREADS);
  });
  if (only.empty() || only == "sqlite") {
    const std::filesystem::path data = dir / "sqlite";
    std::filesystem::create_directories(data);
    // Opened before SeedPlayers, which makes and hashes tokens, and on the same directory the
    // server is started with.
    server::Crypto::Open(data, error);
    std::vector<std::string> tokens;
    {
      // The inner block closes this connection before the server process opens the file.
      server::SqliteDatabase database(data / "skyleap.db");
      tokens = SeedPlayers(database);
    }
    auto process = StartServer(data, {});
    Measure("SQLite (WAL, synchronous=FULL)", {process->port()}, bare.port(), tokens, dir,
            {64, 256}, REPETITIONS);
  }
  // Stopping comes before the join, which waits for Run to return.
  bare.Stop();
  serving.join();

  if (!only.empty() && only != "postgresql") {
    std::filesystem::remove_all(dir);
    return 0;
  }
  server_test::PostgresCluster cluster;
  std::string why;
  // Pinned around Start so that the database processes launched from this thread stay on their own
  // cores.
  PinThisThread(DATABASE_CORES);
  const bool postgres = cluster.Start(why, true);
  UnpinThisThread();
  if (!postgres) {
    std::printf("PostgreSQL figures skipped: %s\n", why.c_str());
  } else {
    const std::filesystem::path data = dir / "postgres";
    std::filesystem::create_directories(data);
    server::Crypto::Open(data, error);
    std::vector<std::string> tokens;
    {
      server::PostgresDatabase database(cluster.Url(), 1);
      tokens = SeedPlayers(database);
    }
    {
      // The block ends this server before the pair starts, so it takes no share of their cores.
      auto one = StartServer(data, {"--database", cluster.Url()});
      Measure("PostgreSQL, one server", {one->port()}, 0, tokens, dir, {64, 256}, 1);
    }
    // Both servers run on the same five cores with five threads each and share one database, so
    // the row shows the effect of splitting the work, not of added cores.
    auto a = StartServer(data, {"--database", cluster.Url()});
    auto b = StartServer(data, {"--database", cluster.Url()});
    Measure("PostgreSQL, two servers", {a->port(), b->port()}, 0, tokens, dir, {256}, 1);
  }
  // The servers are out of scope by now, so their data directory is no longer in use.
  std::filesystem::remove_all(dir);
  return 0;
}
