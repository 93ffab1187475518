// vexil-gameserver: the test game server on 127.0.0.1 for the demo. Its first line on
// standard output is "listening on 127.0.0.1:PORT"; then one line per hello and message. It
// serves until SIGINT or SIGTERM and then exits 0.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "GameServer.h"

int main(int argc, char** argv) {
  CLI::App app{"Game server speaking the native TCP library's framing, on 127.0.0.1"};
  int port = 0;
  std::string safeCode;
  app.add_option("--port", port, "port on 127.0.0.1; 0 lets the system pick")->check(CLI::Range(0, 65535));
  app.add_option("--safe-code", safeCode, "test bytes a client's hello must carry; empty: any");
  CLI11_PARSE(app, argc, argv);

  // Wait for the signals on this thread; block them before the server's thread starts.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  gameserver::Settings settings;
  if (!safeCode.empty()) settings.safeCode = safeCode;
  std::mutex out;
  settings.log = [&out](const std::string& line) {
    std::lock_guard lock(out);
    std::cout << "gameserver: " << line << std::endl;
  };
  gameserver::GameServer server(std::move(settings));
  try {
    const auto bound = server.start(static_cast<std::uint16_t>(port));
    std::lock_guard lock(out);
    std::cout << "listening on 127.0.0.1:" << bound << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "vexil-gameserver: " << error.what() << "\n";
    return 1;
  }
  int received = 0;
  sigwait(&signals, &received);
  server.stop();
  return 0;
}
