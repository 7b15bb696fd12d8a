// The lab's key pair on disk: a key that cannot make codes the published key checks (damaged,
// open to others, not the pair of the public key file) is refused when loaded, with the
// reason, and every signature is checked once made.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "sign/document_signer.h"
#include "sign/sign_crypto.h"
#include "sign/signed_statement.h"
#include "sign/signing_key.h"
#include "sign/signing_settings.h"
#include "support/test_support.h"

namespace korvane {
namespace {

class SigningKeyFiles : public ::testing::Test {
 protected:
  std::string Dir() const { return dir.path().string() + "/"; }
  std::string SecretPath() const { return Dir() + std::string(kSecretKeyFileName); }
  std::string PublicPath() const { return Dir() + std::string(kPublicKeyFileName); }
  // The secret key file's bytes, changed by change, written back as base64.
  void ChangeSecret(const std::function<void(std::string&)>& change) {
    std::vector<char> file = test::ReadBytes(SecretPath());
    std::string text(file.begin(), file.end());
    auto bytes = FromBase64(text.substr(0, text.find('\n')));
    ASSERT_TRUE(bytes);
    change(*bytes);
    std::string changed = ToBase64(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()) + "\n";
    test::WriteBytes(SecretPath(), changed.data(), changed.size());
    ::chmod(SecretPath().c_str(), 0600);
  }
  void ExpectNoCodes(const std::string& reason) {
    auto key = LoadSigningKey(Dir());
    ASSERT_FALSE(key.ok());
    EXPECT_NE(key.error().find(reason), std::string::npos) << key.error();
    DocumentSigner signer = LoadDocumentSigner(Dir(), "2026-12-14");
    EXPECT_FALSE(signer.active());
    EXPECT_TRUE(signer.keyFault);
    EXPECT_NE(UnsignedStatus(signer).find(reason), std::string::npos) << UnsignedStatus(signer);
  }
  test::TempDir dir;
};

TEST_F(SigningKeyFiles, AFreshKeyLoadsAndSigns) {
  ASSERT_TRUE(CreateSigningKey(Dir(), false));
  auto key = LoadSigningKey(Dir());
  ASSERT_TRUE(key) << key.error();
  EXPECT_EQ(*LoadPublicKey(Dir()), key->pub);
  EXPECT_TRUE(LoadDocumentSigner(Dir(), "2026-12-14").active());
  // Nothing is left beside the pair.
  EXPECT_FALSE(std::filesystem::exists(SecretPath() + ".new"));
  EXPECT_FALSE(std::filesystem::exists(PublicPath() + ".new"));
}

// A kill between the two renames of a replacement leaves one file of the new pair and one of
// the old: whichever it is, no code is made that the published key would not check.
TEST_F(SigningKeyFiles, APairReplacedHalfwayIsNamedAndSignsNothing) {
  for (const char* kept : {"public", "secret"}) {
    SCOPED_TRACE(kept);
    ASSERT_TRUE(CreateSigningKey(Dir(), true));
    const std::string path = std::string(kept) == "public" ? PublicPath() : SecretPath();
    std::vector<char> old = test::ReadBytes(path);
    ASSERT_TRUE(CreateSigningKey(Dir(), true));
    test::WriteBytes(path, old);
    ::chmod(SecretPath().c_str(), 0600);
    ExpectNoCodes("不成对");
  }
}

TEST_F(SigningKeyFiles, ADamagedSecretKeyIsFoundWhenLoaded) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;
  };
  const Case cases[] = {
      {"one bit of the seed", [](std::string& k) { k[5] = static_cast<char>(k[5] ^ 0x10); }},
      {"one bit of the public half", [](std::string& k) { k[40] = static_cast<char>(k[40] ^ 0x01); }},
      {"zero bytes", [](std::string& k) { k.assign(kSecretKeyBytes, '\0'); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CreateSigningKey(Dir(), true));
    ::unlink(PublicPath().c_str());  // the damage is found without the public key file too
    ChangeSecret(c.change);
    ExpectNoCodes("已损坏");
  }
}

TEST_F(SigningKeyFiles, ASecretKeyOthersMayReadOrWriteIsRefused) {
  ASSERT_TRUE(CreateSigningKey(Dir(), false));
  for (mode_t mode : {0644, 0640, 0602, 0666}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(SecretPath().c_str(), mode), 0);
    ExpectNoCodes("chmod 600");
  }
  ASSERT_EQ(::chmod(SecretPath().c_str(), 0400), 0);
  EXPECT_TRUE(LoadSigningKey(Dir()));
}

TEST_F(SigningKeyFiles, AFifoAsSigningSettingsOrKeyHoldsNothing) {
  ASSERT_EQ(::mkfifo((Dir() + std::string(kSigningSettingsFileName)).c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(SecretPath().c_str(), 0600), 0);
  EXPECT_TRUE(LoadSigningSettings(Dir()).enabled);  // the defaults
  auto key = LoadSigningKey(Dir());
  ASSERT_FALSE(key);
  EXPECT_NE(key.error().find("不是普通文件"), std::string::npos) << key.error();
  EXPECT_FALSE(SaveSigningSettings(Dir(), SigningSettings{}));
}

TEST(SignStatement, ASignatureThatDoesNotVerifyIsNeverGivenOut) {
  SigningKey key;
  ASSERT_TRUE(MakeKeyPair(key.pub, key.secret));
  key.secret[7] ^= 0x01;  // damaged after it was loaded
  MemberRecord m{};
  const MemberRecord* members[] = {&m};
  auto text = SignStatement({"检测中心", "HT-1", "2026-12-14", "工程"}, members, key);
  ASSERT_FALSE(text);
  EXPECT_NE(text.error().find("签名密钥已损坏"), std::string::npos) << text.error();
}

}  // namespace
}  // namespace korvane
