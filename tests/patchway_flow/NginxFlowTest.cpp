// The update flow against nginx from Debian as the static host (support/NginxServer.h), serving
// the release folder. Skipped only when the nginx binary is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FlowTestBase.h"
#include "support/NginxServer.h"

namespace {

using namespace flowtest;

using testsupport::findNginx;
using Nginx = testsupport::NginxServer;

// Swaps the static host under the shared flow: the base's settings handler asks serverRootUrl()
// for the download root, so the run itself needs no nginx-specific steps.
class NginxFlowTest : public FlowTestBase {
 protected:
  // Dereferences nginx, which is null until the test body sets it, so the server must be started
  // before the flow loads its settings.
  std::string serverRootUrl() override { return nginx->baseUrl(); }
  std::unique_ptr<Nginx> nginx;
};

TEST_F(NginxFlowTest, FirstStartDownloadsTheReleaseFromNginx) {
  const auto binary = findNginx();
  if (!binary) GTEST_SKIP() << "nginx binary not found (/usr/sbin/nginx): the nginx run is skipped";
  Release release(serverRoot.path(), "5.0");
  release.add({.name = "ui_main.ab", .bytes = std::string(300000, 'u')})
      .add({.name = "base", .bytes = std::string(1, 'b'), .hash = "h1"})
      .add({.name = "extra.ab", .bytes = "x", .optional = true});
  release.publish();
  // The package records base with the same hash "h1" as the release, so base counts as up to date
  // and 4.0 becomes the local version.
  writeManifest(installManifest(), release.entries({"base"}), "4.0");
  testsupport::openToEveryone(serverRoot.path());  // nginx's worker runs as nobody under root
  nginx = std::make_unique<Nginx>(*binary, serverRoot.path());

  runAccepting();

  EXPECT_TRUE(visual().errors.empty()) << (visual().errors.empty() ? "" : visual().errors[0]);
  // Only ui_main.ab counts towards the 300000: base and extra.ab hold one byte each, so listing
  // both would give 300002.
  EXPECT_EQ(visual().callsBesidesProgress(),
            (std::vector<std::string>{"HideDownloadProgress", "StateChange(0)", "SetVersion(N/A,N/A)", "StateChange(1)",
                                      "StateChange(2)", "SetVersion(4.0,5.0)", "DownloadConfirm(300000)",
                                      "StateChange(3)", "HideDownloadProgress", "StateChange(4)"}));
  EXPECT_TRUE(visual().progressOnlyWhileDownloading());
  EXPECT_EQ(readFile(bundleFolder() / "ui_main.ab"), release.spec("ui_main.ab").bytes);
  EXPECT_FALSE(fs::exists(bundleFolder() / "base"));  // shipped in the package
  const auto persisted = readPersisted();
  EXPECT_EQ(persisted->Version, "5.0");
  // The packaged entry stays first and the download is appended, although the release lists
  // ui_main.ab before base.
  EXPECT_EQ(namesOf(*persisted), (std::vector<std::string>{"base", "ui_main.ab"}));
  const std::string log = nginx->accessLog();
  // The escaped quote closes the logged request line, so the 200 matched after it is the response
  // status.
  EXPECT_NE(log.find("GET /line/Bundles/Android/PatchManifest.json HTTP/1.1\" 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET " + release.path("ui_main.ab") + " HTTP/1.1\" 200"), std::string::npos) << log;
  EXPECT_EQ(log.find("extra"), std::string::npos) << log;
  ASSERT_TRUE(PatchwayX::BundleMgr());
  EXPECT_EQ(PatchwayX::BundleMgr()->Version(), "5.0");
}

}  // namespace
