// App services: quitting, opening addresses, build facts, asset unloading and collection.
// Frame thread, except quitRequested() and the read-only facts (any thread).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/AsyncOperation.h"

namespace platform {

class Application {
 public:
  // Asks the frame loop to end cleanly after the current frame.
  static void quit();
  static bool quitRequested();

  // Hands `url` to the system's opener: recorded (openedURLs) and logged ("Open URL: <url>").
  static void openURL(std::string_view url);
  static std::vector<std::string> openedURLs();

  // The app's version text (a build setting).
  static std::string version();
  // Always false: this is never the engine's editor.
  static bool isEditor() { return false; }
  static bool isDebugBuild();

  // Frees loaded assets that nothing refers to (no Ref, no holder besides the cache).
  // Runs at once; the returned operation is done.
  static std::shared_ptr<AsyncOperation> unloadUnusedAssets();
  // Asset stores other than the resource folders (asset bundles) join unloadUnusedAssets here.
  static std::size_t addUnloadUnusedHandler(std::function<void()> handler);
  static void removeUnloadUnusedHandler(std::size_t id);
  static std::size_t unloadUnusedAssetsCount();
  // A full collection: releases what was only waiting for one (there is no managed heap; this
  // counts the request and drops cached assets already destroyed).
  static void collectGarbage();
  static std::size_t collectGarbageCount();
};

}  // namespace platform
