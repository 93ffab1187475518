/*
 * Starts, frames and ends the GUI on demand. A GUI call goes through GuiContext::forCall(), which
 * creates the context, installs a Render hook and an EndOfFrame hook and opens a frame; the hooks
 * then open and close the frames until one passes without a GUI call. The pointer state and the
 * Lifetime are shared by the whole process and have no lock, so they belong to the frame thread.
 * The functions that read results take them from the current context and give an empty answer when
 * there is none.
 */
#include "platform/gui/GuiSystem.h"

#include <imgui.h>

#include <stdexcept>

#include "platform/core/FrameLoop.h"
#include "platform/gui/GuiContext.h"
#include "platform/gui/GuiRenderer.h"
#include "platform/log/Log.h"
#include "platform/io/Files.h"

namespace platform {
namespace {

struct PointerState {
  std::optional<Vector2> position;
  bool pressed = false;
  // Adds up until it is read: two addWheel(1) calls before a frame give that frame 2.
  float wheel = 0;
};
PointerState g_pointer;

// The GUI's run: its context and the two frame hooks that bracket each frame's GUI events.
struct Lifetime {
  std::unique_ptr<detail::GuiContext> context;
  bool hooksInstalled = false;
  FrameLoop::HookId beginHook = 0;
  FrameLoop::HookId endHook = 0;
  bool usedThisFrame = false;
  // Kept outside the context, so that setRecording() works before the GUI starts and its choice
  // survives shutdown().
  bool recording = false;
};
Lifetime& lifetime() {
  static Lifetime life;
  return life;
}

// Leaves the context in place, so frameCount() still answers and the next GUI call carries on with
// the same one.
void removeHooks(Lifetime& life) {
  if (!life.hooksInstalled) return;
  FrameLoop::removeHook(life.beginHook);
  FrameLoop::removeHook(life.endHook);
  life.hooksInstalled = false;
}

void installHooks(Lifetime& life) {
  // The hooks capture nothing and look the state up when they run, so after a context is gone they
  // find null, not a dangling pointer.
  life.beginHook = FrameLoop::addHook(Phase::Render, [] {
    Lifetime& l = lifetime();
    l.usedThisFrame = false;
    if (l.context) l.context->beginFrame();
  });
  life.endHook = FrameLoop::addHook(Phase::EndOfFrame, [] {
    Lifetime& l = lifetime();
    if (l.context && l.context->inFrame()) l.context->endFrame();
    // A frame without GUI calls: stop framing until the next call.
    if (!l.usedThisFrame) removeHooks(l);
  });
  life.hooksInstalled = true;
}

}  // namespace

namespace detail {

GuiContext& GuiContext::forCall() {
  if (FrameLoop::currentPhase() != static_cast<int>(Phase::Render)) {
    throw std::logic_error("GUI calls belong in a GUI event (drawGui)");
  }
  Lifetime& life = lifetime();
  if (life.hooksInstalled && !(life.context && life.context->inFrame())) {
    // The hooks did not run this frame: the engine was reset and dropped them. A reset
    // engine gets a fresh GUI.
    life.hooksInstalled = false;
    // The flag is cleared without removeHooks(), since the stored ids name hooks that are already
    // gone.
    life.context.reset();
  }
  if (!life.context) {
    life.context = std::make_unique<GuiContext>();
    life.context->recording = life.recording;
  }
  if (!life.hooksInstalled) installHooks(life);
  // When the hooks were installed just now, the begin hook has not opened this frame, so it is
  // opened here.
  if (!life.context->inFrame()) life.context->beginFrame();
  life.usedThisFrame = true;
  return *life.context;
}

GuiContext* GuiContext::current() { return lifetime().context.get(); }

void GuiContext::shutdown() {
  Lifetime& life = lifetime();
  removeHooks(life);
  life.context.reset();
}

// Position and press are states that last from frame to frame, but the wheel is an amount: reading
// it sets it back to 0, or one scroll would count again in the next frame. With no pointer the
// returned position is only a filler, which hasPointer tells apart.
Vector2 consumePointer(bool& pressed, bool& hasPointer, float& wheel) {
  pressed = g_pointer.pressed;
  hasPointer = g_pointer.position.has_value();
  wheel = g_pointer.wheel;
  g_pointer.wheel = 0;
  return g_pointer.position.value_or(Vector2{});
}

}  // namespace detail

void GuiInput::setPointer(Vector2 position) { g_pointer.position = position; }
void GuiInput::clearPointer() { g_pointer.position.reset(); }
void GuiInput::setPressed(bool pressed) { g_pointer.pressed = pressed; }
void GuiInput::addWheel(float steps) { g_pointer.wheel += steps; }
std::optional<Vector2> GuiInput::pointer() { return g_pointer.position; }
bool GuiInput::pressed() { return g_pointer.pressed; }

bool GuiSystem::started() { return lifetime().context != nullptr; }

void GuiSystem::shutdown() { detail::GuiContext::shutdown(); }

void GuiSystem::setRecording(bool on) {
  Lifetime& life = lifetime();
  life.recording = on;
  if (life.context) life.context->recording = on;
}

// The reference points into the context, so it must not be kept across shutdown().
const std::vector<GuiRecord>& GuiSystem::lastFrame() {
  static const std::vector<GuiRecord> none;
  const auto* context = lifetime().context.get();
  return context ? context->lastRecords : none;
}

// Compares the whole text, tags included: a button given as "<b>OK</b>" is not found by "OK".
const GuiRecord* GuiSystem::find(std::string_view text, std::optional<GuiElement> element) {
  for (const GuiRecord& record : lastFrame()) {
    if (record.text == text && (!element || record.element == *element)) return &record;
  }
  return nullptr;
}

bool GuiSystem::hasRenderer() {
  const auto* context = lifetime().context.get();
  return context && context->renderer();
}

std::unique_ptr<Texture> GuiSystem::capture(Color background) {
  const auto* context = lifetime().context.get();
  if (!context || !context->renderer()) return nullptr;
  return context->renderer()->readBack(background);
}

bool GuiSystem::writePng(const std::string& path, Color background) {
  std::unique_ptr<Texture> frame;
  try {
    frame = capture(background);
  } catch (const std::exception& error) {
    Log::write(LogLevel::Error, "No GUI frame to write to " + path + ": " + error.what());
    return false;
  }
  if (!frame) {
    Log::write(LogLevel::Error, "No GUI frame to write to " + path + ": the GUI has drawn none");
    return false;
  }
  try {
    // The PNG is encoded before replaceAtomically() is entered, so a failed encoding leaves an
    // existing file as it was.
    Files::replaceAtomically(path, frame->encodePng());
  } catch (const std::exception& error) {
    Log::write(LogLevel::Error, "Cannot write the GUI frame to " + path + ": " + error.what());
    return false;
  }
  return true;
}

std::uint64_t GuiSystem::frameCount() {
  const auto* context = lifetime().context.get();
  return context ? context->framesEnded : 0;
}

}  // namespace platform
