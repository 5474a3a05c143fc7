// The profile-string calls on real files: defaults, numbers, cut values and whole-file replacement.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/profile/Profile.h"
#include "platform/win/kernel/LastError.h"
#include "support/TempDir.h"

using namespace plat::profile;
namespace fs = std::filesystem;

namespace {
// A Windows-style relative path; the checks on disk use the same file as plain "Pilo.ini" in the
// current folder.
constexpr const char* kFile = ".\\Pilo.ini";

// Reads from section Config into a 64-byte buffer, but passes size as the limit, so size must stay
// at or below 64. The returned count must equal the length of the terminated text, so it excludes
// the terminator.
std::string ReadString(const char* key, const char* defaultValue, DWORD size = 32) {
  char out[64];
  const DWORD copied = GetPrivateProfileStringA("Config", key, defaultValue, out, size, kFile);
  EXPECT_EQ(copied, std::string(out).size());
  return out;
}
}  // namespace

// A missing file gives the default, and a null default gives an empty string. The umask is held at
// 022 for the first write only and restored after, and the new file must come out with mode 0644.
// The leading space of " 0" is kept after the "=".
TEST(Profile, AMissingFileGivesTheDefaultsAndIsCreatedByTheFirstWrite) {
  EXPECT_EQ(GetPrivateProfileIntA("Config", "graphics", 2, kFile), 2u);
  EXPECT_EQ(ReadString("streammusic", "true"), "true");
  EXPECT_EQ(ReadString("streammusic", nullptr), "");
  const mode_t mask = umask(022);
  ASSERT_TRUE(WritePrivateProfileStringA("Config", "graphics", " 0", kFile));
  umask(mask);
  // CR LF, as in a file the tool edits after the game's first run seeded it.
  EXPECT_EQ(test::ReadFile("Pilo.ini"), "[Config]\r\ngraphics= 0\r\n");
  EXPECT_EQ(fs::status("Pilo.ini").permissions(), fs::perms(0644));
  EXPECT_EQ(GetPrivateProfileIntA("Config", "graphics", 2, kFile), 0u);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(Profile, ReadsNumbersAsWindowsDoes) {
  struct Case {
    const char* value;
    int expected;
  };
  // Section and key names match without regard to case ("[config]" and "Graphics" are found as
  // "Config" and "graphics"). Spaces, a sign, trailing junk and a 0x prefix are accepted, while
  // text without digits gives 0. An empty value gives the default 7, and values past the int range
  // stop at its ends.
  const Case cases[] = {
      {"1", 1},
      {" 2 ", 2},
      {"-3", -3},
      {"+4x", 4},
      {"0x1F", 31},
      {"abc", 0},
      {"", 7},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    test::WriteFile("Pilo.ini", std::string("[config]\nGraphics=") + c.value + "\n");
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Config", "graphics", 7, kFile)), c.expected);
  }
  // A key absent from an existing section also gives its default, negative here.
  EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Config", "other", -5, kFile)), -5);
}

// The stored "  False \t" is trimmed at both ends to "False". A size of 4 leaves room for 3
// characters and the terminator, and a size of 1 for the terminator alone. A size of 0 writes
// nothing at all, so untouched stays 'x'.
TEST(Profile, CutsValuesToTheBufferAndTrimsThem) {
  test::WriteFile("Pilo.ini", "[Config]\r\nstreammusic =  False \t\r\n");
  EXPECT_EQ(ReadString("streammusic", "true"), "False");
  EXPECT_EQ(ReadString("streammusic", "true", 4), "Fal");
  EXPECT_EQ(ReadString("streammusic", "true", 1), "");
  char untouched = 'x';
  EXPECT_EQ(GetPrivateProfileStringA("Config", "streammusic", "", &untouched, 0, kFile), 0u);
  EXPECT_EQ(untouched, 'x');
}

// The comment, the key before any section, the blank lines and the same key in [Other] all stay
// byte for byte. Only the matching line is rewritten, as "graphics= 2", and the new key goes right
// after the section's last key, before its blank line. The file's mode 0600 survives the write.
TEST(Profile, KeepsEveryOtherByteAndTheFilesPermissions) {
  const std::string before =
      "; my settings\r\nhdpath = /home/me/pilo\r\n\r\n[Config]\r\ngraphics = "
      "1\r\n\r\n[Other]\r\ngraphics=5\r\n";
  test::WriteFile("Pilo.ini", before);
  fs::permissions("Pilo.ini", fs::perms(0600));
  ASSERT_TRUE(WritePrivateProfileStringA("Config", "graphics", " 2", kFile));
  ASSERT_TRUE(WritePrivateProfileStringA("Config", "cpu", " 1000", kFile));
  EXPECT_EQ(
      test::ReadFile("Pilo.ini"),
      "; my settings\r\nhdpath = /home/me/pilo\r\n\r\n[Config]\r\ngraphics= 2\r\ncpu= 1000\r\n\r\n[Other]\r\n"
      "graphics=5\r\n");
  EXPECT_EQ(fs::status("Pilo.ini").permissions(), fs::perms(0600));
}

// The write goes through the link into real/Pilo.ini, keeping that file's LF line ends, and
// Pilo.ini stays a link rather than becoming a regular file.
TEST(Profile, ReplacesTheTargetOfALinkAndKeepsTheLink) {
  test::WriteFile("real/Pilo.ini", "[Config]\ngraphics=1\n");
  fs::create_symlink("real/Pilo.ini", "Pilo.ini");
  ASSERT_TRUE(WritePrivateProfileStringA("Config", "graphics", " 0", kFile));
  EXPECT_TRUE(fs::is_symlink("Pilo.ini"));
  EXPECT_EQ(test::ReadFile("real/Pilo.ini"), "[Config]\ngraphics= 0\n");
}

// A folder in the file's place reads as a missing file, so the default comes back. The write fails
// with access denied and leaves the folder's contents alone.
TEST(Profile, AFileThatCannotBeReplacedIsReportedAndLeftAsItWas) {
  fs::create_directory("Pilo.ini");
  test::WriteFile("Pilo.ini/inside", "kept");
  EXPECT_EQ(GetPrivateProfileIntA("Config", "graphics", 2, kFile), 2u);
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "graphics", " 2", kFile));
  EXPECT_EQ(plat::win::GetLastError(), plat::win::ERROR_ACCESS_DENIED);
  EXPECT_EQ(test::ReadFile("Pilo.ini/inside"), "kept");
  // A folder that does not exist holds no file to write either; no temporary file stays behind.
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "graphics", " 2", ".\\missing\\Pilo.ini"));
  // The one entry left is the Pilo.ini folder itself.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
  // A null value or a null section is refused.
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "graphics", nullptr, kFile));
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "graphics", " 2", kFile));
}

