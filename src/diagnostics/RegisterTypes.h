// Registers the debug overlay, the developer tools and the test behaviours.
#pragma once

void RegisterDiagnosticsTypes();
