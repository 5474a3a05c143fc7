// The directory database: every file of the tree indexed by base name and type, first found wins.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ArchiveFixtures.h"
#include "core/ResourceAddress.h"
#include "core/ResourceTree.h"
#include "core/WinFile.h"
#include "core/WinFileSpec.h"
#include "support/TempDir.h"
#include "support/WindowsPath.h"

namespace {

std::shared_ptr<Qel::ResourceTree> OpenTree(const std::filesystem::path& root) {
  std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
  spec->SetPath(test::WindowsPathOf(root));
  auto tree = std::make_shared<Qel::ResourceTree>();
  EXPECT_TRUE(tree->Open(spec, 0));
  return tree;
}

// A chain of folders of one long name under base, deeper than a Linux path can name: made and
// removed one level at a time from inside, since no path reaches its bottom.
class DeepChain {
public:
  DeepChain(const std::filesystem::path& base, int levels, const std::string& name)
      : m_levels(levels), m_name(name) {
    const int back = open(".", O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(chdir(base.c_str()), 0);
    for (int i = 0; i < levels; ++i) {
      EXPECT_EQ(mkdir(name.c_str(), 0755), 0);
      EXPECT_EQ(chdir(name.c_str()), 0);
    }
    test::WriteFile("bottom.txt", "unreachable");
    EXPECT_EQ(fchdir(back), 0);
    close(back);
    m_base = base;
  }
  ~DeepChain() {
    const int back = open(".", O_RDONLY | O_DIRECTORY);
    if (chdir(m_base.c_str()) != 0) return;
    for (int i = 0; i < m_levels; ++i) {
      if (chdir(m_name.c_str()) != 0) break;
    }
    unlink("bottom.txt");
    for (int i = 0; i < m_levels; ++i) {
      if (chdir("..") != 0) break;
      rmdir(m_name.c_str());
    }
    if (fchdir(back) != 0) std::abort();
    close(back);
  }
  DeepChain(const DeepChain&) = delete;
  DeepChain& operator=(const DeepChain&) = delete;

private:
  std::filesystem::path m_base;
  int m_levels;
  std::string m_name;
};

}  // namespace

TEST(ResourceTreeDatabase, ATreeTooDeepToIndexIsNamedOnTheTraceWhereItStops) {
  setenv("PILO_TRACE", "1", 1);
  test::TempDir dir;
  const auto root = dir.Path() / "Global";
  test::WriteFile(root / "top.txt", "reachable");
  const std::string name(200, 'd');
  const DeepChain chain(root, 25, name);  // 25 levels of 201 characters: far beyond the limit

  testing::internal::CaptureStderr();
  auto tree = OpenTree(root);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(test::LoadResource(*tree, "top.txt"), "reachable");
  EXPECT_EQ(test::LoadResource(*tree, "bottom.txt"), std::nullopt);

  // The first folder whose path is too long for the system is the one named, once.
  std::string folder = root.string();
  while (folder.size() < PATH_MAX) folder += "/" + name;
  EXPECT_NE(
      trace.find("WARN: Folder " + folder +
                 " cannot be listed: its path is too long (the tree is too deep); its files are left out.\n"),
      std::string::npos)
      << trace.substr(0, 300);
  EXPECT_EQ(trace.find("WARN:"), trace.rfind("WARN:"));
}

TEST(ResourceTreeDatabase, IndexesTheWholeTreeAndSkipsHiddenFolders) {
  setenv("PILO_TRACE", "1", 1);
  test::TempDir dir;
  const auto root = dir.Path() / "Global";
  test::WriteFile(root / "a" / "intro.bik", "from a");
  test::WriteFile(root / "b" / "Intro.BIK", "from b");
  test::WriteFile(root / "_Hide" / "secret.txt", "hidden");
  test::WriteFile(root / ".svn" / "entries.txt", "hidden");
  test::WriteFile(root / "deep" / "er" / "_hide" / "also.txt", "hidden");
  test::WriteFile(root / "deep" / "er" / "est" / "talk.snc", "lips");
  test::WriteFile(root / ".cfg", "dot file");
  test::WriteFile(root / "readme", "no extension");
  test::WriteFile(root / "Title.TXT", "title");
  test::WriteFile(root / "empty.txt", "");
  const std::string big = test::Incompressible(100000, 61);
  test::WriteFile(root / "big.wav", big);

  testing::internal::CaptureStderr();
  auto tree = OpenTree(root);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("WARN: Hash collision in ResourceTree.\n      File "), std::string::npos);
  EXPECT_NE(trace.find("/b/Intro.BIK collides.\n"), std::string::npos);

