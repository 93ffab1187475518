// A small release built with the publisher into a temporary folder: one bundle of each asset
// kind ("main.ab", shipped in the package) and one optional bundle depending on it.
#pragma once

#include "BundleTestSupport.h"
#include "publish/Publisher.h"

namespace bundletest {

inline constexpr const char* kHello = "Hello, \xE4\xB8\x96\xE7\x95\x8C\n";  // "Hello, 世界"
// pngBytes adds x + 16 * y to this, so in the 3 x 2 logo the last pixel (2, 1) is 0x20406080 + 18
// = 0x20406092. Only the alpha byte changes across the image.
inline constexpr std::uint32_t kLogoColour = 0x20406080;

struct ReleaseFixture {
  // Has to stay the first member: the three paths below are initialised from it, and it is
  // destroyed after them, taking the folder with it.
  TempFolder root;
  std::filesystem::path content = root / "content";
  std::filesystem::path server = root / "server";
  std::filesystem::path package = root / "package";
  Vexil::Publish::PublishResult result;

  ReleaseFixture() {
    writeFile(content / "text/hello.txt", std::string(kHello));
    // The name has upper-case letters while tests ask for "ui/logo.png", so loading it also
    // exercises the case-insensitive lookup.
    writeFile(content / "UI/Logo.png", pngBytes(3, 2, kLogoColour));
    writeFile(content / "mat/red.mat.json",
              R"({"shader": "Unlit/Color", "passCount": 2,
                  "properties": {"_Color": [1, 0, 0, 1], "_Cutoff": 0.5, "_MainTex": "UI/Logo.png"}})");
    writeFile(content / "prefabs/Panel.prefab.json",
              R"({"name": "Panel", "children": [{"name": "Label", "active": false}, {"name": "Icon"}]})");
    writeFile(content / "scenes/launch.scene.json",
              R"({"name": "Launch", "objects": [{"name": "LaunchRoot", "children": [{"name": "Camera"}]}]})");
    writeFile(content / "extra/notes.txt", std::string("optional"));
    writeFile(content / "release.json", R"({
      "Version": "1.0.7",
      "Bundles": [
        {"BundleName": "main.ab",
         "Assets": ["text/hello.txt", "UI/Logo.png", "mat/red.mat.json", "prefabs/Panel.prefab.json",
                    {"File": "scenes/launch.scene.json", "Path": "Scenes/Launch"}],
         "InstallBundle": true},
        {"BundleName": "extra", "Assets": ["extra/notes.txt"], "Dependencies": ["main.ab"],
         "Group": "extras", "OptionBundle": true}
      ]})");
    // Runs last because the files and release.json must be on disk by then. If it throws, root is
    // already built, so its destructor still removes the folder.
    result = Vexil::Publish::publish({content, server, package, "line/test", "Android"});
  }

  // Only joins the path; whether such a file exists is not checked.
  std::filesystem::path packageBundle(const std::string& name) const { return package / "Bundles" / name; }
  // Matches the name exactly and throws when there is none. The reference points into result, so
  // it lives no longer than the fixture.
  const Vexil::Publish::PublishedBundle& bundle(const std::string& name) const {
    for (const auto& b : result.bundles)
      if (b.bundleName == name) return b;
    throw std::runtime_error("no bundle " + name);
  }
};

}  // namespace bundletest
