// vexil-devserver: the local download server and game web server for the demo and the tests.
// Its first line on standard output is "listening on http://127.0.0.1:PORT"; it serves until
// SIGINT or SIGTERM and then exits 0.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <sstream>
#include <thread>

#include "DevServer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  CLI::App app{"Static file host and game web server with fault injection"};
  std::string root, replies, faults, logFile;
  int port = 0;
  app.add_option("--root", root, "folder served as static files")->required()->check(CLI::ExistingDirectory);
  app.add_option("--port", port, "port on 127.0.0.1; 0 lets the system pick")->check(CLI::Range(0, 65535));
  app.add_option("--replies", replies, "folder of reply files for the game web server's endpoints")
      ->check(CLI::ExistingDirectory);
  app.add_option("--faults", faults, "JSON file of faults per path")->check(CLI::ExistingFile);
  app.add_option("--log", logFile, "file that receives one line per request");
  CLI11_PARSE(app, argc, argv);

  devserver::Settings settings;
  settings.root = root;
  if (!replies.empty()) settings.replies = fs::path(replies);
  if (!faults.empty()) {
    std::ifstream in(faults, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
      settings.faults = devserver::FaultTable::parse(text.str());
    } catch (const std::exception& error) {
      std::cerr << "vexil-devserver: " << faults << ": " << error.what() << "\n";
      return 2;
    }
  }

  // Signals are taken by one thread with sigwait; every other thread keeps them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  devserver::DevServer server(std::move(settings));
  if (!logFile.empty() && !server.log().mirrorTo(logFile)) {
    std::cerr << "vexil-devserver: cannot open the log file " << logFile << "\n";
    return 2;
  }
  int bound = server.bind(port);
  if (bound <= 0) {
    std::cerr << "vexil-devserver: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }

  std::atomic<bool> signalled{false};
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    signalled = true;
    server.shutdown();
  });
  std::printf("listening on http://127.0.0.1:%d\n", bound);
  std::fflush(stdout);

  bool served = server.serve();
  // serve() also ends when the server fails: let the waiter go in that case.
  if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return served ? 0 : 1;
}
