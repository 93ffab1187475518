// Reaches what the hot-update loader's tests and benchmark set and run: the update package's
// state as a completed update flow leaves it (support/PatchwayXTestAccess.h), and the loader's
// private steps.
#pragma once

#include <optional>

#include "hotfix/ProcedureLoadHotfix.h"
#include "support/PatchwayXTestAccess.h"

namespace Game {
// Runs the loader's private steps and stands in for the engine's editor.
class ProcedureLoadHotfixTestAccess {
 public:
  static platform::Task<> run() { return ProcedureLoadHotfix::PrepareHotfixDll(); }
  static platform::Task<ProcedureLoadHotfix::DllList> checkLocal() { return ProcedureLoadHotfix::CheckLocalHotfixMD5(); }
  static void standInForEditor(std::optional<bool> editor) { ProcedureLoadHotfix::s_editorStandIn = editor; }
};
}  // namespace Game
