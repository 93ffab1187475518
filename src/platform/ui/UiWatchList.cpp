/*
 * Holds the watched texts, progress bars and dialogs in one process-wide list, in the order added.
 * Entries whose object is gone stay until entries() next drops them.
 */
#include "platform/ui/UiWatchList.h"

#include <algorithm>

namespace platform {

namespace {

std::vector<std::pair<UiWatchList::Id, UiWatchList::Entry>>& list() {
  static std::vector<std::pair<UiWatchList::Id, UiWatchList::Entry>> entries;
  return entries;
}

UiWatchList::Id add(UiWatchList::Entry entry) {
  // Kept apart from the list, so ids start at 1 and are not reused after remove() or clear().
  static UiWatchList::Id last = 0;
  list().emplace_back(++last, std::move(entry));
  return last;
}

bool alive(const UiWatchList::Entry& entry) {
  if (const auto* t = std::get_if<WatchedText>(&entry)) return static_cast<bool>(t->text);
  if (const auto* p = std::get_if<WatchedProgress>(&entry)) return static_cast<bool>(p->bar);
  // std::get throws for any other alternative, so a new entry type needs its own branch above.
  return static_cast<bool>(std::get<DialogView>(entry).root);
}

}  // namespace

UiWatchList::Id UiWatchList::addText(Ref<Text> text, std::string label, bool capture) {
  return add(WatchedText{std::move(text), std::move(label), capture});
}

UiWatchList::Id UiWatchList::addProgress(Ref<ProgressBar> bar, std::string label) {
  return add(WatchedProgress{std::move(bar), std::move(label)});
}

UiWatchList::Id UiWatchList::addDialog(DialogView dialog) { return add(std::move(dialog)); }

void UiWatchList::remove(Id id) {
  std::erase_if(list(), [id](const auto& e) { return e.first == id; });
}

void UiWatchList::clear() { list().clear(); }

std::vector<std::pair<UiWatchList::Id, UiWatchList::Entry>> UiWatchList::entries() {
  std::erase_if(list(), [](const auto& e) { return !alive(e.second); });
  // Returns a copy, so the caller can add or remove entries while looping over it.
  return list();
}

}  // namespace platform
