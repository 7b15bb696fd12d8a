/*
 * Writes a zip archive front to back into a file descriptor. Begin puts a local header with zero
 * CRC and sizes. Write gathers bytes in pending_ and deflates them in kChunk pieces, while Put
 * collects the output in out_ and Flush writes it at offset_. End closes the deflate stream and
 * writes CRC and sizes back into that header, and Finish appends the central directory and end
 * record. Each part needs Begin, any number of Writes, then End, with Finish last; error_ keeps
 * the first failure and silences later writing.
 */
#include "report/zip_stream.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "records/file_io.h"

namespace korvane {
namespace {

// Pieces this size are deflated and written at a time: large enough that zlib works on long
// runs, small enough to stay out of the way of memory.
constexpr std::size_t kChunk = 256 * 1024;
// Without the 64-bit extension, sizes and offsets stop here.
constexpr unsigned long long kZip32Limit = 0xFFFFFFFFull;

// Zip fields are little-endian: Le16(s, 0x0314) appends 0x14 and then 0x03.
void Le16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Only the low four bytes of v are appended.
void Le32(std::string& s, unsigned long long v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A byte at 0x80 or above means the name is not plain ASCII; the headers then set flag bit 11
// (0x0800), which marks the name as UTF-8.
bool NeedsUtf8Flag(const std::string& name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

ZipStreamWriter::ZipStreamWriter(int fd) : fd_(fd) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // MS-DOS time with seconds halved: 14:30:46 gives (14<<11)|(30<<5)|23.
  time_ = static_cast<unsigned short>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  // DOS years count from 1980; a clock set earlier is stored as 1980.
  int year = local.tm_year + 1900 < 1980 ? 0 : local.tm_year + 1900 - 1980;
  date_ = static_cast<unsigned short>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

ZipStreamWriter::~ZipStreamWriter() {
  if (z_) {
    deflateEnd(z_);
    delete z_;
  }
}

void ZipStreamWriter::Put(const void* data, std::size_t size) {
  out_.append(static_cast<const char*>(data), size);
  if (out_.size() >= kChunk) Flush();
}

void ZipStreamWriter::Flush() {
  // After a failure, or with nothing buffered, bytes are dropped so out_ does not keep growing.
  if (!error_.empty() || out_.empty()) {
    out_.clear();
    return;
  }
  if (!WriteAt(fd_, out_.data(), out_.size(), static_cast<off_t>(offset_))) {
    error_ = std::strerror(errno);
  }
  // offset_ counts only bytes handed to WriteAt; bytes still waiting in out_ are not in it.
  offset_ += out_.size();
  out_.clear();
}

Status ZipStreamWriter::Begin(const std::string& name) {
  if (!error_.empty()) return Error{error_};
  if (open_) return Error{"zip: " + entries_.back().name + " 尚未写完"};
  // Emptying out_ first makes offset_ the exact file position of this header, which End patches at
  // e.offset + 14.
  Flush();
  Entry e;
  e.name = name;
  e.offset = offset_;
  std::string header;
  Le32(header, 0x04034b50);
  Le16(header, 20);                                // version needed: deflate
  Le16(header, NeedsUtf8Flag(name) ? 0x0800 : 0);  // UTF-8 name
  Le16(header, 8);                                 // deflate
  Le16(header, time_);
  Le16(header, date_);
  // The CRC lands at offset 14, the compressed size at 18 and the size at 22: a 4-byte signature,
  // then version, flags, method, time and date at 2 bytes each.
  Le32(header, 0);  // crc and sizes: written once the part is complete
  Le32(header, 0);
  Le32(header, 0);
  Le16(header, static_cast<unsigned>(name.size()));
  Le16(header, 0);
  header += name;
  Put(header.data(), header.size());
  entries_.push_back(std::move(e));
  if (!z_) {
    // One z_stream serves every part; later parts only call deflateReset.
    z_ = new z_stream_s{};
    // Raw deflate at the fastest level: the report's XML is long and repetitive, and
    // compresses well even so.
    if (deflateInit2(z_, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      delete z_;
      z_ = nullptr;
      error_ = "zlib";
      return Error{"zip: zlib"};
    }
  } else {
    deflateReset(z_);
  }
  open_ = true;
  return Status::Ok();
}

void ZipStreamWriter::Deflate(const char* data, std::size_t size, bool finish) {
  Entry& e = entries_.back();
  // The CRC and size are of the uncompressed bytes, and compressed counts deflate's output.
  e.crc = crc32_z(e.crc, reinterpret_cast<const Bytef*>(data), size);
  e.size += size;
  z_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  z_->avail_in = static_cast<uInt>(size);
  unsigned char buffer[65536];
  int rc;
  // Loops while deflate fills the whole 64 KiB buffer, because more output may be waiting; when
  // finishing, it also loops until Z_STREAM_END.
  do {
    z_->next_out = buffer;
    z_->avail_out = sizeof buffer;
    rc = deflate(z_, finish ? Z_FINISH : Z_NO_FLUSH);
    std::size_t made = sizeof buffer - z_->avail_out;
    e.compressed += made;
    Put(buffer, made);
  } while (z_->avail_out == 0 || (finish && rc != Z_STREAM_END));
}

void ZipStreamWriter::Write(std::string_view bytes) {
  if (!open_ || !error_.empty()) return;
  // Small writes are gathered. With 200 KiB pending, a 100 KiB write crosses kChunk, so the 200
  // KiB are deflated and the 100 KiB become pending.
  if (pending_.size() + bytes.size() < kChunk) {
    pending_.append(bytes);
    return;
  }
  if (!pending_.empty()) {
    Deflate(pending_.data(), pending_.size(), false);
    pending_.clear();
  }
  if (bytes.size() >= kChunk) Deflate(bytes.data(), bytes.size(), false);
  else pending_.append(bytes);
}

Status ZipStreamWriter::End() {
  if (!open_) return Error{"zip: 没有正在写的条目"};
  // Z_FINISH runs even with nothing pending, so an empty part still gets a finished deflate
  // stream.
  Deflate(pending_.data(), pending_.size(), true);
  pending_.clear();
  pending_.shrink_to_fit();
  open_ = false;
  // Flushed before the patch so the header is already in the file; patched while it sat in out_,
  // it would be overwritten by the later flush.
  Flush();
  if (!error_.empty()) return Error{"zip: " + error_};
  const Entry& e = entries_.back();
  // Local and central headers hold 32-bit sizes and offsets, and no 64-bit extension is written.
  if (e.size > kZip32Limit || e.compressed > kZip32Limit || offset_ > kZip32Limit) {
    error_ = "文件超过 4 GB";
    return Error{"zip: " + e.name + " 过大（超过 4 GB）"};
  }
  std::string sizes;
  Le32(sizes, e.crc);
  Le32(sizes, e.compressed);
  Le32(sizes, e.size);
  if (!WriteAt(fd_, sizes.data(), sizes.size(), static_cast<off_t>(e.offset + 14))) {
    error_ = std::strerror(errno);
    return Error{"zip: " + error_};
  }
  return Status::Ok();
}

Status ZipStreamWriter::Add(const std::string& name, std::string_view bytes) {
  if (Status s = Begin(name); !s) return s;
  Write(bytes);
  return End();
}

Status ZipStreamWriter::Finish() {
  if (open_) return Error{"zip: " + entries_.back().name + " 尚未写完"};
  if (!error_.empty()) return Error{"zip: " + error_};
  // End left out_ empty, so offset_ is where the central directory starts.
  const unsigned long long start = offset_;
  for (const Entry& e : entries_) {
    std::string h;
    Le32(h, 0x02014b50);
    Le16(h, 0x0314);  // made by: version 2.0 on Unix
    Le16(h, 20);
    Le16(h, NeedsUtf8Flag(e.name) ? 0x0800 : 0);
    Le16(h, 8);
    Le16(h, time_);
    Le16(h, date_);
    Le32(h, e.crc);
    Le32(h, e.compressed);
    Le32(h, e.size);
    Le16(h, static_cast<unsigned>(e.name.size()));
    Le16(h, 0);  // extra
    Le16(h, 0);  // comment
    Le16(h, 0);  // disk
    Le16(h, 0);  // internal attributes
    // The upper 16 bits carry the Unix mode: octal 0100644 is a regular file with rw-r--r--.
    Le32(h, 0100644ull << 16);  // external: a regular file, rw-r--r--
    Le32(h, e.offset);
    h += e.name;
    Put(h.data(), h.size());
  }
  // Counts the central headers still buffered in out_ as well.
  const unsigned long long size = offset_ + out_.size() - start;
  // The end record's entry counts are 16-bit, so at most 65535 parts fit.
  if (entries_.size() > 0xFFFF || start > kZip32Limit) return Error{"zip: 文件超过 4 GB"};
  std::string end;
  // End record: disk numbers 0, the entry count twice, the directory's size and start, and a
  // comment length of 0.
  Le32(end, 0x06054b50);
  Le16(end, 0);
  Le16(end, 0);
  Le16(end, static_cast<unsigned>(entries_.size()));
  Le16(end, static_cast<unsigned>(entries_.size()));
  Le32(end, size);
  Le32(end, start);
  Le16(end, 0);
  Put(end.data(), end.size());
  Flush();
  if (!error_.empty()) return Error{"zip: " + error_};
  return Status::Ok();
}

}  // namespace korvane
