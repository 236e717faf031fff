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
#include "game/scene/GameSceneBuilder.h"
#include "game/ui/MenuManager.h"

namespace app {
namespace {

// How long jumpto and fall wait for the character to rest or fall: 12 s of frames.
constexpr int BOT_JUMP_FRAME_CAP = 720;

}  // namespace

void AutomationConsole::LogTail::Write(engine::LogLevel level, std::string_view text) {
  if (lines_.size() >= LOG_LIMIT) {
    lines_.pop_front();
    ++dropped_;
  }
  lines_.push_back({level, std::string(text)});
}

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
  engine::Log::RemoveSink(log_);
}

bool AutomationConsole::LoadScript(std::istream& script) {
  std::string text;
  int number = 0;
  while (std::getline(script, text)) {
    ++number;
    ParsedLine parsed = ParseConsoleLine(text);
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

void AutomationConsole::ReadFrom(std::istream& lines) {
  stream_ = &lines;
}

std::optional<AutomationConsole::Line> AutomationConsole::Next() {
  if (!script_.empty()) {
    Line line = std::move(script_.front());
    script_.pop_front();
    return line;
  }
  std::string text;
  while (stream_ != nullptr && std::getline(*stream_, text)) {
    ++lineNumber_;
    ParsedLine parsed = ParseConsoleLine(text);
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

void AutomationConsole::EndFrame(engine::Engine& /*engine*/) {
  if (finished_) {
    return;
  }
  if (framesLeft_ > 0 && --framesLeft_ > 0) {
    return;
  }
  switch (pending_) {
    case Pending::BotJump:
      if (bot_.busy() && --pendingCap_ > 0) {
        return;
      }
      pending_ = Pending::None;
      break;
    case Pending::HoldRelease:
    case Pending::ClickRelease:
      pointer_.Release(pendingAt_);
      pending_ = Pending::None;
      framesLeft_ = 1;
      return;
    case Pending::None:
      break;
  }
  while (!finished_ && framesLeft_ == 0 && pending_ == Pending::None) {
    const std::optional<Line> line = Next();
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

bool AutomationConsole::Execute(const Line& line) {
  const ConsoleCommand& c = line.command;
  using Kind = ConsoleCommand::Kind;
  switch (c.kind) {
    case Kind::Step:
      framesLeft_ = c.number;
      return true;
    case Kind::Wait:
      framesLeft_ = static_cast<long long>(std::ceil(c.seconds / FRAME - 1e-6));
      return true;
    case Kind::Press:
      pointer_.Press(c.point ? *c.point : pointer_.PlayFieldPoint());
      framesLeft_ = 1;
      return true;
    case Kind::Release:
      pointer_.Release(c.point ? *c.point : pointer_.position());
      framesLeft_ = 1;
      return true;
    case Kind::Hold: {
      const engine::Vector2 at = c.point ? *c.point : pointer_.PlayFieldPoint();
      pointer_.Press(at);
      pending_ = Pending::HoldRelease;
      pendingAt_ = at;
      framesLeft_ = std::max<long long>(1, std::llround(c.seconds / FRAME));
      return true;
    }
    case Kind::Click: {
      const std::optional<engine::Vector2> at = pointer_.WidgetCentre(c.text);
      if (!at) {
        Fail(line.number, "no visible UI element named " + c.text + " takes a click");
        return false;
      }
      pointer_.Press(*at);
      pending_ = Pending::ClickRelease;
      pendingAt_ = *at;
      framesLeft_ = 1;
      return true;
    }
    case Kind::Type:
    case Kind::Select: {
      const bool typing = c.kind == Kind::Type;
      ui_.UpdateLayout();
      const std::optional<engine::UiSystem::WidgetInfo> widget = ui_.FindWidget(c.name);
      auto* field = widget ? dynamic_cast<engine::InputField*>(widget->widget) : nullptr;
      auto* dropdown = widget ? dynamic_cast<engine::Dropdown*>(widget->widget) : nullptr;
      if (typing ? field == nullptr : dropdown == nullptr) {
        Fail(line.number,
             "no visible " + std::string(typing ? "input field" : "dropdown") + " named " + c.name);
        return false;
      }
      if (typing) {
        field->SetText(c.text);  // filtered as the keyboard's text is; fires the change
      } else if (c.number >= static_cast<long long>(dropdown->options().size())) {
        Fail(line.number, c.name + " has no option " + std::to_string(c.number));
        return false;
      } else {
        dropdown->SetValue(static_cast<int>(c.number));
      }
      framesLeft_ = 1;
      return true;
    }
    case Kind::Key:
      input_.InjectKeyDown(c.text == "escape" ? engine::KeyCode::Escape
                                              : engine::KeyCode::LeftArrow);
      framesLeft_ = 1;
      return true;
    case Kind::Raise: {
      game::GameEvent* channel = scene_.channels().FindGameEvent(c.text);
      if (channel == nullptr) {
        Fail(line.number, "no payload-less channel named " + c.text);
        return false;
      }
      channel->Raise();
      return true;
    }
    case Kind::State:
      out_ << StateSnapshot::Take(scene_, ui_, &bot_, log_.Take()).dump() << '\n' << std::flush;
      return true;
    case Kind::Screenshot:
      if (hooks_.setDrawing) {
        hooks_.setDrawing(true);
        drawing_ = true;
      }
      if (hooks_.screenshot) {
        hooks_.screenshot(c.text);
      }
      framesLeft_ = 1;
      return true;
    case Kind::Stage:
      // A level button is pressed from the start menu, so the player has left the run by then:
      // what the run had open would otherwise stay over the new stage.
      for (const char* id :
           {game::GameSceneBuilder::IN_GAME_UI_ID, game::GameSceneBuilder::GAME_OVER_MENU_ID,
            game::GameSceneBuilder::LEVEL_COMPLETE_MENU_ID}) {
        scene_.menuManager().CloseMenu(id);
      }
      scene_.gameState().currentStage = static_cast<int>(c.number);
      scene_.channels().gameRestartEvent->Raise();
      return true;
    case Kind::JumpTo:
    case Kind::Fall: {
      std::string why;
      const bool begun = c.kind == Kind::Fall ? bot_.Fall(why)
                                              : c.number <= INT32_MAX &&
                                                    bot_.JumpTo(static_cast<int>(c.number), why);
      if (!begun) {
        Fail(line.number, (c.kind == Kind::Fall ? "fall: " : "jumpto: ") +
                              (why.empty() ? "no building " + std::to_string(c.number) : why));
        return false;
      }
      pending_ = Pending::BotJump;
      pendingCap_ = BOT_JUMP_FRAME_CAP;
      return true;
    }
    case Kind::Autoplay:
      bot_.SetContinuous(c.on);
      return true;
    case Kind::Quit:
      Finish(0);
      return false;
  }
  return true;
}

void AutomationConsole::Fail(int line, const std::string& why) {
  err_ << "error: line " << line << ": " << why << '\n' << std::flush;
  Finish(2);
}

void AutomationConsole::Finish(int code) {
  finished_ = true;
  exitCode_ = code;
  scene_.engine().RequestQuit();
}

}  // namespace app
