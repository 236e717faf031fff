/*
 * Drives the game from text commands, one to a line, taken from a script that is checked in full
 * beforehand or from a stream read as it goes. Parse looks a line up in the COMMANDS table and
 * lets that entry's reader check the arguments; EndFrame later runs the command through the same
 * table. A command either ends at once, so the next one follows in the same frame, or leaves a
 * wait in framesLeft_, waitLeft_ or pending_ that EndFrame works off first. Errors and the end of
 * the input both go through Finish, which sets the exit code and asks the engine to quit.
 */
#include "apps/skyleap/AutomationConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>

#include "apps/skyleap/AutoPlayer.h"
#include "apps/skyleap/ScreenPointer.h"
#include "apps/skyleap/StateSnapshot.h"
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameEvent.h"
#include "game/gameplay/GameStateSO.h"
#include "game/levels/LevelCollectionSO.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/ui/MenuManager.h"

namespace app {
namespace {

// How long jumpto and fall wait for the character to rest or fall: 12 s of frames.
constexpr int BOT_JUMP_FRAME_CAP = 720;

// The readers of the commands' arguments: the message when they are wrong, else empty.

std::string NoArguments(ConsoleArguments args, ConsoleCommand& c) {
  return args.empty() ? "" : std::string(c.name) + " takes no arguments";
}

std::string Frames(ConsoleArguments args, ConsoleCommand& c) {
  // The number must be read before it is compared with the limit, so the order of these tests
  // matters. 0 passes and makes Step wait for nothing.
  return args.size() == 1 && ReadConsoleWholeNumber(args[0], c.number) &&
                 c.number <= ConsoleCommand::MAX_FRAMES
             ? ""
             : "step needs a whole number of frames, 0 to " +
                   std::to_string(ConsoleCommand::MAX_FRAMES);
}

std::string Seconds(ConsoleArguments args, ConsoleCommand& c) {
  return args.size() == 1 && ReadConsoleSeconds(args[0], c.seconds)
             ? ""
             : "wait needs seconds, " + ConsoleSecondsRange();
}

// A point left out is no error: c.point stays empty, and Press falls back to the play field's
// point, Release to the pointer's own position.
std::string Point(ConsoleArguments args, ConsoleCommand& c) {
  return ReadConsolePoint(args, 0, c.point)
             ? ""
             : std::string(c.name) + ": expected a point X Y in screen pixels";
}

std::string SecondsAndPoint(ConsoleArguments args, ConsoleCommand& c) {
  if (args.empty() || !ReadConsoleSeconds(args[0], c.seconds)) {
    return "hold needs seconds, " + ConsoleSecondsRange() + ", then an optional point X Y";
  }
  return ReadConsolePoint(args, 1, c.point) ? "" : "hold: expected a point X Y in screen pixels";
}

// Object names may hold spaces ("LevelItem 3"): the rest of the line is the name.
std::string WidgetName(ConsoleArguments args, ConsoleCommand& c) {
  if (args.empty()) {
    return "click needs one name";
  }
  // The words are joined by single spaces, so wider gaps are not kept, unlike in FieldAndText.
  // c.text has to start empty, which the fresh command made in Parse ensures.
  for (std::size_t i = 0; i < args.size(); ++i) {
    c.text += (i > 0 ? " " : "") + std::string(args[i]);
  }
  return "";
}

std::string OneWord(ConsoleArguments args, ConsoleCommand& c, const char* what) {
  if (args.size() != 1) {
    return std::string(c.name) + " needs one " + what;
  }
  c.text = std::string(args[0]);
  return "";
}

std::string ChannelName(ConsoleArguments args, ConsoleCommand& c) {
  return OneWord(args, c, "name");
}

std::string FileName(ConsoleArguments args, ConsoleCommand& c) {
  return OneWord(args, c, "file name");
}

// The field's name, then the text to type: the rest of the line, spaces inside it kept.
std::string FieldAndText(ConsoleArguments args, ConsoleCommand& c) {
  if (args.empty()) {
    return "type needs an input field's name, then the text";
  }
  c.widget = std::string(args[0]);
  if (args.size() > 1) {
    // The words are views into one line, so the stretch from the second word's start to the last
    // word's end still has the spacing between them: "type Name a  b" gives "a  b". This breaks if
    // the words are ever copied apart. With no second word the text stays empty.
    const char* begin = args[1].data();
    c.text.assign(begin, static_cast<std::size_t>(args.back().data() + args.back().size() - begin));
  }
  return "";
}

std::string DropdownAndIndex(ConsoleArguments args, ConsoleCommand& c) {
  // The index has no upper limit here, as the dropdown's options are known only when the command
  // runs; Select checks it then.
  if (args.size() != 2 || !ReadConsoleWholeNumber(args[1], c.number)) {
    return "select needs a dropdown's name and an option index, 0 or more";
  }
  c.widget = std::string(args[0]);
  return "";
}

std::string KeyName(ConsoleArguments args, ConsoleCommand& c) {
  // Key treats whatever is not "escape" as the left arrow, so a key added here needs its own case
  // there too.
  if (args.size() != 1 || (args[0] != "escape" && args[0] != "left")) {
    return "key needs escape or left";
  }
  c.text = std::string(args[0]);
  return "";
}

std::string Index(ConsoleArguments args, ConsoleCommand& c) {
  return args.size() == 1 && ReadConsoleWholeNumber(args[0], c.number)
             ? ""
             : std::string(c.name) + " needs a whole number, 0 or more";
}

std::string StageNumber(ConsoleArguments args, ConsoleCommand& c) {
  if (std::string error = Index(args, c); !error.empty()) {
    return error;
  }
  // Tested while parsing, so a script with a stage out of range is refused before its first
  // command. Stage narrows the number to int without a test of its own.
  if (!game::LevelCollectionSO::IsStageInRange(c.number)) {
    return "stage " + std::string(args[0]) + " is outside 0 to " +
           std::to_string(game::LevelCollectionSO::MAX_STAGE);
  }
  return "";
}

std::string OnOrOff(ConsoleArguments args, ConsoleCommand& c) {
  if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
    return "autoplay needs on or off";
  }
  c.on = args[0] == "on";
  return "";
}

}  // namespace

