// Registers the hot-update target's types: the hot-update loader procedure, and the module
// compiled ahead of time into the app ("Vexil.Hotfix") whose generic code the downloaded
// supplementary metadata completes, and the runtime-support types the downloaded code reaches
// by name (RegisterRuntimeTypes.h).
#pragma once

#include <string>
#include <vector>

namespace Game {

// The ahead-of-time module the app declares to the supplementary-metadata loader.
inline constexpr const char* kHotfixAotModuleName = "Vexil.Hotfix";
// The generic instances that module's own code holds; a metadata image for it lists at least these.
std::vector<std::string> HotfixAotModuleEntries();

// Called once at start-up, after the launcher base's types.
void RegisterHotfixTypes();

}  // namespace Game
