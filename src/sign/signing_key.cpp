#include "sign/signing_key.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>

#include "records/file_io.h"
#include "records/system_error_text.h"

namespace korvane {
namespace {

std::string Trimmed(std::string_view s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Writes text to a new file of the given mode beside path, then renames it over path.
Status WriteKeyFile(const std::string& path, const std::string& text, mode_t mode) {
  std::string temp = path + ".new";
  ::unlink(temp.c_str());
  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!fd.valid()) return Error{path + "：" + SystemErrorText(errno)};
  ::fchmod(fd.get(), mode);  // the umask may have taken bits away; never added any
  bool written = WriteAt(fd.get(), text.data(), text.size(), 0) && ::fsync(fd.get()) == 0;
  int err = errno;
  if (fd.Close() != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    if (written) err = errno;
    ::unlink(temp.c_str());
    return Error{path + "：" + SystemErrorText(err)};
  }
  return Status::Ok();
}

Result<std::string> ReadSmallFile(const std::string& path) {
  int err = 0;
  UniqueFd fd = OpenRegularForReading(path, err);
  if (!fd.valid()) return Error{path + "：" + SystemErrorText(err)};
  char buffer[512];
  std::size_t n = ReadAt(fd.get(), buffer, sizeof buffer, 0);
  return std::string(buffer, n);
}

}  // namespace

Status CreateSigningKey(const std::string& dataDir, bool force) {
  std::string secretPath = dataDir + std::string(kSecretKeyFileName);
  std::string publicPath = dataDir + std::string(kPublicKeyFileName);
  if (!force && (Exists(secretPath) || Exists(publicPath))) {
    return Error{"签名密钥已存在：" + secretPath + "（换新密钥后，已发布的公钥不能再验证新报告；确需更换请加 --force）"};
  }
  SigningKey key;
  if (!MakeKeyPair(key.pub, key.secret)) return Error{"无法生成签名密钥（随机数来源不可用）"};
  std::string secretText = ToBase64(key.secret.data(), key.secret.size()) + "\n";
  if (Status s = WriteKeyFile(secretPath, secretText, 0600); !s) return s;
  std::fill(secretText.begin(), secretText.end(), '\0');
  return WriteKeyFile(publicPath, PublicKeyText(key.pub) + "\n", 0644);
}

std::string NoSigningKeyMessage(const std::string& dataDir) {
  return "没有签名密钥（" + dataDir + std::string(kSecretKeyFileName) + "）";
}

Result<SigningKey> LoadSigningKey(const std::string& dataDir) {
  std::string path = dataDir + std::string(kSecretKeyFileName);
  if (!Exists(path)) return Error{NoSigningKeyMessage(dataDir)};
  if (!CryptoReady()) return Error{"签名库无法初始化"};
  auto text = ReadSmallFile(path);
  if (!text) return Error{"签名密钥无法读取：" + text.error()};
  auto bytes = FromBase64(Trimmed(*text));
  if (!bytes || bytes->size() != kSecretKeyBytes) return Error{"签名密钥文件已损坏：" + path};
  SigningKey key;
  std::memcpy(key.secret.data(), bytes->data(), kSecretKeyBytes);
  std::fill(bytes->begin(), bytes->end(), '\0');
  key.pub = PublicOf(key.secret);
  return key;
}

Result<PublicKey> LoadPublicKey(const std::string& dataDir) {
  std::string path = dataDir + std::string(kPublicKeyFileName);
  if (Exists(path)) return ReadPublicKeyFile(path);
  auto key = LoadSigningKey(dataDir);
  if (!key) return Error{key.error()};
  return key->pub;
}

std::string PublicKeyText(const PublicKey& pub) { return ToBase64(pub.data(), pub.size()); }

Result<PublicKey> ParsePublicKey(std::string_view text) {
  auto bytes = FromBase64(Trimmed(text));
  if (!bytes || bytes->size() != kPublicKeyBytes) return Error{"公钥不是 32 字节的 base64 文本"};
  PublicKey pub{};
  std::memcpy(pub.data(), bytes->data(), kPublicKeyBytes);
  return pub;
}

Result<PublicKey> ReadPublicKeyFile(const std::string& path) {
  auto text = ReadSmallFile(path);
  if (!text) return Error{"公钥文件无法读取：" + text.error()};
  auto pub = ParsePublicKey(*text);
  if (!pub) return Error{path + "：" + pub.error()};
  return pub;
}

}  // namespace korvane
