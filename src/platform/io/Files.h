// Whole-file operations on real files.
//
//   readAllBytes / readAllText           throw FileError when the file cannot be read
//   writeAllBytes / writeAllText         plain write (creates or truncates)
//   replaceAtomically                    temp beside the target, flush, fsync, rename, fsync the
//                                        folder: a crash leaves either the old file or the new one
//   *Async                               the same on a pool thread, as a BackgroundOperation
//   createFolders, listFiles, holdsExactly, exists, fileExists, folderExists, remove
//   temporaryOwner, removeLeftoverTemporaries   the writers' temporaries and their clean-up
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/thread/BackgroundOperation.h"

namespace platform {

using Bytes = std::vector<std::byte>;

class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

class Files {
 public:
  static Bytes readAllBytes(const std::filesystem::path& path);
  static std::string readAllText(const std::filesystem::path& path);
  static void writeAllBytes(const std::filesystem::path& path, std::span<const std::byte> bytes);
  static void writeAllText(const std::filesystem::path& path, std::string_view text);
  // Replaces (or creates) `path` so that a crash at any moment leaves the old or the new content.
  static void replaceAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes);
  static void replaceAtomically(const std::filesystem::path& path, std::string_view text);
  // The writing process of a temporary that replaceAtomically (or a writer naming its own the
  // same way, with an "f" before the number) leaves beside its target while it writes:
  // "." + target + ".tmp-" + pid + "-" + ["f"] + number. Nothing for any other name.
  static std::optional<int> temporaryOwner(std::string_view fileName);
  // Removes the temporaries in `folder` whose writer has ended (a write killed half-way); those
  // of running processes, this one included, stay. Returns how many went.
  static std::size_t removeLeftoverTemporaries(const std::filesystem::path& folder);

  static std::shared_ptr<BackgroundOperation<Bytes>> readAllBytesAsync(std::filesystem::path path);
  // Writes with replaceAtomically on a pool thread.
  static std::shared_ptr<BackgroundOperation<void>> writeAllBytesAsync(std::filesystem::path path, Bytes bytes);
  static std::shared_ptr<BackgroundOperation<void>> writeAllBytesAsync(std::filesystem::path path,
                                                                       std::vector<std::uint8_t> bytes);

  // Creates the folder and its parents; true when it exists afterwards.
  static bool createFolders(const std::filesystem::path& path);
  // Files directly in `folder` (no subfolders), in the order the file system lists them;
  // empty when the folder does not exist.
  static std::vector<std::filesystem::path> listFiles(const std::filesystem::path& folder);
  // True when `path` is a file whose bytes are exactly `bytes` (read in pieces, not whole).
  static bool holdsExactly(const std::filesystem::path& path, std::string_view bytes);
  static bool exists(const std::filesystem::path& path);
  static bool fileExists(const std::filesystem::path& path);
  static bool folderExists(const std::filesystem::path& path);
  // Removes a file or an empty folder; false when there was nothing.
  static bool remove(const std::filesystem::path& path);
  // Removes a folder with everything in it; the number of entries removed.
  static std::uintmax_t removeAll(const std::filesystem::path& path);
};

}  // namespace platform
