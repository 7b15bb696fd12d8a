#include "sign/signing_key.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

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

// PATH.new with text and the given mode, flushed to disk: the first half of replacing PATH.
Status WriteKeyFileBeside(const std::string& path, const std::string& text, mode_t mode) {
  std::string temp = path + ".new";
  ::unlink(temp.c_str());
  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
  if (!fd.valid()) return Error{path + "：" + SystemErrorText(errno)};
  ::fchmod(fd.get(), mode);  // the umask may have taken bits away; never added any
  bool written = WriteAt(fd.get(), text.data(), text.size(), 0) && ::fsync(fd.get()) == 0;
  int err = errno;
  if (fd.Close() != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written) {
    ::unlink(temp.c_str());
    return Error{path + "：" + SystemErrorText(err)};
  }
  return Status::Ok();
}

void SyncFolder(const std::string& dir) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

std::string ReadFailure(const std::string& path, int err) {
  return path + "：" + (err == EINVAL ? std::string(kNotRegularFileText) : SystemErrorText(err));
}

// The text of a small file (a key is a line of base64), and the file's mode.
Result<std::string> ReadSmallFile(const std::string& path, mode_t* mode = nullptr) {
  int err = 0;
  UniqueFd fd = OpenRegularForReading(path, err);
  if (!fd.valid()) return Error{ReadFailure(path, err)};
  struct stat st {};
  if (mode) *mode = ::fstat(fd.get(), &st) == 0 ? st.st_mode : 0777;
  char buffer[512];
  std::size_t n = ReadAt(fd.get(), buffer, sizeof buffer, 0);
  std::string text(buffer, n);
  std::fill(std::begin(buffer), std::end(buffer), '\0');
  return text;
}

std::string OctalMode(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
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
  // Both files are complete on disk before either is replaced, and the two renames follow
  // each other at once. A kill between them leaves a public key file that does not belong to
  // the secret key (the old secret key is still there); loading the key finds that and says
  // so, so no document is signed with a key the published one cannot check.
  Status written = WriteKeyFileBeside(publicPath, PublicKeyText(key.pub) + "\n", 0644);
  if (written) written = WriteKeyFileBeside(secretPath, secretText, 0600);
  std::fill(secretText.begin(), secretText.end(), '\0');
  const std::string publicTemp = publicPath + ".new", secretTemp = secretPath + ".new";
  if (!written) {
    ::unlink(publicTemp.c_str());
    return written;
  }
  if (::rename(publicTemp.c_str(), publicPath.c_str()) != 0) {
    int err = errno;
    ::unlink(publicTemp.c_str());
    ::unlink(secretTemp.c_str());
    return Error{publicPath + "：" + SystemErrorText(err)};
  }
  if (::rename(secretTemp.c_str(), secretPath.c_str()) != 0) {
    int err = errno;
    ::unlink(secretTemp.c_str());
    return Error{secretPath + "：" + SystemErrorText(err) + "（公钥文件已换新，签名密钥未换：请再次生成密钥）"};
  }
  SyncFolder(dataDir);
  return Status::Ok();
}

std::string NoSigningKeyMessage(const std::string& dataDir) {
  return "没有签名密钥（" + dataDir + std::string(kSecretKeyFileName) + "）";
}

Result<SigningKey> LoadSigningKey(const std::string& dataDir) {
  std::string path = dataDir + std::string(kSecretKeyFileName);
  if (!Exists(path)) return Error{NoSigningKeyMessage(dataDir)};
  if (!CryptoReady()) return Error{"签名库无法初始化"};
  mode_t mode = 0;
  auto text = ReadSmallFile(path, &mode);
  if (!text) return Error{"签名密钥无法读取：" + text.error()};
  // A key others can read may have been copied, one others can write may have been replaced.
  if ((mode & 077) != 0) {
    return Error{"签名密钥文件别人也能读写（权限 " + OctalMode(mode) + "）：" + path +
                 "；请改为只有本人能读写（chmod 600）"};
  }
  auto bytes = FromBase64(Trimmed(*text));
  std::fill(text->begin(), text->end(), '\0');
  if (!bytes || bytes->size() != kSecretKeyBytes) return Error{"签名密钥文件已损坏：" + path};
  SigningKey key;
  std::memcpy(key.secret.data(), bytes->data(), kSecretKeyBytes);
  std::fill(bytes->begin(), bytes->end(), '\0');
  if (!KeyPairIntact(key.secret)) return Error{"签名密钥文件已损坏（密钥的两半不再成对）：" + path};
  key.pub = PublicOf(key.secret);
  // The published key must check what this key signs.
  std::string publicPath = dataDir + std::string(kPublicKeyFileName);
  if (Exists(publicPath)) {
    auto published = ReadPublicKeyFile(publicPath);
    if (!published) return Error{published.error()};
    if (*published != key.pub) {
      return Error{"签名密钥与公钥文件不成对（更换密钥时可能被中断）：" + publicPath + " 的指纹为 " +
                   KeyFingerprint(*published) + "，签名密钥的指纹为 " + KeyFingerprint(key.pub) +
                   "；请重新生成密钥（korvane-cli keys init --force）并公布新的公钥"};
    }
  }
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
