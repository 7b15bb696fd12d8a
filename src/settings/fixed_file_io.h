#pragma once
// Whole-record file access for the settings files: read what is there from offset 0, write a
// record at offset 0 under one of three rules about creating and sizing the file.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/result.h"

namespace korvane {

// The records go to disk in memory order; the file formats are little-endian.
static_assert(std::endian::native == std::endian::little);

struct FilePrefix {
  bool opened = false;          // a regular file could be opened for reading
  std::uint64_t length = 0;     // its length in bytes
  std::size_t bytesRead = 0;    // bytes copied into the buffer (at most the buffer size)
};

// Copies up to size bytes from offset 0 of a regular file into data; the rest of data is left
// as it was. Missing files, directories, devices and pipes count as not opened.
FilePrefix ReadFilePrefix(const std::string& path, void* data, std::size_t size);

enum class FileWriteMode {
  ExistingOnly,     // write into a file that exists; a missing file is not created
  CreateKeepLength, // create when missing; a longer file keeps its surplus bytes
  CreateExactLength // create when missing; the file ends up exactly size bytes long
};

// Writes size bytes at offset 0 and flushes them to disk.
Status WriteFileStart(const std::string& path, const void* data, std::size_t size,
                      FileWriteMode mode);

// Reads a whole small file (text files); at most maxBytes are taken. Missing or unreadable
// files give an error.
Result<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes);

// Replaces the file's content as one step: the new text goes to a temporary file beside it,
// which is renamed over the old one only when completely written.
Status ReplaceFileContents(const std::string& path, std::string_view contents);

}  // namespace korvane
