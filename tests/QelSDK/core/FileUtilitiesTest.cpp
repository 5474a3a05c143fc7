// File utilities: existence, deletion, opening streams, listing trees and finding paths on CDs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtilities.h"
#include "core/IFile.h"
#include "core/WinFileSpec.h"
#include "platform/win/kernel/Drives.h"
#include "support/FileSpec.h"
#include "support/TempDir.h"
#include "support/WindowsPath.h"

namespace fs = std::filesystem;

namespace {

using test::Spec;

// The listed paths relative to the folder (a bare folder name stands for its full path).
std::vector<std::string> Listing(const std::string& folder, uint32_t flags, int depth) {
  // Builds the spec once and takes its path as the root that every listed path must begin with, so
  // the helper reports paths the same way for relative and absolute folders.
  const std::shared_ptr<Qel::IFileSpec> spec = Spec(folder);
  const std::string root = spec->GetPath();
  std::vector<std::shared_ptr<Qel::IFileSpec>> specs;
  Qel::EnumerateFiles(spec, specs, flags, depth);
  std::vector<std::string> paths;
  for (const auto& listed : specs) {
    const std::string path = listed->GetPath();
    // rfind with a start of 0 can only match at position 0, so this is a prefix check that prints
    // the offending path when it fails.
    EXPECT_EQ(path.rfind(root + "\\", 0), 0u) << path;
    // Drops the root and its backslash, e.g. root "root" and a listed "root\B\b1.txt" give
    // "B\b1.txt".
    paths.push_back(path.substr(root.size() + 1));
  }
  return paths;
}

// The tree mixes entries the listings must leave out (the folders "_Hide", "B\_HIDE" in other
// letter cases, ".git", and the link "linkdir") with look-alikes they keep (".dotfile" and the
// file "sub2\_hide.txt").
class ListedTree : public testing::Test {
protected:
  void SetUp() override {
    for (const char* file :
         {"root/a.txt", "root/.dotfile", "root/B/b1.txt", "root/B/C/c1.txt", "root/sub2/z.txt",
          "root/_Hide/h.txt", "root/.git/g.txt", "root/sub2/_hide.txt"}) {
      test::WriteFile(file, "x");
    }
    // create_directory makes no parents, so this relies on root/B already existing from the files
    // written above.
    fs::create_directory("root/B/_HIDE");
    test::WriteFile("root/B/_HIDE/deep/h.txt", "x");
    // The link's target "B" is relative to the link's own folder, so linkdir points at root/B; no
    // expected listing contains it.
    fs::create_directory_symlink("B", "root/linkdir");
  }
};

}  // namespace

// Lookups ignore letter case: "DIR\File.txt" finds dir/file.txt. A null spec answers false rather
// than failing.
TEST(FileUtilities, ExistenceAndDeletion) {
  test::WriteFile("dir/file.txt", "x");
  EXPECT_TRUE(Qel::FileExists(Spec("DIR\\File.txt")));
  EXPECT_FALSE(Qel::IsDirectory(Spec("dir\\file.txt")));
  EXPECT_TRUE(Qel::IsDirectory(Spec("dir")));
  EXPECT_FALSE(Qel::FileExists(Spec("dir\\nothing")));
  EXPECT_FALSE(Qel::IsDirectory(Spec("dir\\nothing")));
  EXPECT_FALSE(Qel::FileExists(nullptr));
  EXPECT_FALSE(Qel::IsDirectory(nullptr));

  // Deletion refuses a folder, a missing file and null, and succeeds on a file named in different
  // case.
  EXPECT_FALSE(Qel::DeleteFileSpec(Spec("dir")));
  EXPECT_FALSE(Qel::DeleteFileSpec(Spec("dir\\nothing")));
  EXPECT_FALSE(Qel::DeleteFileSpec(nullptr));
  EXPECT_TRUE(Qel::DeleteFileSpec(Spec("dir\\FILE.TXT")));
  EXPECT_FALSE(fs::exists("dir/file.txt"));
}

