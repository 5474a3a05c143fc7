// Resources a database refuses to load: bounded by their declared size before anything is read or
// inflated, and each refusal traced once with the file (or archive and member) and the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "ArchiveFixtures.h"
#include "core/ResourceAddress.h"
#include "core/ResourceLimits.h"
#include "core/ResourceManager.h"
#include "core/ResourceTree.h"
#include "core/WinFileSpec.h"
#include "support/TempDir.h"
#include "support/WindowsPath.h"

namespace fs = std::filesystem;

namespace {

size_t WarningCount(const std::string& trace) {
  size_t count = 0;
  for (size_t at = trace.find("WARN:"); at != std::string::npos; at = trace.find("WARN:", at + 1)) ++count;
  return count;
}

std::shared_ptr<Qel::ResourceTree> OpenTree(const fs::path& root) {
  std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
  spec->SetPath(test::WindowsPathOf(root));
  auto tree = std::make_shared<Qel::ResourceTree>();
  EXPECT_TRUE(tree->Open(spec, 0));
  return tree;
}

// The resource loaded whole through the resource manager, with the trace of the load and of the
// explanation a reader asks for when nothing was loaded.
struct Loaded {
  std::optional<std::string> data;
  std::string trace;
};

Loaded LoadTraced(const std::string& fileName) {
  setenv("PILO_TRACE", "1", 1);
  testing::internal::CaptureStderr();
  Loaded loaded;
  loaded.data = test::LoadResource(*Qel::ResourceManager::GetInstance(), fileName);
  if (!loaded.data) {
    const size_t dot = fileName.rfind('.');
    Qel::ResourceManager::GetInstance()->ExplainMissing(
        Qel::TypeCodeFromExtension(fileName.c_str() + dot + 1), fileName.substr(0, dot));
  }
  loaded.trace = testing::internal::GetCapturedStderr();
  return loaded;
}

const std::string kZeros9M(Qel::kMaxTextResourceSize + 1, '\0');

// The resource manager is process-wide: a case's databases go with the case.
class ResourceRefusal : public testing::Test {
protected:
  void TearDown() override { Qel::ResourceManager::DestroyInstance(); }
};

}  // namespace

