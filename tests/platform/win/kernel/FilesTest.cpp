// Files through handles, attributes, deletion and directory search.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/kernel/Events.h"
#include "platform/win/kernel/Files.h"
#include "platform/win/kernel/Find.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace plat::win;

namespace {

HANDLE Open(const char* name, DWORD access, DWORD disposition) {
  return CreateFileA(name, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadAll(HANDLE file) {
  char buffer[256];
  DWORD got = 0;
  std::string text;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  return text;
}

struct Listed {
  std::string name;
  DWORD attributes;
  bool operator==(const Listed&) const = default;
};

std::vector<Listed> List(const char* pattern) {
  std::vector<Listed> entries;
  WIN32_FIND_DATAA data;
  const HANDLE find = FindFirstFileA(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    entries.push_back({data.cFileName, data.dwFileAttributes});
  } while (FindNextFileA(find, &data));
  EXPECT_FALSE(FindNextFileA(find, &data));  // stays at the end
  EXPECT_TRUE(FindClose(find));
  return entries;
}

}  // namespace

TEST(Files, DispositionsOpenCreateAndTruncate) {
  const DWORD readWrite = GENERIC_READ | GENERIC_WRITE;
  EXPECT_EQ(Open("new.bin", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(fs::exists("new.bin"));

  HANDLE file = Open("NEW.bin", readWrite, OPEN_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD put = 0;
  EXPECT_TRUE(WriteFile(file, "hello", 5, &put, nullptr));
  EXPECT_EQ(put, 5u);
  EXPECT_TRUE(CloseHandle(file));

  file = Open("new.bin", GENERIC_READ, OPEN_ALWAYS);  // existing: kept, found in any letter case
  EXPECT_EQ(ReadAll(file), "hello");
  CloseHandle(file);

  file = Open("new.bin", GENERIC_WRITE, CREATE_ALWAYS);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(fs::file_size("NEW.bin"), 0u);

  EXPECT_EQ(Open("x", GENERIC_READ, 1), INVALID_HANDLE_VALUE);  // a disposition our code never uses
  EXPECT_EQ(Open("missing\\x", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
}

TEST(Files, ExistingFilesOpenAsWrittenOrInAnyLetterCase) {
  fs::create_directories("Data/Sub");
  test::WriteFile("Data/Sub/File.txt", "mixed");
  test::WriteFile("Data/Sub/file.txt", "lower");
  struct {
    const char* name;
    const char* contents;  // null: refused
  } cases[] = {
      {"Data\\Sub\\File.txt", "mixed"},    // as written, though another name differs only in case
      {"Data\\Sub\\file.txt", "lower"},    // as written
      {"DATA\\sub\\FILE.TXT", "mixed"},    // matched part by part, the first of two in byte order
      {"data\\SUB\\file.txt. ", "lower"},  // trailing dots and blanks dropped
      {"Data\\Sub\\File.txt\\", nullptr},  // a file is no folder
      {"Data\\Sub", nullptr},              // a folder is no file
      {"Data\\Nowhere\\File.txt", nullptr},
  };
  for (const auto& c : cases) {
    const HANDLE file = Open(c.name, GENERIC_READ, OPEN_EXISTING);
    if (!c.contents) {
      EXPECT_EQ(file, INVALID_HANDLE_VALUE) << c.name;
      continue;
    }
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.name;
    EXPECT_EQ(ReadAll(file), c.contents) << c.name;
    CloseHandle(file);
  }
}

// Whatever the disposition, a name missing as written opens the file of another letter case, and
// only a name missing in every case is created, as written.
TEST(Files, EachDispositionFindsTheFileInAnyLetterCase) {
  using Contents = std::map<std::string, std::string>;
  const Contents before = {{"File.txt", "old contents"}};
  const struct {
    const char* name;
    DWORD disposition;
    bool opens;
    Contents after;  // the folder once "new" is written through the handle
  } cases[] = {
      {"Dir\\File.txt", OPEN_EXISTING, true, {{"File.txt", "new contents"}}},
      {"Dir\\FILE.TXT", OPEN_EXISTING, true, {{"File.txt", "new contents"}}},
      {"dir\\FILE.TXT", OPEN_EXISTING, true, {{"File.txt", "new contents"}}},
      {"Dir\\Other.txt", OPEN_EXISTING, false, before},
      {"Dir\\File.txt", OPEN_ALWAYS, true, {{"File.txt", "new contents"}}},
      {"Dir\\file.txt", OPEN_ALWAYS, true, {{"File.txt", "new contents"}}},
      {"DIR\\file.txt", OPEN_ALWAYS, true, {{"File.txt", "new contents"}}},
      {"dir\\Other.txt", OPEN_ALWAYS, true, {{"File.txt", "old contents"}, {"Other.txt", "new"}}},
      {"Dir\\File.txt", CREATE_ALWAYS, true, {{"File.txt", "new"}}},
      {"Dir\\file.TXT", CREATE_ALWAYS, true, {{"File.txt", "new"}}},
      {"dir\\file.TXT", CREATE_ALWAYS, true, {{"File.txt", "new"}}},
      {"DIR\\Other.txt", CREATE_ALWAYS, true, {{"File.txt", "old contents"}, {"Other.txt", "new"}}},
      {"Dir\\Other.txt", CREATE_ALWAYS, true, {{"File.txt", "old contents"}, {"Other.txt", "new"}}},
      {"Nowhere\\File.txt", CREATE_ALWAYS, false, before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " disposition " + std::to_string(c.disposition));
    fs::remove_all("Dir");
    for (const auto& [name, bytes] : before) test::WriteFile(fs::path("Dir") / name, bytes);
    const HANDLE file = Open(c.name, GENERIC_WRITE, c.disposition);
    ASSERT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    if (c.opens) {
      DWORD put = 0;
      EXPECT_TRUE(WriteFile(file, "new", 3, &put, nullptr));
      EXPECT_TRUE(CloseHandle(file));
    }
    Contents after;
    for (const auto& entry : fs::directory_iterator("Dir"))
      after[entry.path().filename().string()] = test::ReadFile(entry.path());
    EXPECT_EQ(after, c.after);
  }
}

TEST(Files, RefusesFoldersAndPipesWithoutBlocking) {
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  for (const DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS}) {
    EXPECT_EQ(Open("folder", GENERIC_READ, disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("pipe", GENERIC_READ, disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("pipe", GENERIC_WRITE, disposition), INVALID_HANDLE_VALUE);
  }
  EXPECT_EQ(GetFileAttributesA("pipe"), INVALID_FILE_ATTRIBUTES);
}

// What stands in a read's way is found by a look, never an open, so a pipe without a writer answers
// at once; a loop of links is there though nothing it leads to is, found in any letter case and as
// a folder on the way.
TEST(Files, TellsWhatStandsInTheWayOfARead) {
  test::WriteFile("plain.txt", "x");
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  fs::create_symlink("/dev/null", "null");
  fs::create_symlink("folder", "folderlink");
  fs::create_symlink("loopB", "loopA");
  fs::create_symlink("loopA", "loopB");
  fs::create_symlink("self", "self");
  fs::create_symlink("gone", "broken");
  const struct {
    const char* name;
    ReadObstacle obstacle;
    const char* text;
    const char* found;  // the Linux path found, or null for none
  } cases[] = {
      {"plain.txt", ReadObstacle::kNone, "it cannot be read", "plain.txt"},
      {"PLAIN.TXT", ReadObstacle::kNone, "it cannot be read", "plain.txt"},
      {"missing", ReadObstacle::kMissing, "no regular file is there", nullptr},
      {"broken", ReadObstacle::kMissing, "no regular file is there", nullptr},
      {"folder", ReadObstacle::kFolder, "it is a folder", "folder"},
      {"folderlink", ReadObstacle::kFolder, "it is a folder", "folderlink"},
      {"pipe", ReadObstacle::kNotRegularFile, "it is not a regular file", "pipe"},
      {"null", ReadObstacle::kNotRegularFile, "it is not a regular file", "null"},
      {"loopA", ReadObstacle::kLinkLoop, "it is a loop of symbolic links", "loopA"},
      {"LOOPA", ReadObstacle::kLinkLoop, "it is a loop of symbolic links", "loopA"},
      {"self", ReadObstacle::kLinkLoop, "it is a loop of symbolic links", "self"},
      {"loopA\\inside.txt", ReadObstacle::kLinkLoop, "it is a loop of symbolic links", "loopA/inside.txt"},
  };
  const std::string here = fs::current_path().string() + "/";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string found = "unset";
    const ReadObstacle obstacle = WhyFileCannotBeRead(c.name, &found);
    EXPECT_EQ(obstacle, c.obstacle);
    EXPECT_STREQ(ReadObstacleText(obstacle), c.text);
    EXPECT_EQ(found, c.found ? here + c.found : "unset");
  }
  EXPECT_STREQ(ReadObstacleText(ReadObstacle::kNoPermission), "it cannot be read (no permission)");
}

// Linux cuts only regular files, and only those are kept open: a pipe that has a reader is refused
// by every disposition, under its own name and in another letter case, and what waits in it stays.
TEST(Files, APipeWithAReaderIsRefusedAndKeepsWhatWaitsInIt) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int writer = open("pipe", O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "data", 4), 4);
  for (const char* name : {"pipe", "PIPE"}) {
    for (const DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS}) {
      for (const DWORD access : {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE}) {
        EXPECT_EQ(Open(name, access, disposition), INVALID_HANDLE_VALUE)
            << name << " disposition " << disposition << " access " << access;
      }
    }
  }
  char buffer[8] = {};
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "data");
  close(writer);
  close(reader);
  // Nothing was made beside it under the other letter case.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST(Files, ReadsAndWritesOnlyWhatTheHandleAllows) {
  test::WriteFile("data.bin", "abcd");
  const HANDLE reader = Open("data.bin", GENERIC_READ, OPEN_EXISTING);
  char buffer[16];
  DWORD count = 99;
  EXPECT_TRUE(ReadFile(reader, buffer, 10, &count, nullptr));  // short read at the end
  EXPECT_EQ(count, 4u);
  EXPECT_TRUE(ReadFile(reader, buffer, 10, &count, nullptr));
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(ReadFile(reader, nullptr, 10, &count, nullptr));
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_FALSE(SetEndOfFile(reader));
  CloseHandle(reader);

  const HANDLE writer = Open("data.bin", GENERIC_WRITE, OPEN_EXISTING);
  EXPECT_FALSE(ReadFile(writer, buffer, 1, &count, nullptr));
  EXPECT_FALSE(WriteFile(writer, nullptr, 1, &count, nullptr));
  CloseHandle(writer);
  EXPECT_EQ(test::ReadFile("data.bin"), "abcd");
}

TEST(Files, FilePointerMovesAndEndOfFileCutsOrExtends) {
  test::WriteFile("data.bin", "0123456789");
  const HANDLE file = Open("data.bin", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
  EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_CURRENT), 6u);
  EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
  EXPECT_EQ(SetFilePointer(file, -8, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);  // before the start
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, 7), INVALID_SET_FILE_POINTER);              // no such method
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 7u);  // failures do not move
  EXPECT_EQ(SetFilePointer(file, 20, nullptr, FILE_BEGIN), 20u);  // past the end is fine

