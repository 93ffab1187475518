// Registers the runtime-support types the downloaded code reaches by name: the hot-update
// records and platform helpers, the resource records and the folder copy, under the
// framework's assembly "Vexil" (so "Vexil.HotPlatform, Vexil" resolves through the invoker).
#pragma once

namespace Vexil {

inline constexpr const char* kFrameworkAssembly = "Vexil";

// Called by Game::RegisterHotfixTypes.
void RegisterRuntimeTypes();

}  // namespace Vexil
