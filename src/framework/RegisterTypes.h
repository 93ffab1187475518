// Registers the framework's component and procedure base types with the type registry.
#pragma once

namespace Vexil {

// Called once at start-up, after the platform's types (a second call replaces the entries).
void RegisterFrameworkTypes();

}  // namespace Vexil
