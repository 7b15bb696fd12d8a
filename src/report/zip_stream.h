#pragma once
// A zip archive written front to back into an open file: whole parts, or parts whose bytes
// arrive in pieces and are deflated as they come, so that a document of any length passes
// through a fixed amount of memory. The file must be seekable (each part's sizes are written
// into its header once it is complete).

#include <string>
#include <string_view>
#include <vector>

#include "records/result.h"

struct z_stream_s;

namespace korvane {

// Where the bytes of one part go while it is produced.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

class StringSink : public ByteSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  void Write(std::string_view bytes) override { out_.append(bytes); }

 private:
  std::string& out_;
};

class ZipStreamWriter : public ByteSink {
 public:
  explicit ZipStreamWriter(int fd);
  ~ZipStreamWriter() override;
  ZipStreamWriter(const ZipStreamWriter&) = delete;
  ZipStreamWriter& operator=(const ZipStreamWriter&) = delete;

  Status Add(const std::string& name, std::string_view bytes);
  // A part written through Write() until End().
  Status Begin(const std::string& name);
  void Write(std::string_view bytes) override;
  Status End();
  // The central directory; the archive is complete once it returns Ok.
  Status Finish();

 private:
  struct Entry {
    std::string name;
    unsigned long crc = 0;
    unsigned long long compressed = 0, size = 0, offset = 0;
  };
  void Deflate(const char* data, std::size_t size, bool finish);
  void Put(const void* data, std::size_t size);
  void Flush();

  int fd_;
  unsigned long long offset_ = 0;  // of the next byte written to the file
  std::vector<Entry> entries_;
  z_stream_s* z_ = nullptr;
  bool open_ = false;
  std::string pending_;  // a part's bytes not yet deflated
  std::string out_;      // deflated bytes not yet written
  std::string error_;    // the first failure; later calls do nothing
  unsigned short time_ = 0, date_ = 0;
};

}  // namespace korvane
