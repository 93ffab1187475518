/*
 * Switches the debug overlay on and, given a folder, adds a component that clicks through the
 * overlay by itself. On each update it advances a fixed table of steps, finds the click target by
 * its text among the records of the last drawn frame, and saves pictures through the GUI system.
 */
#include "OverlayDemo.h"

#include <optional>
#include <string>

#include "diagnostics/ProfileInfoDebugger.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/gui/GuiSystem.h"
#include "platform/io/Files.h"

namespace Vexil::App {
namespace {

// Kept outside the component, so the launcher can still read the count after it has reset the
// engine.
int g_framesWritten = 0;

// One step of the walk: press what was drawn with a text (empty: nothing), then write a frame.
struct Step {
  const char* press;
  const char* frame;
};
// Order matters, as each press needs a button that the earlier steps brought up. The fps entry is
// a marker handled in press; other texts must equal the drawn text in full, markup included. A
// null frame name clicks without saving a picture.
constexpr Step kSteps[] = {
    {"", "overlay-window"},
    {"<fps>", "overlay-panel-Log"},
    {"Memory", "overlay-panel-Memory"},
    {"Screen", "overlay-panel-Screen"},
    {"System", "overlay-panel-System"},
    {"Environment", "overlay-panel-Environment"},
    {"Log", nullptr},
    {"<size=30>隐藏窗口</size>", "overlay-window-again"},
};
// Frames between two steps: the press, the release, and the layout settling.
constexpr int kFramesPerStep = 6;
constexpr double kStartAfterSeconds = 1.5;

class OverlayWalk : public platform::Behaviour {
 public:
  std::filesystem::path folder;

 protected:
  // Each step takes six updates: press on 1, release on 2, picture on 6. The eight steps thus end
  // after 48 updates, and later calls return at once.
  void update() override {
    // Let the start-up log a few lines first.
    if (m_step >= std::size(kSteps) || platform::Time::realTimeSinceStart() < kStartAfterSeconds) return;
    ++m_frame;
    const Step& step = kSteps[m_step];
    if (m_frame == 1 && *step.press) press(step.press);
    if (m_frame == 2) platform::GuiInput::setPressed(false);
    if (m_frame < kFramesPerStep) return;
    platform::GuiInput::clearPointer();
    if (step.frame && platform::GuiSystem::writePng((folder / (std::string(step.frame) + ".png")).string())) {
      ++g_framesWritten;
    }
    m_frame = 0;
    ++m_step;
  }

 private:
  static void press(const std::string& text) {
    const platform::GuiRecord* target = nullptr;
    for (const platform::GuiRecord& record : platform::GuiSystem::lastFrame()) {
      const bool fps = text == "<fps>" && record.text.find("FPS:") != std::string::npos;
      if ((fps || record.text == text) && record.element != platform::GuiElement::Window) {
        target = &record;
        break;
      }
    }
    // With no match nothing is pressed, yet the step still runs its course and saves its picture.
    if (!target) return;
    platform::GuiInput::setPointer({target->rect.x + target->rect.width / 2, target->rect.y + target->rect.height / 2});
    platform::GuiInput::setPressed(true);
  }

  std::size_t m_step = 0;
  int m_frame = 0;
};

}  // namespace

void OverlayDemo::start(const std::filesystem::path& framesDir) {
  ProfileInfoDebugger::Ins()->IsDebugger = true;
  if (framesDir.empty() || !platform::Files::createFolders(framesDir)) return;
  platform::GuiSystem::setRecording(true);
  platform::SceneObject* walker = platform::SceneObject::create("OverlayDemo");
  // The launcher loads its first scene after this call, and the walker has to survive that.
  walker->keepAcrossSceneLoads();
  walker->addComponent<OverlayWalk>()->folder = framesDir;
}

int OverlayDemo::framesWritten() { return g_framesWritten; }

}  // namespace Vexil::App
