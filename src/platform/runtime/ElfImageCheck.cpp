#include "platform/runtime/ElfImageCheck.h"

#include <elf.h>
#include <link.h>

#include <cstring>

namespace platform {
namespace {

// The ELF types of this process (ElfW picks the 32- or 64-bit ones).
using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#elif defined(__arm__)
constexpr int kMachine = EM_ARM;
#else
#error "unknown machine: add its ELF machine number"
#endif

constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
  return offset <= total && size <= total - offset;
}

}  // namespace

std::string elfImageProblem(std::span<const std::uint8_t> image) {
  if (image.size() < sizeof(Ehdr)) return "too short for an ELF header";
  Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF image";
  if (header.e_ident[EI_CLASS] != kClass || header.e_machine != kMachine) return "built for another machine";
  if (header.e_type != ET_DYN) return "not a shared library";
  if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0) return "bad program headers";
  const std::uint64_t total = image.size();
  if (!fits(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Phdr), total)) return "program headers cut off";
  bool loadable = false;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    Phdr segment;
    std::memcpy(&segment, image.data() + header.e_phoff + i * sizeof(Phdr), sizeof segment);
    if (segment.p_type == PT_LOAD) loadable = true;
    if (segment.p_filesz > 0 && !fits(segment.p_offset, segment.p_filesz, total)) return "a segment runs past the end";
  }
  if (!loadable) return "nothing to load";
  if (header.e_shnum > 0 && !fits(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize, total)) {
    return "section headers cut off";
  }
  return {};
}

}  // namespace platform