  EXPECT_EQ(SetFilePointer(file, 3, nullptr, FILE_BEGIN), 3u);
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(fs::file_size("data.bin"), 3u);
  EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
  EXPECT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(test::ReadFile("data.bin"), std::string("012\0\0\0", 6));
  CloseHandle(file);
}

TEST(Files, PositionsBeyondFourGigabytesNeedTheHighPart) {
  const HANDLE file = Open("big.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  LONG high = 1;
  EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);  // 4 GiB + 16
  EXPECT_EQ(high, 1);
  ASSERT_TRUE(SetEndOfFile(file));  // sparse

  // Without the high part the answer would wrap to 16: refused instead.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  high = 0;
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_END), 16u);
  EXPECT_EQ(high, 1);
  high = -1;  // a 64-bit distance of -1
  EXPECT_EQ(SetFilePointer(file, -1, &high, FILE_END), 15u);
  EXPECT_EQ(high, 1);
  high = static_cast<LONG>(0x80000000u);  // the most negative distance cannot overflow
  EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_END), INVALID_SET_FILE_POINTER);
  CloseHandle(file);
}

TEST(Files, FileSizeLeavesThePointerAndNeedsTheHighPartPastFourGigabytes) {
  test::WriteFile("data.bin", "0123456789");
  HANDLE file = Open("data.bin", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(file, &high), 10u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(GetFileSize(file, nullptr), 10u);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 4u);

  DWORD put = 0;
  SetFilePointer(file, 0, nullptr, FILE_END);
  ASSERT_TRUE(WriteFile(file, "ab", 2, &put, nullptr));  // grown by this handle
  EXPECT_EQ(GetFileSize(file, nullptr), 12u);

  // A handle that lets others write asks the file every time.
  const HANDLE shared = CreateFileA("data.bin", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_TRUE(WriteFile(file, "cd", 2, &put, nullptr));
  EXPECT_EQ(GetFileSize(shared, nullptr), 14u);
  CloseHandle(shared);

  LONG position = 1;
  SetFilePointer(file, 2, &position, FILE_BEGIN);  // 4 GiB + 2
  ASSERT_TRUE(SetEndOfFile(file));                 // sparse
  EXPECT_EQ(GetFileSize(file, &high), 2u);
  EXPECT_EQ(high, 1u);
  EXPECT_EQ(GetFileSize(file, nullptr), INVALID_FILE_SIZE);  // refused rather than wrapped
  CloseHandle(file);
  EXPECT_EQ(GetFileSize(file, &high), INVALID_FILE_SIZE);
}

// A reader that lets no one else write keeps its size only while no handle of this process changes
// the file: each of these changes goes through another handle, under this name or a second one.
TEST(Files, AReaderSeesTheSizeAnotherHandleOfTheProcessLeavesTheFileAt) {
  const struct {
    const char* change;
    const char* name;  // the writer's name for the file
    DWORD disposition;
    DWORD size;       // the writer's SetEndOfFile position, or 0 to append 6 bytes
    bool closeFirst;  // the writer is closed before the reader asks
  } cases[] = {
      {"appended", "data.bin", OPEN_EXISTING, 0, false},
      {"appended and closed", "data.bin", OPEN_EXISTING, 0, true},
      {"appended under another letter case", "DATA.BIN", OPEN_EXISTING, 0, false},
      {"appended through a hard link", "link.bin", OPEN_EXISTING, 0, true},
      {"truncated at open", "data.bin", CREATE_ALWAYS, 0, false},
      {"cut", "data.bin", OPEN_EXISTING, 3, false},
      {"extended", "data.bin", OPEN_EXISTING, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    std::error_code ignored;
    fs::remove("link.bin", ignored);
    test::WriteFile("data.bin", "0123456789");
    fs::create_hard_link("data.bin", "link.bin");
    const HANDLE reader = Open("data.bin", GENERIC_READ, OPEN_EXISTING);
    ASSERT_EQ(GetFileSize(reader, nullptr), 10u);

    const HANDLE writer = Open(c.name, GENERIC_WRITE, c.disposition);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    if (c.size) {
      SetFilePointer(writer, static_cast<LONG>(c.size), nullptr, FILE_BEGIN);
      ASSERT_TRUE(SetEndOfFile(writer));
    } else if (c.disposition == OPEN_EXISTING) {
      DWORD put = 0;
      SetFilePointer(writer, 0, nullptr, FILE_END);
      ASSERT_TRUE(WriteFile(writer, "abcdef", 6, &put, nullptr));
    }
    if (c.closeFirst) CloseHandle(writer);
    const auto expected = static_cast<DWORD>(fs::file_size("data.bin"));
    EXPECT_EQ(GetFileSize(reader, nullptr), expected);
    EXPECT_EQ(ReadAll(reader).size(), expected);
    if (!c.closeFirst) CloseHandle(writer);
    CloseHandle(reader);
  }
}

// A closed file's record of changes stays in the table until the table fills and is swept: a sweep
// must keep the records of files still open, or a writer opened after it would not reach a reader.
TEST(Files, AReaderSeesAChangeMadeAfterManyOtherFilesOpenedAndClosed) {
  test::WriteFile("data.bin", "0123456789");
  const HANDLE reader = Open("data.bin", GENERIC_READ, OPEN_EXISTING);
  ASSERT_EQ(GetFileSize(reader, nullptr), 10u);
  for (int i = 0; i < 100; ++i) {
    const std::string name = "other" + std::to_string(i) + ".bin";
    test::WriteFile(name, "x");
    const HANDLE other = Open(name.c_str(), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << name;
    EXPECT_EQ(GetFileSize(other, nullptr), 1u) << name;
    CloseHandle(other);
  }
  const HANDLE writer = Open("data.bin", GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  DWORD put = 0;
  SetFilePointer(writer, 0, nullptr, FILE_END);
  ASSERT_TRUE(WriteFile(writer, "abcdef", 6, &put, nullptr));
  CloseHandle(writer);
  EXPECT_EQ(GetFileSize(reader, nullptr), 16u);
  EXPECT_EQ(ReadAll(reader), "0123456789abcdef");
  CloseHandle(reader);
}

TEST(Files, HandlesAreCheckedTokens) {
  test::WriteFile("a.txt", "a");
  const HANDLE file = Open("a.txt", GENERIC_READ, OPEN_EXISTING);
  WIN32_FIND_DATAA data;
  const HANDLE find = FindFirstFileA("a.txt", &data);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindClose(file));  // a file is no search, and a search no file
  EXPECT_FALSE(CloseHandle(find));
  char byte;
  DWORD count;
  EXPECT_FALSE(ReadFile(find, &byte, 1, &count, nullptr));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_TRUE(FindClose(find));
  EXPECT_FALSE(CloseHandle(file));  // closed twice
  EXPECT_FALSE(ReadFile(file, &byte, 1, &count, nullptr));
  EXPECT_FALSE(FindNextFileA(find, &data));
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_EQ(SetFilePointer(INVALID_HANDLE_VALUE, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
}

// Handles of closed objects are handed out again in new rounds: an old one must name nothing, not
// the object that took its place.
TEST(Files, AClosedHandleNamesNoLaterObject) {
  test::WriteFile("a.txt", "a");
  test::WriteFile("b.txt", "b");
  std::set<HANDLE> seen;
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    const HANDLE old = Open("a.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(old, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(seen.insert(old).second);
    ASSERT_TRUE(CloseHandle(old));
    const HANDLE file = Open("b.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(seen.insert(file).second);
    char byte = 0;
    DWORD count = 0;
    EXPECT_FALSE(ReadFile(old, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetFileSize(old, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(CloseHandle(old));
    EXPECT_TRUE(ReadFile(file, &byte, 1, &count, nullptr));
    EXPECT_EQ(byte, 'b');
    EXPECT_TRUE(CloseHandle(file));
  }
}

// A slot is handed out again to whatever opens next, of any kind: a closed handle of one kind is
// refused by the calls of both, and closing it again leaves the new holder of its slot alone.
TEST(Files, AClosedHandleNamesNoLaterObjectOfAnotherKind) {
  test::WriteFile("a.txt", "a");
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE(i);
    const HANDLE file = Open("a.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(file));
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(SetEvent(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);

    ASSERT_TRUE(CloseHandle(event));
    const HANDLE next = Open("a.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(next, INVALID_HANDLE_VALUE);
    char byte = 0;
    DWORD count = 0;
    EXPECT_FALSE(ReadFile(event, &byte, 1, &count, nullptr));
    EXPECT_FALSE(SetEvent(event));
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_TRUE(ReadFile(next, &byte, 1, &count, nullptr));
    EXPECT_EQ(byte, 'a');
    EXPECT_TRUE(CloseHandle(next));
  }
}

// One thread closes and reopens while others read through whatever handle they last saw: each call
// either fails or works on a file still open, never on one freed under it (the sanitizers watch).
TEST(Files, AHandleClosedWhileOtherThreadsUseIt) {
  test::WriteFile("data.txt", "abcd");
  std::atomic<HANDLE> current{Open("data.txt", GENERIC_READ, OPEN_EXISTING)};
  ASSERT_NE(current.load(), INVALID_HANDLE_VALUE);
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        const HANDLE file = current.load();
        const DWORD size = GetFileSize(file, nullptr);
        if (size != 4 && size != INVALID_FILE_SIZE) ++bad;
        // The readers share the handle's position, so a read may wrap round to the start when
        // another moves it back meanwhile: what it gets is the file's bytes, each pass in order.
        char buffer[8] = {};
        DWORD got = 0;
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        if (ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
          for (DWORD i = 0; i < got; ++i) {
            if (buffer[i] < 'a' || buffer[i] > 'd' ||
                (i > 0 && buffer[i] != buffer[i - 1] + 1 && buffer[i] != 'a')) {
              ++bad;
            }
          }
        }
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    const HANDLE next = Open("data.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(next, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(current.exchange(next)));
  }
  done = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_TRUE(CloseHandle(current.load()));
  EXPECT_EQ(bad.load(), 0);
}

// Threads that come and go open, read and close files, and close handles that others opened and
// still hold, all at once. Each handle is closed exactly once however the closes race, a handle
// reads its own file or nothing, and every file ends up closed (the sanitizers watch the rest).
TEST(Files, HandlesOpenedReadAndClosedAcrossThreadsStayTheirOwn) {
  constexpr int kFiles = 4;
  constexpr int kShelves = 8;  // shelf i holds handles of file i % kFiles
  const auto contents = [](int file) { return std::string(16 + file, static_cast<char>('a' + file)); };
  const auto name = [](int file) { return "stress" + std::to_string(file) + ".txt"; };
  for (int file = 0; file < kFiles; ++file) test::WriteFile(name(file), contents(file));
  const auto openFiles = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
  const auto fdsBefore = openFiles();

  std::atomic<HANDLE> shelves[kShelves] = {};
  std::atomic<int> opened{0};
  std::atomic<int> closed{0};
  std::atomic<int> bad{0};
  const auto work = [&](unsigned seed) {
    for (int step = 0; step < 400; ++step) {
      seed = seed * 1103515245u + 12345u;
      const int shelf = static_cast<int>((seed >> 8) % kShelves);
      const int file = shelf % kFiles;
      switch ((seed >> 16) % 4) {
        case 0: {  // a new handle on the shelf; the one it replaces is closed unless a thief was first
          const HANDLE fresh = Open(name(file).c_str(), GENERIC_READ, OPEN_EXISTING);
          if (fresh == INVALID_HANDLE_VALUE) {
            ++bad;
            break;
          }
          ++opened;
          const HANDLE old = shelves[shelf].exchange(fresh);
          if (old && CloseHandle(old)) ++closed;
          break;
        }
        case 1: {  // a read through whatever the shelf holds
          const HANDLE seen = shelves[shelf].load();
          const DWORD size = GetFileSize(seen, nullptr);
          if (size != INVALID_FILE_SIZE && size != contents(file).size()) ++bad;
          char buffer[64];
          DWORD got = 0;
          SetFilePointer(seen, 0, nullptr, FILE_BEGIN);
          // Readers of one handle share its position, so a read may go round the file again when
          // another moves it back meanwhile: each byte is still the file's letter.
          if (ReadFile(seen, buffer, sizeof buffer, &got, nullptr)) {
            if (std::string(buffer, got) != std::string(got, contents(file)[0])) ++bad;
          }
          break;
        }
        case 2: {  // a close of a handle another thread opened and still holds
          const HANDLE seen = shelves[shelf].load();
          if (seen && CloseHandle(seen)) ++closed;
          break;
        }
        default: {  // a load of its own, as a resource load makes it
          const HANDLE own = Open(name(file).c_str(), GENERIC_READ, OPEN_EXISTING);
          if (own == INVALID_HANDLE_VALUE) {
            ++bad;
            break;
          }
          ++opened;
          if (ReadAll(own) != contents(file)) ++bad;
          if (CloseHandle(own)) ++closed;
          if (CloseHandle(own)) ++bad;
          break;
        }
      }
    }
  };
  const auto start = std::chrono::steady_clock::now();
  unsigned seed = 1;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500)) {
    std::vector<std::thread> wave;
    for (int t = 0; t < 4; ++t) wave.emplace_back(work, seed++);
    for (std::thread& thread : wave) thread.join();
  }
  for (auto& shelf : shelves) {
    if (const HANDLE left = shelf.exchange(nullptr); left && CloseHandle(left)) ++closed;
  }
  EXPECT_GT(opened.load(), 0);
  EXPECT_EQ(closed.load(), opened.load());
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(openFiles(), fdsBefore);
}

TEST(Files, AttributesAndDeletion) {
  test::WriteFile("dir/File.txt", "x");
  EXPECT_EQ(GetFileAttributesA("DIR"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("dir\\"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA("dir\\file.TXT"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA("dir\\file.txt\\"), INVALID_FILE_ATTRIBUTES);  // a file is no folder
  EXPECT_EQ(GetFileAttributesA("dir\\nothing"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);

  // Links are followed; a name that exists as written comes first, even as a broken link, and only a
  // name missing as written is matched in another letter case.
  fs::create_symlink("File.txt", "dir/link");
  fs::create_symlink("gone", "dir/broken");
  test::WriteFile("dir/BROKEN", "x");
  EXPECT_EQ(GetFileAttributesA("DIR\\LINK"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA("dir\\broken"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA("dir\\Broken"), FILE_ATTRIBUTE_NORMAL);
  fs::remove("dir/link");
  fs::remove("dir/broken");
  fs::remove("dir/BROKEN");

  EXPECT_FALSE(DeleteFileA("dir"));
  EXPECT_TRUE(DeleteFileA("DIR\\FILE.TXT"));
  EXPECT_FALSE(fs::exists("dir/File.txt"));
  EXPECT_FALSE(DeleteFileA("dir\\file.txt"));
  EXPECT_TRUE(fs::is_directory("dir"));
}

TEST(Files, FlushWaitsOnlyOnHandlesOpenForWriting) {
  HANDLE writer = Open("flushed.bin", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  DWORD put = 0;
  ASSERT_TRUE(WriteFile(writer, "data", 4, &put, nullptr));
  EXPECT_TRUE(FlushFileBuffers(writer));
  HANDLE reader = Open("flushed.bin", GENERIC_READ, OPEN_EXISTING);
  EXPECT_FALSE(FlushFileBuffers(reader));
  EXPECT_TRUE(CloseHandle(reader));
  EXPECT_TRUE(CloseHandle(writer));
  EXPECT_FALSE(FlushFileBuffers(writer));  // closed
  EXPECT_FALSE(FlushFileBuffers(nullptr));
}

TEST(Files, MoveReplacesAFileInOneStepAndNothingElse) {
  test::WriteFile("Saves/New.tmp", "new");
  test::WriteFile("Saves/Slot.sav", "old");
  EXPECT_TRUE(MoveFileExA("saves\\new.tmp", "SAVES\\SLOT.SAV", MOVEFILE_REPLACE_EXISTING));
  // The file of the other letter case is the one replaced; no sibling appears beside it.
  EXPECT_EQ(test::ReadFile("Saves/Slot.sav"), "new");
  EXPECT_FALSE(fs::exists("Saves/New.tmp"));
  EXPECT_EQ(std::distance(fs::directory_iterator("Saves"), fs::directory_iterator()), 1);

  test::WriteFile("Saves/Other.tmp", "other");
  EXPECT_TRUE(MoveFileExA("Saves/Other.tmp", "Saves\\Fresh.sav", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(test::ReadFile("Saves/Fresh.sav"), "other");

  // Each failure leaves both names as they were.
  test::WriteFile("Saves/Left.tmp", "left");
  fs::create_directories("Saves/Folder.sav/inside");
  fs::create_symlink("Left.tmp", "Saves/Link.tmp");
  const struct {
    const char* from;
    const char* to;
    DWORD flags;
  } refused[] = {
      {"Saves\\Left.tmp", "Saves\\Slot.sav", 0},                            // only replacing moves are made
      {"Saves\\Left.tmp", "Saves\\Folder.sav", MOVEFILE_REPLACE_EXISTING},  // a folder is not replaced
      {"Saves\\Folder.sav", "Saves\\Moved", MOVEFILE_REPLACE_EXISTING},     // folders are not moved
      {"saves\\FOLDER.SAV", "Saves\\Moved", MOVEFILE_REPLACE_EXISTING},     // in any letter case
      {"Saves\\Link.tmp", "Saves\\Moved", MOVEFILE_REPLACE_EXISTING},       // nor links, even to a file
      {"Saves\\Missing.tmp", "Saves\\Slot.sav", MOVEFILE_REPLACE_EXISTING},
      {"Saves\\Left.tmp", "Nowhere\\Slot.sav", MOVEFILE_REPLACE_EXISTING},
      {nullptr, "Saves\\Slot.sav", MOVEFILE_REPLACE_EXISTING},
      {"Saves\\Left.tmp", nullptr, MOVEFILE_REPLACE_EXISTING},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.from ? c.from : "(null)") + " -> " + (c.to ? c.to : "(null)"));
    EXPECT_FALSE(MoveFileExA(c.from, c.to, c.flags));
    EXPECT_EQ(test::ReadFile("Saves/Left.tmp"), "left");
    EXPECT_EQ(test::ReadFile("Saves/Slot.sav"), "new");
    EXPECT_TRUE(fs::is_directory("Saves/Folder.sav/inside"));
    EXPECT_TRUE(fs::is_symlink("Saves/Link.tmp"));
    EXPECT_FALSE(fs::exists("Saves/Moved"));
  }
}

TEST(Find, ListsSortedByUpperCasedNameWithoutFollowingFolderLinks) {
  for (const char* name : {"b.txt", "A.txt", ".hidden", "Zeta", "alpha", "_hide/x"})
    test::WriteFile(name, "x");
  fs::create_directory("sub");
  fs::create_directory_symlink("sub", "linkdir");
  fs::create_symlink("A.txt", "flink");
  fs::create_symlink("gone", "broken");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);

  const DWORD dir = FILE_ATTRIBUTE_DIRECTORY, file = FILE_ATTRIBUTE_NORMAL;
  const std::vector<Listed> all = {{".", dir},      {"..", dir},     {".hidden", file}, {"A.txt", file},
                                   {"alpha", file}, {"b.txt", file}, {"flink", file},   {"sub", dir},
                                   {"Zeta", file},  {"_hide", dir}};
  EXPECT_EQ(List("*.*"), all);
  EXPECT_EQ(List("*"), all);
  EXPECT_EQ(List(".\\*.TXT"), (std::vector<Listed>{{"A.txt", file}, {"b.txt", file}}));
  EXPECT_EQ(List("?.txt"), (std::vector<Listed>{{"A.txt", file}, {"b.txt", file}}));
  EXPECT_EQ(List("*a*"), (std::vector<Listed>{{"A.txt", file}, {"alpha", file}, {"Zeta", file}}));
  EXPECT_EQ(List("SUB\\*.*"), (std::vector<Listed>{{".", dir}, {"..", dir}}));
  EXPECT_TRUE(List("*.none").empty());
  EXPECT_TRUE(List("missing\\*.*").empty());
}

TEST(Find, LooksUpOneNameInItsLetterCaseOnDisk) {
  test::WriteFile("Folder/Pilo.ini", "x");
  EXPECT_EQ(List("folder\\PILO.INI"), (std::vector<Listed>{{"Pilo.ini", FILE_ATTRIBUTE_NORMAL}}));
  EXPECT_EQ(List("FOLDER"), (std::vector<Listed>{{"Folder", FILE_ATTRIBUTE_DIRECTORY}}));
  EXPECT_EQ(List("folder\\pilo.ini. "), (std::vector<Listed>{{"Pilo.ini", FILE_ATTRIBUTE_NORMAL}}));
  EXPECT_EQ(List("."), (std::vector<Listed>{{".", FILE_ATTRIBUTE_DIRECTORY}}));
  EXPECT_TRUE(List("folder\\").empty());  // a trailing separator names no entry
  EXPECT_TRUE(List("Z:\\").empty());
  EXPECT_TRUE(List("Z:").empty());
  EXPECT_TRUE(List("folder\\nothing").empty());
  // As with attributes: links followed, the name as written first, even when its link is broken.
  fs::create_symlink("Pilo.ini", "Folder/link");
  fs::create_symlink("gone", "Folder/broken");
  test::WriteFile("Folder/BROKEN", "x");
  EXPECT_EQ(List("folder\\LINK"), (std::vector<Listed>{{"link", FILE_ATTRIBUTE_NORMAL}}));
  EXPECT_TRUE(List("folder\\broken").empty());
  EXPECT_EQ(List("folder\\Broken"), (std::vector<Listed>{{"BROKEN", FILE_ATTRIBUTE_NORMAL}}));

  WIN32_FIND_DATAA data;
  EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindFirstFileA("folder", nullptr), INVALID_HANDLE_VALUE);
}

TEST(Find, ADriveRootHasNoDotEntries) {
  const std::vector<Listed> root = List("Z:\\*.*");
  ASSERT_FALSE(root.empty());
  EXPECT_NE(root.front().name, ".");
  EXPECT_NE(root.front().name, "..");
}

// A file still open at exit, in a process whose first kernel object was not a file (the game makes
// its single-instance mutex first): the program still exits cleanly.
TEST(FilesAtExit, AFileLeftOpenWhenTheProgramEnds) {
  EXPECT_EXIT(
      {
        if (!CreateEventA(nullptr, TRUE, FALSE, nullptr)) std::exit(3);
        if (Open("late.bin", GENERIC_WRITE, CREATE_ALWAYS) == INVALID_HANDLE_VALUE) std::exit(4);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}