// The console's commands; the README's table says what each does.
const AutomationConsole::Command AutomationConsole::COMMANDS[] = {
    {"step", Frames, &AutomationConsole::Step},
    {"wait", Seconds, &AutomationConsole::Wait},
    {"press", Point, &AutomationConsole::Press},
    {"release", Point, &AutomationConsole::Release},
    {"hold", SecondsAndPoint, &AutomationConsole::Hold},
    {"click", WidgetName, &AutomationConsole::Click},
    {"type", FieldAndText, &AutomationConsole::Type},
    {"select", DropdownAndIndex, &AutomationConsole::Select},
    {"key", KeyName, &AutomationConsole::Key},
    {"raise", ChannelName, &AutomationConsole::Raise},
    {"state", NoArguments, &AutomationConsole::State},
    {"screenshot", FileName, &AutomationConsole::Screenshot},
    {"stage", StageNumber, &AutomationConsole::Stage},
    {"jumpto", Index, &AutomationConsole::JumpTo},
    {"fall", NoArguments, &AutomationConsole::Fall},
    {"autoplay", OnOrOff, &AutomationConsole::Autoplay},
    {"quit", NoArguments, &AutomationConsole::Quit},
};

// Gives one of three results: a command, an error, or neither for a line without words, which
// callers skip.
ParsedLine AutomationConsole::Parse(std::string_view line) {
  const std::vector<std::string_view> words = ConsoleWords(line);
  ParsedLine parsed;
  if (words.empty()) {
    return parsed;
  }
  for (const Command& command : COMMANDS) {
    if (command.name != words[0]) {
      continue;
    }
    ConsoleCommand c;
    c.name = command.name;
    // The reader gets the words after the command's name. It may have filled part of c before it
    // finds an error, so c is handed on only when there is none.
    parsed.error = command.parse(ConsoleArguments(words).subspan(1), c);
    if (parsed.ok()) {
      parsed.command = std::move(c);
    }
    return parsed;
  }
  parsed.error = "unknown command " + std::string(words[0]);
  return parsed;
}

// Keeps the newest LOG_LIMIT lines: when full, the oldest goes and is counted, so a long run
// without a state command cannot grow the list without end.
void AutomationConsole::LogTail::Write(engine::LogLevel level, std::string_view text) {
  if (lines_.size() >= LOG_LIMIT) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.push_back({level, std::string(text)});
}

