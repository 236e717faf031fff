#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/skyleap/ConsoleCommand.h"
#include "engine/app/EngineSystem.h"
#include "engine/core/Log.h"

namespace engine {
class Input;
class UiSystem;
}  // namespace engine

namespace game {
class GameSceneBuilder;
}

namespace app {

class AutoPlayer;
class ScreenPointer;

// The automation console: runs a script of ConsoleCommand lines against the game, one command
// after another, at the end of frames (what a command injects is seen by the next frame). A
// script file is read and checked whole before its first command runs; standard input is read a
// line at a time, as the lines come. `state` writes one JSON line to the output (see
// StateSnapshot). A bad line, or a command that cannot be carried out (no such button or
// channel, a jump the bot cannot make, a screenshot that could not be saved), writes
// "error: line K: <why>" to the error stream and ends the run with exit status 2; the end of the
// script or `quit` ends it with 0.
//
// Frames each command takes: step N → N; wait S → until S seconds of game time have passed
// (headless: S × 60 rounded up); press, release, key → 1
// (the frame that takes the event); hold S → S × 60 + 1 (the touch is held exactly S, to the
// frame); click → 2; screenshot → 1 (the frame it saves); jumpto and fall → until the
// character rests or falls (at most 12 s); the others → 0.
class AutomationConsole : public engine::EngineSystem {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;
  // The log lines a state reports at most; older ones are counted, not kept.
  static constexpr std::size_t LOG_LIMIT = 500;

  struct Hooks {
    // Draw (true) or skip drawing (false) from now on; headless runs draw only for screenshots.
    std::function<void(bool)> setDrawing;
    // Save the frame being made as a PNG, and say afterwards whether it was saved.
    std::function<void(const std::string& path, std::function<void(bool saved)> done)> screenshot;
  };

  AutomationConsole(game::GameSceneBuilder& scene, engine::UiSystem& ui, engine::Input& input,
                    ScreenPointer& pointer, AutoPlayer& bot, std::ostream& out, std::ostream& err,
                    Hooks hooks);
  ~AutomationConsole() override;
  AutomationConsole(const AutomationConsole&) = delete;
  AutomationConsole& operator=(const AutomationConsole&) = delete;

  // Reads one line against the console's table of commands.
  static ParsedLine Parse(std::string_view line);

  // A whole script, checked now: false (after reporting the first bad line) when a line is bad.
  bool LoadScript(std::istream& script);
  // Commands read from the stream as they are needed.
  void ReadFrom(std::istream& lines);

  engine::SystemOrder order() const override { return engine::SystemOrder::Console; }
  void BeginFrame(engine::Engine& engine) override;
  void EndFrame(engine::Engine& engine) override;

  bool finished() const { return finished_; }
  int exitCode() const { return exitCode_; }

 private:
  struct Line {
    int number = 0;
    ConsoleCommand command;
  };
  enum class Pending { None, HoldRelease, ClickRelease, BotJump, Screenshot };

  class LogTail : public engine::LogSink {
   public:
    void Write(engine::LogLevel level, std::string_view text) override;
    std::vector<engine::LogLine> Take();

   private:
    std::deque<engine::LogLine> lines_;
    std::size_t dropped_ = 0;
  };

  // One entry of the table: a command's name, how its arguments are read (the message when
  // they are wrong, else empty) and what it does (false when it failed, reported, or ended the
  // run). A new command is one more entry.
  struct Command {
    std::string_view name;
    std::string (*parse)(ConsoleArguments args, ConsoleCommand& command);
    bool (AutomationConsole::*run)(const Line& line);
  };
  static const Command COMMANDS[];

  std::optional<Line> Next();
  bool Execute(const Line& line);

  bool Step(const Line& line);
  bool Wait(const Line& line);
  bool Press(const Line& line);
  bool Release(const Line& line);
  bool Hold(const Line& line);
  bool Click(const Line& line);
  bool Type(const Line& line);
  bool Select(const Line& line);
  // The visible widget of the line's name and kind, or null after failing the line.
  template <class Widget>
  Widget* VisibleWidget(const Line& line, const char* kind);
  bool Key(const Line& line);
  bool Raise(const Line& line);
  bool State(const Line& line);
  bool Screenshot(const Line& line);
  bool Stage(const Line& line);
  bool JumpTo(const Line& line);
  bool Fall(const Line& line);
  bool Autoplay(const Line& line);
  bool Quit(const Line& line);
  // The bot's jumpto or fall has begun (else the line fails with the bot's reason).
  bool BotJump(const Line& line, bool begun, const std::string& why);
  void Fail(int line, const std::string& why);
  void Finish(int code);

  game::GameSceneBuilder& scene_;
  engine::UiSystem& ui_;
  engine::Input& input_;
  ScreenPointer& pointer_;
  AutoPlayer& bot_;
  std::ostream& out_;
  std::ostream& err_;
  Hooks hooks_;
  LogTail log_;

  std::deque<Line> script_;
  std::istream* stream_ = nullptr;
  int lineNumber_ = 0;

  long long framesLeft_ = 0;
  // Of a wait: game time left, in sixtieths of a second.
  double waitLeft_ = 0.0;
  Pending pending_ = Pending::None;
  engine::Vector2 pendingAt_;
  int pendingCap_ = 0;
  // The screenshot asked for: its line, its file, and whether it was saved (not yet known: none).
  int pendingLine_ = 0;
  std::string pendingPath_;
  std::optional<bool> screenshotSaved_;
  bool drawing_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
};

}  // namespace app