// The target exists as "Slot.sav" but is named "slot.sav"; after the move the bytes are read back
// through the original spelling.
TEST(FileUtilities, MoveReplacesTheTargetFileOrChangesNothing) {
  test::WriteFile("slot.tmp", "new");
  test::WriteFile("Slot.sav", "old");
  EXPECT_TRUE(Qel::MoveFileSpec(Spec("slot.tmp"), Spec("slot.sav")));
  EXPECT_EQ(test::ReadFile("Slot.sav"), "new");
  EXPECT_FALSE(fs::exists("slot.tmp"));

  test::WriteFile("other.tmp", "other");
  fs::create_directory("folder.sav");
  // A folder target, a missing source or a null on either side each fail, and the two reads below
  // show neither file was touched.
  EXPECT_FALSE(Qel::MoveFileSpec(Spec("other.tmp"), Spec("folder.sav")));
  EXPECT_FALSE(Qel::MoveFileSpec(Spec("missing.tmp"), Spec("slot.sav")));
  EXPECT_FALSE(Qel::MoveFileSpec(nullptr, Spec("slot.sav")));
  EXPECT_FALSE(Qel::MoveFileSpec(Spec("other.tmp"), nullptr));
  EXPECT_EQ(test::ReadFile("other.tmp"), "other");
  EXPECT_EQ(test::ReadFile("Slot.sav"), "new");
}

TEST(FileUtilities, OpenFileStreamGivesAFileOrNothing) {
  std::shared_ptr<Qel::Stream> stream;
  // kFileExisting on a file not yet written yields no stream.
  Qel::OpenFileStream(Spec("save.dat"), Qel::kFileRead | Qel::kFileExisting, stream);
  EXPECT_FALSE(stream);
  Qel::OpenFileStream(Spec("save.dat"), Qel::kFileWrite | Qel::kFileCreate, stream);
  ASSERT_TRUE(stream);
  EXPECT_TRUE(stream->Write("abc", 3));
  // Releases the writing stream before the same file is opened again for reading.
  stream.reset();
  Qel::OpenFileStream(Spec("save.dat"), Qel::kFileRead | Qel::kFileExisting, stream);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetSize(), 3u);
  // The stream still held the file from the previous open; a failed open empties it rather than
  // leaving it as it was.
  Qel::OpenFileStream(nullptr, Qel::kFileRead, stream);
  EXPECT_FALSE(stream);
}

// Upper-cased, '.' (0x2E) sorts before 'A' and 'Z' (0x5A) before '_' (0x5F), which is why
// ".dotfile" leads and "sub2\z.txt" precedes "sub2\_hide.txt".
TEST_F(ListedTree, ListsEveryFileInTreeOrderSkippingHiddenFolders) {
  // Sorted by upper-cased name; each folder's contents right where it is met.
  EXPECT_EQ(Listing("root", 13, -1),
            (std::vector<std::string>{".dotfile", "a.txt", "B\\b1.txt", "B\\C\\c1.txt", "sub2\\z.txt",
                                      "sub2\\_hide.txt"}));
  // Flags 15 list the same files as 13 plus each folder just before its contents.
  EXPECT_EQ(Listing("root", 15, -1),
            (std::vector<std::string>{".dotfile", "a.txt", "B", "B\\b1.txt", "B\\C", "B\\C\\c1.txt", "sub2",
                                      "sub2\\z.txt", "sub2\\_hide.txt"}));
  // Depth 0 keeps to the folder's own files; depth 1 adds one level, so "B\b1.txt" appears but
  // "B\C\c1.txt" does not.
  EXPECT_EQ(Listing("root", 13, 0), (std::vector<std::string>{".dotfile", "a.txt"}));
  EXPECT_EQ(Listing("root", 13, 1),
            (std::vector<std::string>{".dotfile", "a.txt", "B\\b1.txt", "sub2\\z.txt", "sub2\\_hide.txt"}));
  // 2|8 gives the folders alone.
  EXPECT_EQ(Listing("root", 2 | 8, -1), (std::vector<std::string>{"B", "sub2"}));
  EXPECT_TRUE(Listing("root", 7, -1).empty());  // without flag 8 nothing at all
}

// The output starts with one null entry; a file, a missing folder and null each leave it at that
// size, so listing appends and a bad folder adds nothing.
TEST_F(ListedTree, ListsOnlyIntoAnExistingFolder) {
  std::vector<std::shared_ptr<Qel::IFileSpec>> out(1);
  Qel::EnumerateFiles(Spec("root\\a.txt"), out, 13, -1);
  Qel::EnumerateFiles(Spec("nothing"), out, 13, -1);
  Qel::EnumerateFiles(nullptr, out, 13, -1);
  EXPECT_EQ(out.size(), 1u);

  // Each listed entry is a specification of an existing file.
  const std::string root = test::WindowsPathOf("root");
  // The absolute path lists the same six files as the relative one.
  const std::vector<std::string> absolute = Listing(root, 13, -1);
  EXPECT_EQ(absolute.size(), 6u);
  out.clear();
  // A trailing backslash on the folder still lists its tree.
  Qel::EnumerateFiles(Spec(root + "\\"), out, 13, -1);
  ASSERT_FALSE(out.empty());
  EXPECT_TRUE(Qel::FileExists(out.front()));
  // The last entry in sort order is "sub2\_hide.txt"; its name and extension come apart at the
  // dot, without it.
  EXPECT_EQ(out.back()->GetName(), "_hide");
  EXPECT_EQ(out.back()->GetExtension(), "txt");
}