// Empties the tail, so two calls in a row never report the same line twice. The note on dropped
// lines comes first because those lines were older than the ones kept.
std::vector<engine::LogLine> AutomationConsole::LogTail::Take() {
  std::vector<engine::LogLine> taken;
  if (dropped_ > 0) {
    taken.push_back(
        {engine::LogLevel::Warning, std::to_string(dropped_) + " earlier log lines were left out"});
  }
  taken.insert(taken.end(), lines_.begin(), lines_.end());
  lines_.clear();
  dropped_ = 0;
  return taken;
}

AutomationConsole::AutomationConsole(game::GameSceneBuilder& scene, engine::UiSystem& ui,
                                     engine::Input& input, ScreenPointer& pointer, AutoPlayer& bot,
                                     std::ostream& out, std::ostream& err, Hooks hooks)
    : scene_(scene),
      ui_(ui),
      input_(input),
      pointer_(pointer),
      bot_(bot),
      out_(out),
      err_(err),
      hooks_(std::move(hooks)) {
  engine::Log::AddSink(log_);
}

AutomationConsole::~AutomationConsole() {
  // The log must let go of log_ before this object's members are destroyed, or a later log line
  // would reach a dead sink.
  engine::Log::RemoveSink(log_);
}

// Parses the whole script before anything runs, so a mistake on the last line stops the run at the
// start. Lines without a command are counted too, which keeps the numbers in messages equal to
// those in the file.
bool AutomationConsole::LoadScript(std::istream& script) {
  std::string text;
  int number = 0;
  while (std::getline(script, text)) {
    ++number;
    ParsedLine parsed = Parse(text);
    if (!parsed.ok()) {
      Fail(number, parsed.error);
      return false;
    }
    if (parsed.command) {
      script_.push_back({number, std::move(*parsed.command)});
    }
  }
  return true;
}

// Only the address is kept: the stream must outlive the reading done in Next.
void AutomationConsole::ReadFrom(std::istream& lines) {
  stream_ = &lines;
}

// Script lines come first, then the stream. An empty result means either the end of the input or a
// bad line; after a bad line finished_ is set, which is how EndFrame tells them apart.
std::optional<AutomationConsole::Line> AutomationConsole::Next() {
  if (!script_.empty()) {
    Line line = std::move(script_.front());
    script_.pop_front();
    return line;
  }
  std::string text;
  // On an interactive stream this blocks until a line arrives, and the frame stands still
  // meanwhile. Lines are parsed one by one here, so those before a bad one have already run.
  while (stream_ != nullptr && std::getline(*stream_, text)) {
    ++lineNumber_;
    ParsedLine parsed = Parse(text);
    if (!parsed.ok()) {
      Fail(lineNumber_, parsed.error);
      return std::nullopt;
    }
    if (parsed.command) {
      return Line{lineNumber_, std::move(*parsed.command)};
    }
  }
  return std::nullopt;
}

void AutomationConsole::BeginFrame(engine::Engine& /*engine*/) {
  // A screenshot's frame was drawn; headless runs go back to skipping the drawing.
  if (drawing_) {
    drawing_ = false;
    if (hooks_.setDrawing) {
      hooks_.setDrawing(false);
    }
  }
}

// Works off the wait left by the last command, completes what that command had pending, then runs
// commands until one of them needs frames to pass.
void AutomationConsole::EndFrame(engine::Engine& engine) {
  if (finished_) {
    return;
  }
  if (waitLeft_ > 0.0) {
    // A wait runs game time: a window's frames are as long as they come, a headless one's 1/60 s.
    waitLeft_ -= static_cast<double>(engine.time().deltaTime()) / static_cast<double>(FRAME);
    // Summed frame lengths seldom hit zero exactly; without this tolerance a tiny rest would cost
    // one more frame.
    if (waitLeft_ > 1e-6) {
      return;
    }
    waitLeft_ = 0.0;
  }
  // A count of 3 set at the end of frame N goes to 2, 1 and 0 at the ends of the next three, so
  // the next command runs at the end of frame N+3.
  if (framesLeft_ > 0 && --framesLeft_ > 0) {
    return;
  }
  switch (pending_) {
    case Pending::Screenshot:
      pending_ = Pending::None;
      // screenshotSaved_ is still empty when no answer came, and an empty value differs from true,
      // so silence counts as a failure.
      if (screenshotSaved_ != true) {
        Fail(pendingLine_, "screenshot: could not save " + pendingPath_);
        return;
      }
      break;
    case Pending::BotJump:
      // A jump that outlasts the cap is not an error: the script simply goes on.
      if (bot_.busy() && --pendingCap_ > 0) {
        return;
      }
      pending_ = Pending::None;
      break;
    case Pending::HoldRelease:
    case Pending::ClickRelease:
      pointer_.Release(pendingAt_);
      pending_ = Pending::None;
      // The release needs a frame to be seen before the next command runs. A click at frame N is
      // thus let go at N+1, and the next command comes at N+2.
      framesLeft_ = 1;
      return;
    case Pending::None:
      break;
  }
  while (!finished_ && framesLeft_ == 0 && waitLeft_ == 0.0 && pending_ == Pending::None) {
    const std::optional<Line> line = Next();
    // Next may have failed on a bad line. Going on to Finish(0) would replace its exit code 2 with
    // 0.
    if (finished_) {
      return;
    }
    if (!line) {
      Finish(0);
      return;
    }
    if (!Execute(*line)) {
      return;
    }
  }
}

