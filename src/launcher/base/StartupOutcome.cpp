#include "launcher/base/StartupOutcome.h"

#include <utility>

namespace Game {
namespace {

struct State {
  bool handedOver = false;
  std::optional<std::string> lastDialog;
  bool lastWasChoice = false;
  bool declined = false;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void StartupOutcome::HandedOver() { state().handedOver = true; }
bool StartupOutcome::IsHandedOver() { return state().handedOver; }

void StartupOutcome::DialogShown(std::string title, std::string message, bool choice) {
  State& s = state();
  s.lastDialog = std::move(title) + ": " + std::move(message);
  s.lastWasChoice = choice;
  s.declined = false;
}

void StartupOutcome::DialogAnswered(bool second) { state().declined = state().lastWasChoice && second; }

std::optional<std::string> StartupOutcome::LastDialog() { return state().lastDialog; }
bool StartupOutcome::DeclinedLastChoice() { return state().declined; }

void StartupOutcome::Clear() { state() = State{}; }

}  // namespace Game