  EXPECT_EQ(test::LoadResource(*tree, "intro.bik"), "from a");
  EXPECT_EQ(test::LoadResource(*tree, "talk.snc"), "lips");
  // An extension is whatever follows the last "." of the whole path, so a file without one is found by
  // its bare name only where no folder above it has a dot.
  if (root.string().find('.') == std::string::npos) {
    EXPECT_EQ(test::LoadResource(*tree, "readme"), "no extension");
  }
  EXPECT_EQ(test::LoadResource(*tree, "title.txt"), "title");
  EXPECT_EQ(test::LoadResource(*tree, "empty.txt"), "");
  EXPECT_EQ(test::LoadResource(*tree, "big.wav"), big);
  // A name that is all extension hashes to 0.
  std::shared_ptr<Qel::IMemoryBlock> block;
  tree->Load(0, Qel::TypeCodeFromExtension("cfg"), block);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block->GetData()), block->GetSize()), "dot file");
  for (const char* hidden : {"secret.txt", "entries.txt", "also.txt"}) {
    EXPECT_EQ(test::LoadResource(*tree, hidden), std::nullopt) << hidden;
  }

  auto stream = test::OpenResource(*tree, "big.wav");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(test::ReadToEnd(*stream, 4096), big);
  std::shared_ptr<Qel::IFileSpec> spec;
  tree->GetFileSpec(spec);
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->GetPath(), test::WindowsPathOf(root));
}

TEST(ResourceTreeDatabase, MissingDirectoryAndVanishedFilesAnswerNothing) {
  test::TempDir dir;
  auto missing = OpenTree(dir.Path() / "nothing");
  EXPECT_EQ(test::LoadResource(*missing, "a.txt"), std::nullopt);

  test::WriteFile(dir.Path() / "db" / "gone.txt", "soon gone");
  test::WriteFile(dir.Path() / "db" / "kept.txt", "kept");
  auto tree = OpenTree(dir.Path() / "db");
  std::filesystem::remove(dir.Path() / "db" / "gone.txt");
  EXPECT_EQ(test::OpenResource(*tree, "gone.txt"), nullptr);
  EXPECT_EQ(test::LoadResource(*tree, "gone.txt"), std::nullopt);
  EXPECT_EQ(test::LoadResource(*tree, "kept.txt"), "kept");
  EXPECT_TRUE(tree->Close());
  EXPECT_EQ(test::LoadResource(*tree, "kept.txt"), std::nullopt);
}

// The index keeps where each file lay when the tree was listed; a folder renamed since in letter case
// alone is still the same folder to the game, and a file rewritten there is read as it is now.
TEST(ResourceTreeDatabase, LoadsFilesWhoseFolderWasRenamedInLetterCaseSinceTheListing) {
  test::TempDir dir;
  test::WriteFile(dir.Path() / "db" / "Sub" / "moved.txt", "moved");
  test::WriteFile(dir.Path() / "db" / "Sub" / "Inner" / "deep.txt", "deep");
  test::WriteFile(dir.Path() / "db" / "stays.txt", "old");
  auto tree = OpenTree(dir.Path() / "db");
  std::filesystem::rename(dir.Path() / "db" / "Sub", dir.Path() / "db" / "SUB");
  test::WriteFile(dir.Path() / "db" / "stays.txt", "new and longer");
  EXPECT_EQ(test::LoadResource(*tree, "moved.txt"), "moved");
  EXPECT_EQ(test::LoadResource(*tree, "deep.txt"), "deep");
  EXPECT_EQ(test::LoadResource(*tree, "stays.txt"), "new and longer");
}

// A stream handed out is opened where the listing found its file, as a load is, yet it is the stream
// an open of the file's path gives: it names that file, its clone reads on from where it stands, and a
// file rewritten or a folder renamed in letter case since the listing is read as it is now.
TEST(ResourceTreeDatabase, StreamsFilesWhereTheListingFoundThemAsAnOpenOfTheirPathWould) {
  test::TempDir dir;
  const auto root = dir.Path() / "db";
  test::WriteFile(root / "Sub" / "moved.txt", "moved");
  test::WriteFile(root / "stays.txt", "old");
  auto tree = OpenTree(root);
  std::filesystem::rename(root / "Sub", root / "SUB");
  const std::string rewritten = "new and longer";
  test::WriteFile(root / "stays.txt", rewritten);

  const auto moved = test::OpenResource(*tree, "moved.txt");
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetSize(), 5u);
  EXPECT_EQ(test::ReadToEnd(*moved, 2), "moved");

  const auto stays = test::OpenResource(*tree, "stays.txt");
  ASSERT_NE(stays, nullptr);
  EXPECT_EQ(stays->GetSize(), rewritten.size());
  auto* file = dynamic_cast<Qel::WinFile*>(stays.get());
  ASSERT_NE(file, nullptr);
  std::shared_ptr<Qel::IFileSpec> spec;
  file->GetFileSpec(spec);
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->GetPath(), test::WindowsPathOf(root / "stays.txt"));
  char first[4] = {};
  uint32_t size = sizeof first;
  ASSERT_TRUE(stays->Read(first, size));
  std::shared_ptr<Qel::Stream> clone;
  stays->Clone(clone);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(test::ReadToEnd(*clone, 3), rewritten.substr(4));
  EXPECT_EQ(test::ReadToEnd(*stays, 64), rewritten.substr(4));
}