// The result tells EndFrame whether to read on: a command returns false once it has called Fail or
// Finish.
bool AutomationConsole::Execute(const Line& line) {
  for (const Command& command : COMMANDS) {
    if (command.name == line.command.name) {
      return (this->*command.run)(line);
    }
  }
  return true;
}

bool AutomationConsole::Step(const Line& line) {
  framesLeft_ = line.command.number;
  return true;
}

bool AutomationConsole::Wait(const Line& line) {
  // waitLeft_ counts in frames, rounded up. The small subtraction keeps division error from adding
  // a frame: a quotient of 6.0000000001 gives 6, not 7.
  waitLeft_ = std::ceil(line.command.seconds / FRAME - 1e-6);
  return true;
}

bool AutomationConsole::Press(const Line& line) {
  pointer_.Press(line.command.point ? *line.command.point : pointer_.PlayFieldPoint());
  framesLeft_ = 1;
  return true;
}

bool AutomationConsole::Release(const Line& line) {
  pointer_.Release(line.command.point ? *line.command.point : pointer_.position());
  framesLeft_ = 1;
  return true;
}

bool AutomationConsole::Hold(const Line& line) {
  const engine::Vector2 at = line.command.point ? *line.command.point : pointer_.PlayFieldPoint();
  pointer_.Press(at);
  pending_ = Pending::HoldRelease;
  pendingAt_ = at;
  // Rounded to the nearest frame, at least one, and counted in frames whatever their length,
  // whereas Wait counts game time.
  framesLeft_ = std::max<long long>(1, std::llround(line.command.seconds / FRAME));
  return true;
}

bool AutomationConsole::Click(const Line& line) {
  const std::optional<engine::Vector2> at = pointer_.WidgetCentre(line.command.text);
  if (!at) {
    Fail(line.number, "no visible UI element named " + line.command.text + " takes a click");
    return false;
  }
  pointer_.Press(*at);
  pending_ = Pending::ClickRelease;
  pendingAt_ = *at;
  framesLeft_ = 1;
  return true;
}

template <class Widget>
Widget* AutomationConsole::VisibleWidget(const Line& line, const char* kind) {
  // Earlier commands in this same frame may have changed the menus, so the layout is brought up to
  // date before the search.
  ui_.UpdateLayout();
  const std::optional<engine::UiSystem::WidgetInfo> found = ui_.FindWidget(line.command.widget);
  // A widget of another kind under that name becomes null here and gets the same message as a
  // missing one. Fail has then already run, so callers just return false.
  auto* widget = found ? dynamic_cast<Widget*>(found->widget) : nullptr;
  if (widget == nullptr) {
    Fail(line.number, std::string("no visible ") + kind + " named " + line.command.widget);
  }
  return widget;
}

bool AutomationConsole::Type(const Line& line) {
  auto* field = VisibleWidget<engine::InputField>(line, "input field");
  if (field == nullptr) {
    return false;
  }
  field->SetText(line.command.text);  // filtered as the keyboard's text is; fires the change
  framesLeft_ = 1;
  return true;
}

bool AutomationConsole::Select(const Line& line) {
  auto* dropdown = VisibleWidget<engine::Dropdown>(line, "dropdown");
  if (dropdown == nullptr) {
    return false;
  }
  if (line.command.number >= static_cast<long long>(dropdown->options().size())) {
    Fail(line.number,
         line.command.widget + " has no option " + std::to_string(line.command.number));
    return false;
  }
  dropdown->SetValue(static_cast<int>(line.command.number));
  framesLeft_ = 1;
  return true;
}

