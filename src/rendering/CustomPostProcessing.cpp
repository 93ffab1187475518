/*
 * Defaults for an effect that overrides only what it must: nothing to dispose, after
 * post-processing, order 0.
 */
#include "rendering/CustomPostProcessing.h"

namespace CustomProcessing {

void CustomPostProcessing::Dispose(bool) {}

CustomPostProcessInjectionPoint CustomPostProcessing::InjectionPoint() const {
  return CustomPostProcessInjectionPoint::AfterPostProcess;
}

std::int32_t CustomPostProcessing::OrderInInjectionPoint() const { return 0; }

}  // namespace CustomProcessing
