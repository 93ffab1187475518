#include "patchway/Bundle.h"

namespace Patchway::Runtime {

void Bundle::CopyFrom(const Bundle& bundle) {
  // Copying an entry into itself changes nothing, and must write nothing: the entry may be a
  // remote manifest's, read by the frame thread while a background writer records it.
  if (&bundle == this) return;
  BundleName = bundle.BundleName;
  Assets = bundle.Assets;
  Dependencies = bundle.Dependencies;
  Hash = bundle.Hash;
  Size = bundle.Size;
  Group = bundle.Group;
  OptionBundle = bundle.OptionBundle;
  ShaderBundle = bundle.ShaderBundle;
  InstallBundle = bundle.InstallBundle;
}

}  // namespace Patchway::Runtime