bool AutomationConsole::Key(const Line& line) {
  input_.InjectKeyDown(line.command.text == "escape" ? engine::KeyCode::Escape
                                                     : engine::KeyCode::LeftArrow);
  framesLeft_ = 1;
  return true;
}

// Leaves no wait behind: the next command runs in the same frame, so a script that needs the
// effects to settle should step first.
bool AutomationConsole::Raise(const Line& line) {
  game::GameEvent* channel = scene_.channels().FindGameEvent(line.command.text);
  if (channel == nullptr) {
    Fail(line.number, "no payload-less channel named " + line.command.text);
    return false;
  }
  channel->Raise();
  return true;
}

// Takes the log lines and frame times gathered so far, so the next state starts afresh. The flush
// lets a program reading the output see the answer at once.
bool AutomationConsole::State(const Line& /*line*/) {
  const engine::FrameTimes frameTimes = scene_.engine().TakeFrameTimes();
  out_ << StateSnapshot::Take(scene_, ui_, &bot_, log_.Take(), frameTimes).dump() << '\n'
       << std::flush;
  return true;
}

bool AutomationConsole::Screenshot(const Line& line) {
  if (hooks_.setDrawing) {
    hooks_.setDrawing(true);
    drawing_ = true;
  }
  // The frame being made is saved once it is drawn; the next frame's end hears how it went.
  screenshotSaved_.reset();
  if (hooks_.screenshot) {
    hooks_.screenshot(line.command.text, [this](bool saved) { screenshotSaved_ = saved; });
  }
  pending_ = Pending::Screenshot;
  pendingLine_ = line.number;
  pendingPath_ = line.command.text;
  framesLeft_ = 1;
  return true;
}

bool AutomationConsole::Stage(const Line& line) {
  // A level button is pressed from the start menu, so the player has left the run by then: what
  // the run had open would otherwise stay over the new stage.
  for (const char* id :
       {game::GameSceneBuilder::IN_GAME_UI_ID, game::GameSceneBuilder::GAME_OVER_MENU_ID,
        game::GameSceneBuilder::LEVEL_COMPLETE_MENU_ID}) {
    scene_.menuManager().CloseMenu(id);
  }
  // Set before the event is raised, so that its listeners already find the new stage.
  scene_.gameState().currentStage = static_cast<int>(line.command.number);
  scene_.channels().gameRestartEvent->Raise();
  return true;
}

bool AutomationConsole::JumpTo(const Line& line) {
  std::string why;
  const long long index = line.command.number;
  // A number too large for int never reaches the bot, since narrowing could turn 4294967297 into
  // building 1. In that case why stays empty and the message is made below.
  const bool begun = index <= INT32_MAX && bot_.JumpTo(static_cast<int>(index), why);
  return BotJump(line, begun, why.empty() ? "no building " + std::to_string(index) : why);
}

bool AutomationConsole::Fall(const Line& line) {
  std::string why;
  const bool begun = bot_.Fall(why);
  return BotJump(line, begun, why);
}

// framesLeft_ stays 0 here; pending_ alone holds back the next command until the bot is no longer
// busy or the cap runs out.
bool AutomationConsole::BotJump(const Line& line, bool begun, const std::string& why) {
  if (!begun) {
    Fail(line.number, std::string(line.command.name) + ": " + why);
    return false;
  }
  pending_ = Pending::BotJump;
  pendingCap_ = BOT_JUMP_FRAME_CAP;
  return true;
}

bool AutomationConsole::Autoplay(const Line& line) {
  // Does not wait, so a step or wait should follow to give the bot time to play. Turning it off
  // does not cut short a jump already planned.
  bot_.SetContinuous(line.command.on);
  return true;
}

bool AutomationConsole::Quit(const Line& /*line*/) {
  Finish(0);
  // False although nothing failed: it ends the loop in EndFrame, and the remaining lines are not
  // run.
  return false;
}

void AutomationConsole::Fail(int line, const std::string& why) {
  err_ << "error: line " << line << ": " << why << '\n' << std::flush;
  Finish(2);
}

// The last call decides the exit code. Frames may still come before the engine stops; finished_
// keeps EndFrame from running commands in them.
void AutomationConsole::Finish(int code) {
  finished_ = true;
  exitCode_ = code;
  scene_.engine().RequestQuit();
}

}  // namespace app
