/*
 * Computes the SHA-256 of a file's bytes through OpenSSL's EVP interface and returns it as
 * lowercase hex. The path overload opens the file, passes the descriptor to the descriptor
 * overload, closes it, and puts the path before any error; the descriptor overload reads in chunks
 * until end of file.
 */
#include "catalogue/file_digest.h"

#include <fcntl.h>
#include <unistd.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace korvane {

Result<std::string> FileSha256(int fd) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
  // One buffer per thread, kept: a fresh zeroed megabyte per file costs more than the digest.
  thread_local std::vector<unsigned char> buffer(1 << 20);
  while (ok) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal is retried, not reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{std::string(std::strerror(errno))};
    if (n == 0) break;
    ok = EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(n)) == 1;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return Error{std::string("SHA-256 failed")};
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: byte 0x3f gives "3f", so 32 digest bytes give 64 digits.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

Result<std::string> FileSha256(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{path + ": " + std::strerror(errno)};
  auto digest = FileSha256(fd);
  ::close(fd);
  if (!digest) return Error{path + ": " + digest.error()};
  return digest;
}

}  // namespace korvane
