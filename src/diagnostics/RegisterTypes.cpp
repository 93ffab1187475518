/*
 * Describes the diagnostics behaviours to the shared type registry, each under its own kTypeName
 * with platform.Behaviour as the named base. Fields go in as a name and a member pointer. The
 * private fields of kt_test_anim and kt_test_any are reachable only because those classes declare
 * this function a friend, so its signature must stay in step with theirs.
 */
#include "diagnostics/RegisterTypes.h"

#include "diagnostics/BitTerrain.h"
#include "diagnostics/ExportToPng.h"
#include "diagnostics/ProfileInfoDebugger.h"
#include "diagnostics/kt_test_anim.h"
#include "diagnostics/kt_test_any.h"
#include "diagnostics/kt_test_resource.h"
#include "platform/types/TypeRegistry.h"

void RegisterDiagnosticsTypes() {
  auto& registry = platform::TypeRegistry::shared();
  constexpr const char* kBehaviour = "platform.Behaviour";
  // The name string and the member pointer are independent: renaming a member leaves the
  // registered name unchanged unless the string is edited too.
  registry.add(platform::TypeInfo::of<ProfileInfoDebugger>(ProfileInfoDebugger::kTypeName, {kBehaviour})
                   .field("MaxRows", &ProfileInfoDebugger::MaxRows)
                   .field("IsDebugger", &ProfileInfoDebugger::IsDebugger));
  registry.add(platform::TypeInfo::of<ExportToPng>(ExportToPng::kTypeName, {kBehaviour}));
  registry.add(platform::TypeInfo::of<BitTerrain>(BitTerrain::kTypeName, {kBehaviour})
                   .field("controlTexture", &BitTerrain::controlTexture)
                   .field("splatTextures", &BitTerrain::splatTextures)
                   .field("terrainMaterial", &BitTerrain::terrainMaterial)
                   .field("textureResolution", &BitTerrain::textureResolution));
  // kt_test_anim::update reads animator, test and trigger, and sets test back to false after one
  // firing.
  registry.add(platform::TypeInfo::of<kt_test_anim>(kt_test_anim::kTypeName, {kBehaviour})
                   .field("animator", &kt_test_anim::animator)
                   .field("test", &kt_test_anim::test)
                   .field("trigger", &kt_test_anim::trigger)
                   .field("boolKey", &kt_test_anim::boolKey)
                   .field("playKey", &kt_test_anim::playKey));
  registry.add(platform::TypeInfo::of<kt_test_any>(kt_test_any::kTypeName, {kBehaviour})
                   .field("text", &kt_test_any::text)
                   .field("tmptxt", &kt_test_any::tmptxt));
  registry.add(platform::TypeInfo::of<kt_test_resource>(kt_test_resource::kTypeName, {kBehaviour}));
}
