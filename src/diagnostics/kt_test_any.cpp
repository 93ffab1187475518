/*
 * Hands tmptxt to the referenced text element once at start, or logs a warning when the reference
 * yields null.
 */
#include "diagnostics/kt_test_any.h"

#include "framework/CDebug.h"

void kt_test_any::start() {
  if (platform::Text* element = text.get()) {
    element->setText(tmptxt);
    return;
  }
  CDEBUG_LOG_WARNING("kt_test_any: no text element to show \"" + tmptxt + "\" in", this);
}
