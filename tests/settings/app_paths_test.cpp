/*
 * Tests for choosing the program's folders. ResolveAppPaths picks the app folder in this order:
 * the --app-dir option, then the environment's appDir, then the executable folder or a
 * share/korvane folder beside its bin. When that folder cannot be written, it sends writable files
 * to a per-user config folder. ExtractAppDirOption pulls the option out of the arguments before
 * resolution, IsWritableDirectory is the probe behind the fallback, and SignaturePicturePath
 * builds picture names under a data folder. Each test works in its own TempDir folders.
 */
#include "settings/app_paths.h"

#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/app_dir_option.h"
#include "settings/signature_picture.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::TempDir;
using test::WriteBytes;
namespace fs = std::filesystem;

// A folder that exists but where nobody, not even root, can create files.
const std::string kReadOnlyDir = "/proc/";

// Resolved folders end in exactly one slash, so expected values get one appended: /tmp/x becomes
// /tmp/x/.
std::string Slash(const fs::path& p) { return p.string() + "/"; }

TEST(AppPaths, WritableExecutableFolderHoldsEverything) {
  TempDir exe;
  auto paths = ResolveAppPaths(exe.path().string(), std::nullopt, PathEnvironment{});
  ASSERT_TRUE(paths.ok()) << paths.error();
  EXPECT_EQ(paths->appDir, Slash(exe.path()));
  EXPECT_EQ(paths->dataDir, paths->appDir);
  EXPECT_EQ(paths->DataFile("tarn.ini"), Slash(exe.path()) + "tarn.ini");
}

// The environment folder beats the executable folder, and the option beats both. The option's own
// trailing slash is not doubled in the result.
TEST(AppPaths, OptionBeatsEnvironmentBeatsExecutableFolder) {
  TempDir exe, fromEnv, fromOption;
  PathEnvironment env;
  env.appDir = fromEnv.path().string();
  auto byEnv = ResolveAppPaths(exe.path().string(), std::nullopt, env);
  ASSERT_TRUE(byEnv.ok());
  EXPECT_EQ(byEnv->appDir, Slash(fromEnv.path()));
  auto byOption = ResolveAppPaths(exe.path().string(), fromOption.path().string() + "/", env);
  ASSERT_TRUE(byOption.ok());
  EXPECT_EQ(byOption->appDir, Slash(fromOption.path()));
  // An empty option counts as not given.
  auto emptyOption = ResolveAppPaths(exe.path().string(), std::string(), env);
  ASSERT_TRUE(emptyOption.ok());
  EXPECT_EQ(emptyOption->appDir, Slash(fromEnv.path()));
}

// Mimics an installed layout. While bin holds no Info folder, the resolver uses
// prefix/share/korvane instead of bin.
TEST(AppPaths, AnInstalledProgramFindsItsDataInShare) {
  TempDir prefix;
  std::filesystem::create_directories(prefix.path() / "bin");
  std::filesystem::create_directories(prefix.path() / "share" / "korvane" / "Info");
  const std::string bin = (prefix.path() / "bin").string() + "/";
  auto installed = ResolveAppPaths(bin, std::nullopt, PathEnvironment{});
  ASSERT_TRUE(installed.ok()) << installed.error();
  EXPECT_EQ(installed->appDir, (prefix.path() / "share" / "korvane").string() + "/");
  // With Info/ beside the program (the build tree) that folder wins.
  std::filesystem::create_directories(prefix.path() / "bin" / "Info");
  auto beside = ResolveAppPaths(bin, std::nullopt, PathEnvironment{});
  ASSERT_TRUE(beside.ok());
  EXPECT_EQ(beside->appDir, bin);
}

// The working directory is restored before any assertion, because a failed ASSERT returns at once
// and would leave later tests running in base/app. The relative option resolves there and loses
// its .. step.
TEST(AppPaths, RelativeFolderBecomesAbsolute) {
  TempDir base;
  fs::create_directories(base.path() / "app" / "sub");
  const fs::path old = fs::current_path();
  fs::current_path(base.path() / "app");
  auto paths = ResolveAppPaths("/nonexistent", std::string("sub/../sub"), PathEnvironment{});
  fs::current_path(old);
  ASSERT_TRUE(paths.ok()) << paths.error();
  EXPECT_EQ(paths->appDir, Slash(base.path() / "app" / "sub"));
}

TEST(AppPaths, MissingFolderIsAnError) {
  TempDir exe;
  EXPECT_FALSE(ResolveAppPaths(exe.file("gone"), std::nullopt, PathEnvironment{}).ok());
  WriteBytes(exe.file("plain-file"), std::vector<char>{'x'});
  EXPECT_FALSE(ResolveAppPaths(exe.file("plain-file"), std::nullopt, PathEnvironment{}).ok());
}

// The app folder stays the read-only one, while dataDir becomes the config home's korvane folder,
// which the resolver creates and which passes the writability probe.
TEST(AppPaths, ReadOnlyAppFolderSendsWritableFilesToTheConfigFolder) {
  TempDir config, home;
  PathEnvironment env;
  env.xdgConfigHome = config.path().string();
  env.home = home.path().string();
  auto paths = ResolveAppPaths(kReadOnlyDir, std::nullopt, env);
  ASSERT_TRUE(paths.ok()) << paths.error();
  EXPECT_EQ(paths->appDir, kReadOnlyDir);
  EXPECT_EQ(paths->dataDir, Slash(config.path() / "korvane"));
  EXPECT_TRUE(fs::is_directory(config.path() / "korvane"));
  EXPECT_TRUE(IsWritableDirectory(paths->dataDir));
}

