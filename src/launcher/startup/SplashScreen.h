// SplashScreen: the one component of the first scene. At creation it reads the package
// configuration from the app package, builds the splash steps its list names (entries of
// unknown kinds are skipped), and plays them one after the other as one routine; after the
// last step, in that same frame, it hands over: instantiates the root template `Vexil`,
// names the new object "Vexil" and destroys its own object. With no steps the hand-over
// happens within the creation step.
#pragma once

#include <boost/describe.hpp>
#include <memory>
#include <vector>

#include "launcher/base/SplashProcedure.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Image.h"

namespace Game::Splash {

class SplashScreen : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "Game.Splash.SplashScreen";
  // The name the root object gets at the hand-over.
  static constexpr const char* kRootName = "Vexil";

  // The framework's root object, with the framework's components and AppEntry.
  platform::Ref<platform::ObjectTemplate> Vexil;
  // The full-screen image that image steps draw on; its object is shown and hidden by them.
  platform::Ref<platform::Image> ScreenImg;

  // The steps built at creation, in playing order.
  const std::vector<std::unique_ptr<SplashProcedure>>& Steps() const { return m_steps; }

 protected:
  void onCreate() override;

 private:
  platform::Routine PlaySteps();
  void HandOver();

  std::vector<std::unique_ptr<SplashProcedure>> m_steps;

  BOOST_DESCRIBE_CLASS(SplashScreen, (), (Vexil, ScreenImg), (), ())
};

}  // namespace Game::Splash
