#include "patchway/Bundle.h"

namespace Patchway::Runtime {

void Bundle::CopyFrom(const Bundle& bundle) {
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
