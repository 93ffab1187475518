// Code built against the launcher that reads a member the launcher marks obsolete ("作废"):
// a module build must refuse it.
#include "launcher/base/AppEntry.h"

int lastLoginServer() { return Game::AppEntry::LastLoginServerId; }