TEST_F(ResourceRefusal, ArchiveMembersAreRefusedOnceNamingArchiveMemberAndReason) {
  test::TempDir dir;
  const fs::path archive = dir.Path() / "Data" / "SignIn.QEL";
  fs::create_directories(archive.parent_path());
  const std::string text = test::Compressible(50000, 42);
  test::WriteZip(archive, {
                              {"Objs/Large.TXT", kZeros9M, 8},
                              {"AtLimit.txt", kZeros9M.substr(1), 8},
                              {"Sprite.qela", kZeros9M, 8},
                              {"Short.txt", text, 8},
                              {"Long.txt", text, 8},
                              {"Flipped.txt", text, 8},
                              {"Garbage.txt", test::Incompressible(20000, 7), 8},
                              {"Stored.txt", text, 0},
                              {"Summed.txt", test::Compressible((5u << 19) + 1, 9), 8},
                              {"BadSum.txt", test::Compressible((5u << 19) + 1, 9), 8},
                          });
  // Each member's lie is patched into the archive: the sizes in the central directory, and bytes of
  // the deflate data itself.
  std::string bytes = test::ReadFile(archive);
  const auto central = [&bytes](int index) { return test::CentralRecordOffset(bytes, index); };
  const auto data = [&](int index, size_t nameLength) {
    return test::GetU32(bytes, central(index) + test::kCentralLocalOffset) + 30 + nameLength;
  };
  test::PutU32(bytes, central(3) + test::kCentralUncompressedSize, 51000);
  test::PutU32(bytes, central(4) + test::kCentralUncompressedSize, 1234);
  bytes[data(5, 11) + 40] = static_cast<char>(bytes[data(5, 11) + 40] ^ 0x55);
  // A member declaring more than the limit is refused for its size, not its data: nothing inflates.
  // (Its data is noise, so that the archive's index takes the size as one deflate could make.)
  bytes[data(6, 11)] = static_cast<char>(0xFF);
  test::PutU32(bytes, central(6) + test::kCentralUncompressedSize, Qel::kMaxTextResourceSize + 1);
  // A flipped byte in a stored member breaks no deflate stream: the checksum finds it.
  bytes[data(7, 10) + 100] = static_cast<char>(bytes[data(7, 10) + 100] ^ 0x01);
  // A deflated member of megabytes whose stream is sound but inflates to a checksum other than the
  // one its record declares.
  test::PutU32(bytes, central(9) + test::kCentralCrc,
               test::GetU32(bytes, central(9) + test::kCentralCrc) ^ 1u);
  test::WriteFile(archive, bytes);
  const auto zip = test::OpenZipFile(archive);
  ASSERT_NE(zip, nullptr);
  Qel::ResourceManager::GetInstance()->AddResourceFile(zip, 1);

  const std::string prefix = "of zip archive " + archive.string() + " refused: ";
  const struct {
    const char* file;
    const char* member;  // as the archive spells it; null when the member loads
    std::string reason;
  } cases[] = {
      {"Large.txt", "Objs/Large.TXT",
       "it is larger than the limit for its kind (8388609 bytes; the limit is 8388608)"},
      {"AtLimit.txt", nullptr, ""},
      {"Sprite.qela", nullptr, ""},  // other kinds have a limit of their own
      {"Short.txt", "Short.txt", "damaged data: it inflates to 50000 bytes, not the 51000 it declares"},
      {"Long.txt", "Long.txt", "damaged data: it inflates to more than the 1234 bytes it declares"},
      {"Flipped.txt", "Flipped.txt", "damaged data: "},
      {"Garbage.txt", "Garbage.txt", "it is larger than the limit for its kind (8388609 bytes"},
      {"Stored.txt", "Stored.txt", "damaged data: its CRC-32 is "},
      {"Summed.txt", nullptr, ""},
      {"BadSum.txt", "BadSum.txt", "damaged data: its CRC-32 is "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Loaded loaded = LoadTraced(c.file);
    if (!c.member) {
      EXPECT_TRUE(loaded.data.has_value());
      EXPECT_EQ(loaded.trace, "");
      continue;
    }
    EXPECT_FALSE(loaded.data.has_value());
    EXPECT_NE(loaded.trace.find("WARN: Member " + std::string(c.member) + " " + prefix + c.reason),
              std::string::npos)
        << loaded.trace;
    EXPECT_EQ(WarningCount(loaded.trace), 1u) << loaded.trace;
  }
}

// Members handed out as streams are bounded by their kind's own limit, told by the size they declare
// when they are opened: nothing is inflated, and the reader never sees the stream.
TEST_F(ResourceRefusal, StreamedMembersPastTheirKindsLimitAreRefusedAtTheirOpening) {
  test::TempDir dir;
  const fs::path archive = dir.Path() / "Data" / "Global.QEL";
  fs::create_directories(archive.parent_path());
  // Noise, so that the archive's index takes a declared size of hundreds of megabytes as one deflate
  // could make from it.
  const std::string noise = test::Incompressible(1100000, 5);
  test::WriteZip(archive, {
                              {"Art/Cursor.qela", noise.substr(0, 330000), 8},
                              {"Backdrop.qela", noise.substr(0, 330000), 8},
                              {"Voice/Line.snc", std::string(Qel::kMaxLipSyncTrackSize + 1, '\1'), 8},
                              {"Longest.snc", std::string(Qel::kMaxLipSyncTrackSize, '\2'), 8},
                              {"Objs/Large.TXT", kZeros9M, 8},
                              {"Music.wav", noise, 8},
                          });
  std::string bytes = test::ReadFile(archive);
  const auto declare = [&bytes](int index, uint32_t size) {
    test::PutU32(bytes, test::CentralRecordOffset(bytes, index) + test::kCentralUncompressedSize, size);
  };
  declare(0, Qel::kMaxSpriteFileSize + 1);
  declare(1, Qel::kMaxSpriteFileSize);
  declare(5, Qel::kMaxStreamedMediaSize + 1);
  test::WriteFile(archive, bytes);
  ASSERT_LT(bytes.size(), 2000000u);
  const auto zip = test::OpenZipFile(archive);
  ASSERT_NE(zip, nullptr);
  Qel::ResourceManager::GetInstance()->AddResourceFile(zip, 1);

  const std::string prefix = "of zip archive " + archive.string() + " refused: ";
  const struct {
    const char* file;
    const char* member;  // as the archive spells it; null when the stream opens
    std::string reason;
    uint32_t size;  // of the stream that opens
  } cases[] = {
      {"Cursor.qela", "Art/Cursor.qela",
       "it is larger than the limit for its kind (335544321 bytes; the limit is 335544320)", 0},
      {"Backdrop.qela", nullptr, "", Qel::kMaxSpriteFileSize},
      {"Line.snc", "Voice/Line.snc",
       "it is larger than the limit for its kind (1048577 bytes; the limit is 1048576)", 0},
      {"Longest.snc", nullptr, "", Qel::kMaxLipSyncTrackSize},
      {"Large.txt", "Objs/Large.TXT",
       "it is larger than the limit for its kind (8388609 bytes; the limit is 8388608)", 0},
      {"Music.wav", "Music.wav",
       "it is larger than the limit for its kind (1073741825 bytes; the limit is 1073741824)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    setenv("PILO_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    const auto stream = test::OpenResource(*Qel::ResourceManager::GetInstance(), c.file);
    const std::string trace = testing::internal::GetCapturedStderr();
    if (!c.member) {
      ASSERT_NE(stream, nullptr);
      EXPECT_EQ(stream->GetSize(), c.size);
      EXPECT_EQ(trace, "");
      continue;
    }
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(trace, "WARN: Member " + std::string(c.member) + " " + prefix + c.reason + ".\n");
  }
  // The longest track there may be is read whole through its stream.
  const auto longest = test::OpenResource(*zip, "Longest.snc");
  ASSERT_NE(longest, nullptr);
  EXPECT_EQ(test::ReadToEnd(*longest, 65536), std::string(Qel::kMaxLipSyncTrackSize, '\2'));
}

TEST_F(ResourceRefusal, FolderFilesAreRefusedOnceNamingThePathAsWrittenAndTheReason) {
  test::TempDir dir;
  const fs::path root = dir.Path() / "SignIn";
  fs::create_directories(root / "Sub");
  const auto sparse = [](const fs::path& path, off_t size) {
    test::WriteFile(path, "");
    ASSERT_EQ(truncate(path.c_str(), size), 0);
  };
  sparse(root / "Sub" / "Huge.TXT", off_t{1} << 30);
  sparse(root / "AtLimit.txt", Qel::kMaxTextResourceSize);
  sparse(root / "Sprite.qela", Qel::kMaxTextResourceSize + 1);
  ASSERT_EQ(mkfifo((root / "Sub" / "Pipe.TXT").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", root / "Zero.txt");
  Qel::ResourceManager::GetInstance()->AddResourceFile(OpenTree(root), 1);

  const struct {
    const char* file;
    const char* path;  // the file's path under the root, as on disk; null when it loads
    std::string reason;
  } cases[] = {
      {"Huge.txt", "Sub/Huge.TXT",
       "it is larger than the limit for its kind (1073741824 bytes; the limit is 8388608)"},
      {"AtLimit.txt", nullptr, ""},
      {"Sprite.qela", nullptr, ""},
      // Listings leave pipes and devices out, so the explanation a reader asks for finds them.
      {"Pipe.txt", "Sub/Pipe.TXT", "it is not a regular file"},
      {"zero.txt", "Zero.txt", "it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto start = std::chrono::steady_clock::now();
    const Loaded loaded = LoadTraced(c.file);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    if (!c.path) {
      EXPECT_TRUE(loaded.data.has_value());
      EXPECT_EQ(loaded.trace, "");
      continue;
    }
    EXPECT_FALSE(loaded.data.has_value());
    EXPECT_NE(loaded.trace.find("WARN: Resource file " + (root / c.path).string() + " refused: " + c.reason),
              std::string::npos)
        << loaded.trace;
    EXPECT_EQ(WarningCount(loaded.trace), 1u) << loaded.trace;
  }
  // What is merely missing is no refusal.
  EXPECT_EQ(LoadTraced("nowhere.txt").trace, "");
}

// Permissions bind everyone but root.
TEST_F(ResourceRefusal, AFolderFileWithoutReadPermissionIsRefusedSayingSo) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
  test::TempDir dir;
  const fs::path root = dir.Path() / "SignIn";
  test::WriteFile(root / "Locked.txt", "[GenericObject a]");
  chmod((root / "Locked.txt").c_str(), 0);
  Qel::ResourceManager::GetInstance()->AddResourceFile(OpenTree(root), 1);
  const Loaded loaded = LoadTraced("Locked.txt");
  EXPECT_FALSE(loaded.data.has_value());
  EXPECT_NE(loaded.trace.find("WARN: Resource file " + (root / "Locked.txt").string() +
                              " refused: it cannot be read (no permission).\n"),
            std::string::npos)
      << loaded.trace;
  EXPECT_EQ(WarningCount(loaded.trace), 1u) << loaded.trace;
}
