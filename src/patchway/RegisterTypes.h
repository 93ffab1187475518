// Registers the update package's types (the routine host component and the settings asset).
#pragma once

namespace Patchway::Runtime {

// Called once at start-up, after the framework's types.
void RegisterPatchwayTypes();

}  // namespace Patchway::Runtime
