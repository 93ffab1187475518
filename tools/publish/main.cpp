// vexil-publish: builds a release (bundles, manifests, download-server layout, app-package
// folder) from a content folder. See Publisher.h for the description file.
#include <CLI/CLI.hpp>

#include <iostream>

#include "publish/Publisher.h"

int main(int argc, char** argv) {
  Vexil::Publish::PublishOptions options;
  CLI::App app{"Builds the asset bundles and manifests of a release"};
  app.add_option("--content", options.content, "content folder with the description file")->required();
  app.add_option("--server-root", options.serverRoot, "root folder of the download server's files")->required();
  app.add_option("--package", options.package, "the app package's assets folder")->required();
  app.add_option("--sub", options.sub, "release line under the server root")->capture_default_str();
  app.add_option("--platform", options.platform, "platform folder name (Android, IOS, Windows)")
      ->capture_default_str();
  app.add_option("--description", options.description, "description file inside the content folder")
      ->capture_default_str();
  app.add_option("--modules", options.modules, "folder of the hot-update module files (default: the content folder)");
  app.add_option("--create-time", options.createTime, "the module manifest's CreateTime (default: now, UTC)");
  CLI11_PARSE(app, argc, argv);

  try {
    const auto result = Vexil::Publish::publish(options);
    for (const auto& bundle : result.bundles)
      std::cout << bundle.bundleName << " " << bundle.hash << " " << bundle.size
                << (bundle.packageFile ? " (in package)" : "") << "\n";
    for (const auto& module : result.modules)
      std::cout << module.dllName << " " << module.dllMd5 << " " << module.size << (module.isAot ? " (metadata)" : "")
                << "\n";
    std::cout << "download folder: " << result.downloadFolder.string() << "\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "vexil-publish: " << error.what() << "\n";
    return 1;
  }
}
