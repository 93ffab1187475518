// vexil-make-metadata IN OUT: writes the supplementary-metadata image described by the text
// file IN (first line: the host module; each further non-empty line: one generic instance).
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/runtime/MetadataImage.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vexil-make-metadata IN OUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  platform::MetadataImage image;
  std::string line;
  if (!std::getline(in, image.hostModule) || image.hostModule.empty()) {
    std::cerr << "vexil-make-metadata: " << argv[1] << " names no host module\n";
    return 1;
  }
  while (std::getline(in, line))
    if (!line.empty()) image.entries.push_back(line);
  try {
    const auto bytes = image.encode();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "vexil-make-metadata: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