// "*" and "?" are legal in Linux names. A listed entry is that one file, never a pattern to look up
// again, so a folder full of such names lists as quickly as one of plain names.
TEST(FileUtilities, ListedNamesWithWildcardCharactersAreJustNames) {
  // Wildcard characters sort by their byte values: '*' (0x2A) before '?' (0x3F) before 'B' (0x42),
  // giving "*.*", "a*", "a?", "ab".
  for (const char* file : {"few/a*", "few/a?", "few/ab", "few/*.*", "few/sub?/in*side"})
    test::WriteFile(file, "x");
  EXPECT_EQ(Listing("few", 15, -1),
            (std::vector<std::string>{"*.*", "a*", "a?", "ab", "sub?", "sub?\\in*side"}));

  // %04d pads each index, so names run from "f0000x.txt" to "f2999x.txt", with "f*0000?.txt" alike
  // in the wild folder.
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d", i);
    test::WriteFile(std::string("plain/f") + name + "x.txt", "x");
    test::WriteFile(std::string("wild/f*") + name + "?.txt", "x");
  }
  // Returns the count and writes the elapsed time through took.
  const auto timed = [](const char* folder, std::chrono::duration<double>& took) {
    const auto start = std::chrono::steady_clock::now();
    const size_t count = Listing(folder, 13, -1).size();
    took = std::chrono::steady_clock::now() - start;
    return count;
  };
  std::chrono::duration<double> plain{}, wild{};
  EXPECT_EQ(timed("plain", plain), size_t{kFiles});
  // The bound allows four times the plain time plus half a second, e.g. 0.2 s plain allows up to
  // 1.3 s wild.
  EXPECT_EQ(timed("wild", wild), size_t{kFiles});
  // Measured against the plain folder in the same run; a lookup per entry took far longer.
  EXPECT_LT(wild.count(), 4 * plain.count() + 0.5) << "plain " << plain.count() << " s";
}

TEST(FileUtilities, FindsAPathOnTheFirstCdDriveThatHasIt) {
  const fs::path cwd = fs::current_path();
  // Drive letters follow the order of the CD lines in the mounts file below.
  fs::create_directories("cd1/pilo");       // D: lacks the data folder
  fs::create_directories("cd2/PILO/Data");  // E: has it
  fs::create_directories("cd3/pilo/data");  // F: has it too, but comes later
  // The ext4 line sits between CD lines yet takes no letter, since cd2 still becomes E:.
  test::WriteFile("mounts", "/dev/sr0 " + (cwd / "cd1").string() + " iso9660 ro 0 0\n" +
                                "/dev/sda1 / ext4 rw 0 0\n" + "/dev/sr1 " + (cwd / "cd2").string() +
                                " udf ro 0 0\n" + "/dev/sr2 " + (cwd / "cd3").string() + " iso9660 ro 0 0\n");
  // Points drive lookup at this file; the nullptr call at the end undoes it so later tests are not
  // affected.
  plat::win::SetMountsFileForTesting((cwd / "mounts").c_str());

  std::shared_ptr<Qel::IFileSpec> found;
  // With a leading backslash, without one, or with forward slashes, each finds E:. The result
  // keeps the caller's separators and spelling in lower case, though the disk has "PILO/Data". D:
  // lacks the folder and F: is never reached.
  const std::pair<const char*, const char*> paths[] = {
      {"\\pilo\\data", "e:\\pilo\\data"}, {"pilo\\data", "e:\\pilo\\data"}, {"/pilo/data", "e:/pilo/data"}};
  for (const auto& [path, onDrive] : paths) {
    ASSERT_TRUE(Qel::FindFileOnCdDrive(path, found)) << path;
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetPath(), onDrive);
    EXPECT_TRUE(Qel::IsDirectory(found));
  }
  // found still held E: from the loop; a miss clears it.
  EXPECT_FALSE(Qel::FindFileOnCdDrive("\\pilo\\missing", found));
  EXPECT_FALSE(found);
  EXPECT_FALSE(Qel::FindFileOnCdDrive(nullptr, found));

  // "none" is never written, so no drives are known and nothing is found.
  plat::win::SetMountsFileForTesting((cwd / "none").c_str());
  EXPECT_FALSE(Qel::FindFileOnCdDrive("pilo", found));
  EXPECT_FALSE(found);
  plat::win::SetMountsFileForTesting(nullptr);
}