// An empty or a relative xdgConfigHome is ignored in favour of home/.config/korvane. xdg is
// streamed into failures to tell the two runs apart.
TEST(AppPaths, WithoutXdgConfigHomeTheHomeConfigFolderIsUsed) {
  for (std::string xdg : {std::string(), std::string("relative/config")}) {
    TempDir home;
    PathEnvironment env;
    env.xdgConfigHome = xdg;
    env.home = home.path().string();
    auto paths = ResolveAppPaths(kReadOnlyDir, std::nullopt, env);
    ASSERT_TRUE(paths.ok()) << paths.error();
    EXPECT_EQ(paths->dataDir, Slash(home.path() / ".config" / "korvane")) << xdg;
    EXPECT_TRUE(fs::is_directory(home.path() / ".config" / "korvane"));
  }
}

// With neither a config home nor a home given, resolution fails, and a home under /proc/self fails
// the same way.
TEST(AppPaths, NoPlaceForTheWritableFilesIsAnError) {
  EXPECT_FALSE(ResolveAppPaths(kReadOnlyDir, std::nullopt, PathEnvironment{}).ok());
  PathEnvironment env;
  env.home = "/proc/self";  // cannot hold a .config folder
  EXPECT_FALSE(ResolveAppPaths(kReadOnlyDir, std::nullopt, env).ok());
}

// The probe must leave nothing behind: the folder is still empty afterwards.
TEST(AppPaths, WritableProbeLeavesNothingBehind) {
  TempDir dir;
  EXPECT_TRUE(IsWritableDirectory(dir.path().string()));
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_FALSE(IsWritableDirectory(kReadOnlyDir));
  EXPECT_FALSE(IsWritableDirectory(dir.file("missing")));
}

// Relies on the test binary being named test_settings inside the returned folder.
TEST(AppPaths, ExecutableDirectoryIsTheTestBinaryFolder) {
  auto dir = ExecutableDirectory();
  ASSERT_TRUE(dir.ok()) << dir.error();
  EXPECT_EQ(dir->back(), '/');
  EXPECT_TRUE(fs::exists(fs::path(*dir) / "test_settings"));
}

struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> dir;
  std::vector<std::string> rest;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class AppDirOptionTest : public testing::TestWithParam<OptionCase> {};

// Works on a copy, since ExtractAppDirOption removes the option and its value from the vector in
// place.
TEST_P(AppDirOptionTest, ExtractsAndRemoves) {
  std::vector<std::string> args = GetParam().args;
  auto dir = ExtractAppDirOption(args);
  ASSERT_TRUE(dir.ok()) << dir.error();
  EXPECT_EQ(*dir, GetParam().dir);
  EXPECT_EQ(args, GetParam().rest);
}

// Both --app-dir DIR and --app-dir=DIR are taken, and the last one wins. Element zero counts as
// the program name and is never examined, scanning stops at --, and a longer option name is left
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppDirOptionTest,
    testing::Values(
        OptionCase{"None", {"korvane", "a.KVRA"}, std::nullopt, {"korvane", "a.KVRA"}},
        OptionCase{"Separate", {"korvane", "--app-dir", "/x", "a.KVRA"}, "/x", {"korvane", "a.KVRA"}},
        OptionCase{"Joined", {"korvane", "a.KVRA", "--app-dir=/y z"}, "/y z", {"korvane", "a.KVRA"}},
        OptionCase{"LastWins", {"korvane", "--app-dir=/1", "--app-dir", "/2"}, "/2", {"korvane"}},
        OptionCase{"ProgramNameUntouched", {"--app-dir", "--app-dir", "/d"}, "/d", {"--app-dir"}},
        OptionCase{"StopsAtDoubleDash", {"korvane", "--", "--app-dir", "/x"}, std::nullopt,
                   {"korvane", "--", "--app-dir", "/x"}},
        OptionCase{"SimilarNameKept", {"korvane", "--app-dirx", "/x"}, std::nullopt,
                   {"korvane", "--app-dirx", "/x"}}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

// A trailing --app-dir with no folder after it fails and leaves the arguments unchanged.
TEST(AppDirOption, MissingFolderAfterTheOptionIsAnError) {
  std::vector<std::string> args{"korvane", "a.KVRA", "--app-dir"};
  const auto before = args;
  EXPECT_FALSE(ExtractAppDirOption(args).ok());
  EXPECT_EQ(args, before);
}

// With or without a trailing slash, the picture lands in Image/ with a .bmp suffix. Each bad name
// is refused; the NUL case is built with an explicit length so the string keeps all three bytes.
TEST(SignaturePicture, PathIsInsideTheImageFolder) {
  auto p = SignaturePicturePath("/data/", "张三");
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(*p, "/data/Image/张三.bmp");
  EXPECT_EQ(*SignaturePicturePath("/data", "李四"), "/data/Image/李四.bmp");
  for (std::string bad : {std::string(), std::string("."), std::string(".."),
                          std::string("../../etc/x"), std::string("a/b"), std::string("a\0b", 3),
                          std::string("a\\b"), std::string("a..b"), std::string("a\nb"),
                          std::string("\x7f")}) {
    EXPECT_FALSE(SignaturePicturePath("/data/", bad).ok()) << bad;
  }
}

}  // namespace
}  // namespace korvane