// Reads give the defaults without waiting for a writer, the write fails, and the pipe is still
// there afterwards.
TEST(Profile, APipeInTheFilesPlaceGivesTheDefaultsAtOnceAndIsLeftAsItWas) {
  ASSERT_EQ(mkfifo("Pilo.ini", 0644), 0);
  // A read that waited for a writer would never end; the alarm ends the case instead.
  alarm(30);
  EXPECT_EQ(GetPrivateProfileIntA("Config", "graphics", 2, kFile), 2u);
  EXPECT_EQ(ReadString("streammusic", "true"), "true");
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "graphics", " 0", kFile));
  alarm(0);
  EXPECT_TRUE(fs::is_fifo("Pilo.ini"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// What stands in the file's place is said in words, the thing itself is left as it was, and no
// temporary file stays behind; reads of it give the defaults.
TEST(Profile, AFileThatCannotBeWrittenSaysWhy) {
  using namespace std::string_literals;
  // Each case names what stands in the file's place, a function that builds it, and the reason
  // WhyLastWriteFailed must give.
  struct Case {
    const char* what;
    void (*make)();
    const char* why;
  };
  const Case cases[] = {
      {"a folder", [] { test::WriteFile("Pilo.ini/inside", "kept"); }, "it is a folder"},
      {"a pipe", [] { ASSERT_EQ(mkfifo("Pilo.ini", 0644), 0); }, "it is not a regular file"},
      {"a link to a device", [] { fs::create_symlink("/dev/zero", "Pilo.ini"); }, "it is not a regular file"},
      {"a loop of links", [] { fs::create_symlink("Pilo.ini", "Pilo.ini"); },
       "it is a loop of symbolic links"},
      {"UTF-16 text", [] { test::WriteFile("Pilo.ini", "\xFF\xFE[\0C\0o\0n\0f\0i\0g\0]\0\r\0\n\0"s); },
       "it is UTF-16 text, not the 8-bit text a settings file holds"},
      {"big-endian UTF-16 text", [] { test::WriteFile("Pilo.ini", "\xFE\xFF\0[\0C"s); },
       "it is UTF-16 text, not the 8-bit text a settings file holds"},
  };
  alarm(30);  // a pipe that held a read would otherwise end the case only at the suite's timeout
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears whatever the previous case left, so each case starts with nothing named Pilo.ini.
    fs::remove_all("Pilo.ini");
    c.make();
    std::error_code error;
    // The error_code overload keeps a loop of links from throwing. Only a regular file has bytes
    // to compare afterwards.
    const std::string before = fs::is_regular_file("Pilo.ini", error) ? test::ReadFile("Pilo.ini") : "";
    EXPECT_FALSE(WritePrivateProfileStringA("Config", "graphics", " 2", kFile));
    EXPECT_STREQ(WhyLastWriteFailed(), c.why);
    EXPECT_EQ(GetPrivateProfileIntA("Config", "graphics", 7, kFile), 7u);
    EXPECT_EQ(ReadString("streammusic", "true"), "true");
    // One entry means the thing built by the case and no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
    if (fs::is_regular_file("Pilo.ini", error)) {
      EXPECT_EQ(test::ReadFile("Pilo.ini"), before);
    }
  }
  alarm(0);
  // The next write that succeeds leaves no reason behind.
  fs::remove_all("Pilo.ini");
  // Once the thing is removed the write can create a fresh file, and that success must clear the
  // stored reason.
  ASSERT_TRUE(WritePrivateProfileStringA("Config", "graphics", " 2", kFile));
  EXPECT_STREQ(WhyLastWriteFailed(), "");
}

// A missing folder gives a reason carrying the system's error text in parentheses, and a null
// value gets a reason of its own.
TEST(Profile, AFolderThatHoldsNoNewFileSaysWhy) {
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "graphics", " 2", ".\\missing\\Pilo.ini"));
  EXPECT_STREQ(WhyLastWriteFailed(), "no file can be made in its folder (No such file or directory)");
  EXPECT_FALSE(WritePrivateProfileStringA("Config", "graphics", nullptr, kFile));
  EXPECT_STREQ(WhyLastWriteFailed(), "no section, key or value was given");
}
