/*
 * Finds the root canvases, sorts them, has their layouts rebuilt, then paints each object tree
 * depth first. Rectangles flow down as arguments: a canvas starts from the screen's, and each
 * object's resolved rectangle becomes the parent rectangle of its children. An inactive or
 * destroyed object ends the walk for everything beneath it, both when collecting and when drawing.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {

void collectCanvases(SceneObject& object, std::vector<Canvas*>& out) {
  if (object.isDestroyed() || !object.isActive()) return;
  if (auto* canvas = object.getComponent<Canvas>(); canvas && canvas->enabled()) {
    out.push_back(canvas);
    return;  // canvases inside draw as part of this one
  }
  // A disabled canvas does not end the search; enabled ones beneath it are still collected.
  for (SceneObject* child : object.children()) collectCanvases(*child, out);
}

void collectScene(Scene* scene, std::vector<Canvas*>& out) {
  if (!scene) return;
  for (SceneObject* root : scene->rootObjects()) collectCanvases(*root, out);
}

void drawObject(PixelBuffer& target, SceneObject& object, const UiRect& parentRect, bool isRoot) {
  if (object.isDestroyed() || !object.isActive()) return;
  UiRect rect = parentRect;
  // A root canvas keeps the screen rectangle even if it has a placement, as in
  // UiPlacement::rectOf.
  if (!isRoot) {
    if (const auto* rt = object.getComponent<UiPlacement>()) rect = rt->rectIn(parentRect);
  }
  const UiRect clip = target.bounds();
  for (Graphic* graphic : object.getComponents<Graphic>()) {
    if (graphic->enabled()) graphic->draw(target, rect, clip);
  }
  for (SceneObject* child : object.children()) drawObject(target, *child, rect, false);
}

}  // namespace

std::vector<Canvas*> UiRenderer::rootCanvases() {
  std::vector<Canvas*> canvases;
  for (std::size_t i = 0; i < SceneManager::sceneCount(); ++i) collectScene(SceneManager::sceneAt(i), canvases);
  collectScene(SceneManager::persistentScene(), canvases);
  // Stability keeps ties in collection order, so persistent canvases land over others of equal
  // sortingOrder.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  return canvases;
}

void UiRenderer::render(PixelBuffer& target) {
  const std::vector<Canvas*> canvases = rootCanvases();
  // A separate pass, so drawing starts only after every canvas has been laid out.
  for (Canvas* canvas : canvases) LayoutGroup::rebuildLayoutImmediate(*canvas->sceneObject());
  for (Canvas* canvas : canvases) drawObject(target, *canvas->sceneObject(), Screen::rect(), true);
}

PixelBuffer UiRenderer::renderScreen(Color background) {
  PixelBuffer buffer(Screen::width(), Screen::height(), background);
  render(buffer);
  return buffer;
}

}  // namespace platform
