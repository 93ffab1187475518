// Registers the render pipeline features' types: the custom effect with the volume system, and
// the three features with the type registry (so renderer settings can name them).
#pragma once

namespace CustomProcessing {

// Called once at start-up, after the framework's types.
void RegisterRenderingTypes();

}  // namespace CustomProcessing
