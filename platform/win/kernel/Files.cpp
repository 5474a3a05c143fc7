// Files: attributes, deletion, and reading and writing through handles.
#include "platform/win/kernel/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/win/kernel/Handles.h"
#include "platform/win/kernel/Path.h"

namespace plat::win {
namespace {

// How often handles of this process have opened a file for writing, written one or cut one. A
// handle keeps the size it saw at its open only while this count stands where it stood then. Any
// change to any file gives way: a second handle on the same file (under another name or a hard
// link) is never missed, and an open for reading, as at every resource load, keeps no record of its
// file. The price is one more look at the size for a handle open across a save.
constinit std::atomic<uint64_t> gFileChanges{0};

// Counted once the change is made, and read before a handle looks at the size, so that a change
// made by another thread while a handle opens is never lost between the two.
void NoteFileChange() {
  gFileChanges.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t FileChanges() {
  return gFileChanges.load(std::memory_order_acquire);
}

int OpenRetrying(const char* path, int flags) {
  int fd;
  do {
    fd = open(path, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Most names exist as written: reach (a look or an open that answers whether it got there) is tried
// on the path as written, and only a miss pays for the case-blind match, tried when it differs.
// linuxPath is the path last tried. False when neither reached it.
template <typename Reach>
bool ReachAsWrittenOrMatched(const detail::WindowsPath& path, std::string& linuxPath, Reach&& reach) {
  if (!detail::WrittenLinuxPath(path, linuxPath)) return false;
  if (reach(linuxPath)) return true;
  std::string matched;
  if (!detail::MapMissingToLinux(path, matched) || matched == linuxPath) return false;
  linuxPath = std::move(matched);
  return reach(linuxPath);
}

// As ReachAsWrittenOrMatched, from the text: a plain text is tried as written without being parsed,
// and only a miss pays for the parse the match needs. False also for a text that names no path.
template <typename Reach>
bool ReachTextAsWrittenOrMatched(const char* text, std::string& linuxPath, Reach&& reach) {
  detail::WindowsPath path;
  if (!detail::PlainWrittenLinuxPath(text, linuxPath)) {
    return detail::ParseWindowsPath(text, path) && ReachAsWrittenOrMatched(path, linuxPath, reach);
  }
  if (reach(linuxPath)) return true;
  std::string matched;
  if (!detail::ParseWindowsPath(text, path) || !detail::MapMissingToLinux(path, matched) ||
      matched == linuxPath) {
    return false;
  }
  linuxPath = std::move(matched);
  return reach(linuxPath);
}

// The file a path text names, as written or matched without regard to case, opened with flags; -1
// also for a text that names no path. Truncation, when asked for, is left to the open: Linux cuts
// only regular files, and the caller checks the type on the descriptor.
int OpenMatching(const char* fileName, int flags) {
  // Kept by the thread, so that the path of an open, made at every resource load, is mostly written
  // where there is room for it already.
  thread_local std::string linuxPath;
  // A name that may be created is matched first, or it would be made beside one that differs only in
  // letter case. Such names are mostly missing (a save's temporary file), so trying them as written
  // first would mostly fail; the match decides what to open from the folder's names kept.
  if (flags & O_CREAT) {
    detail::WindowsPath path;
    return detail::ParseWindowsPath(fileName, path) && detail::MapMissingToLinux(path, linuxPath)
               ? OpenRetrying(linuxPath.c_str(), flags)
               : -1;
  }
  // For a file that must exist the open itself is the lookup; only a missing name is matched.
  int fd = -1;
  ReachTextAsWrittenOrMatched(fileName, linuxPath, [&fd, flags](const std::string& tried) {
    fd = OpenRetrying(tried.c_str(), flags);
    return fd >= 0 || errno != ENOENT;
  });
  return fd;
}

// The handle of a file just opened as fd (closed here when it is no regular file), or
// INVALID_HANDLE_VALUE; fd -1 is a failed open. sizeAtOpen, when given, receives the size the handle
// keeps.
HANDLE HandleOf(int fd, bool canRead, bool canWrite, DWORD shareMode, SizeAtOpen* sizeAtOpen = nullptr) {
  if (fd < 0) return INVALID_HANDLE_VALUE;
  // Opening for writing counts as a change: it may have cut the file. The handle's own open is
  // counted before it reads the count, so that it keeps the size it sees next.
  if (canWrite) NoteFileChange();
  const uint64_t changesAtOpen = FileChanges();
  // Left for fstat to fill, and read only when it did: clearing it first, at every open, costs more
  // than a short file's whole read does in this call.
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return INVALID_HANDLE_VALUE;
  }

  // Under a share mode without FILE_SHARE_WRITE Windows lets no other process write the file, so
  // the size is kept from here rather than asked for again, until a handle of this process (this
  // one or another) changes a file.
  const int64_t knownSize = (shareMode & FILE_SHARE_WRITE) ? -1 : static_cast<int64_t>(info.st_size);
  const HANDLE handle = detail::AddFile({fd, canRead, canWrite, changesAtOpen, knownSize});
  if (handle) {
    if (sizeAtOpen) *sizeAtOpen = {knownSize, changesAtOpen};
    return handle;
  }
  close(fd);
  return INVALID_HANDLE_VALUE;
}

void Report(DWORD* count, DWORD value) {
  if (count) *count = value;
}

// The attributes of a Linux path as GetFileAttributesA reports them (links followed).
DWORD LinuxFileAttributes(const std::string& linuxPath) {
  struct stat info {};
  if (stat(linuxPath.c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  // Pipes, sockets and devices have no place in a Windows file system.
  return S_ISREG(info.st_mode) ? FILE_ATTRIBUTE_NORMAL : INVALID_FILE_ATTRIBUTES;
}

// The reach of the attribute lookups: one look tells both whether the name exists so and what the
// entry is, left in attributes.
auto LookAt(DWORD& attributes) {
  return [&attributes](const std::string& tried) {
    attributes = LinuxFileAttributes(tried);
    return attributes != INVALID_FILE_ATTRIBUTES;
  };
}

}  // namespace

namespace detail {

DWORD FoundAttributes(const WindowsPath& path, std::string& linuxPath) {
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  ReachAsWrittenOrMatched(path, linuxPath, LookAt(attributes));
  return attributes;
}

}  // namespace detail

DWORD GetFileAttributesA(const char* fileName) {
  std::string linuxPath;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  ReachTextAsWrittenOrMatched(fileName, linuxPath, LookAt(attributes));
  return attributes;
}

ReadObstacle WhyFileCannotBeRead(const char* fileName, std::string* foundPath) {
  std::string linuxPath;
  struct stat info {};
  bool loops = false;
  // A loop is reached: its name is there, though nothing it leads to is.
  const bool found =
      ReachTextAsWrittenOrMatched(fileName, linuxPath, [&info, &loops](const std::string& tried) {
        if (stat(tried.c_str(), &info) == 0) return true;
        loops = errno == ELOOP;
        return loops;
      });
  if (!found) return ReadObstacle::kMissing;
  if (foundPath) *foundPath = linuxPath;
  if (loops) return ReadObstacle::kLinkLoop;
  if (S_ISDIR(info.st_mode)) return ReadObstacle::kFolder;
  if (!S_ISREG(info.st_mode)) return ReadObstacle::kNotRegularFile;
  return access(linuxPath.c_str(), R_OK) != 0 && errno == EACCES ? ReadObstacle::kNoPermission
                                                                 : ReadObstacle::kNone;
}

const char* ReadObstacleText(ReadObstacle obstacle) {
  switch (obstacle) {
    case ReadObstacle::kMissing:
      return "no regular file is there";
    case ReadObstacle::kFolder:
      return "it is a folder";
    case ReadObstacle::kNotRegularFile:
      return "it is not a regular file";
    case ReadObstacle::kLinkLoop:
      return "it is a loop of symbolic links";
    case ReadObstacle::kNoPermission:
      return "it cannot be read (no permission)";
    case ReadObstacle::kNone:
      break;
  }
  return "it cannot be read";
}

BOOL DeleteFileA(const char* fileName) {
  std::string linuxPath;
  if (!ToLinuxPath(fileName, linuxPath)) return FALSE;
  struct stat info {};
  if (lstat(linuxPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return FALSE;
  return unlink(linuxPath.c_str()) == 0 ? TRUE : FALSE;
}

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* /*securityAttributes*/,
                   DWORD creationDisposition, DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
  const bool canRead = (desiredAccess & GENERIC_READ) != 0;
  const bool canWrite = (desiredAccess & GENERIC_WRITE) != 0;
  // Non-blocking, so that a pipe met on the way is refused instead of waiting for a writer. Regular
  // files, the only kind kept open, ignore the flag, so it is never cleared.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  flags |= canWrite ? (canRead ? O_RDWR : O_WRONLY) : O_RDONLY;
  switch (creationDisposition) {
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    default:
      return INVALID_HANDLE_VALUE;
  }

  return HandleOf(OpenMatching(fileName, flags), canRead, canWrite, shareMode);
}

HANDLE OpenLinuxFileToRead(const char* linuxPath, SizeAtOpen* sizeAtOpen) {
  if (!linuxPath) return INVALID_HANDLE_VALUE;
  return HandleOf(OpenRetrying(linuxPath, O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_RDONLY), true, false,
                  FILE_SHARE_READ, sizeAtOpen);
}

int64_t KeptSize(const SizeAtOpen& seen) {
  return FileChanges() == seen.changes ? seen.size : -1;
}

bool LinuxPathToOpen(const char* fileName, std::string& linuxPath) {
  if (detail::PlainWrittenLinuxPath(fileName, linuxPath)) return true;
  detail::WindowsPath path;
  return detail::ParseWindowsPath(fileName, path) && detail::WrittenLinuxPath(path, linuxPath);
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* /*overlapped*/) {
  Report(bytesRead, 0);
  const auto file = detail::FindFile(handle);
  if (!file || !file->canRead || (!buffer && bytesToRead)) return FALSE;
  DWORD total = 0;
  while (total < bytesToRead) {
    const ssize_t got = read(file->fd, static_cast<uint8_t*>(buffer) + total, bytesToRead - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Report(bytesRead, total);
      return FALSE;
    }
    if (got == 0) break;  // the end of the file
    total += static_cast<DWORD>(got);
  }
  Report(bytesRead, total);
  return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten,
               void* /*overlapped*/) {
  Report(bytesWritten, 0);
  const auto file = detail::FindFile(handle);
  if (!file || !file->canWrite || (!buffer && bytesToWrite)) return FALSE;
  DWORD total = 0;
  bool failed = false;
  while (total < bytesToWrite) {
    const ssize_t put = write(file->fd, static_cast<const uint8_t*>(buffer) + total, bytesToWrite - total);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      failed = true;
      break;
    }
    total += static_cast<DWORD>(put);
  }
  // A write that failed part way has still changed the file.
  NoteFileChange();
  Report(bytesWritten, total);
  return failed ? FALSE : TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
  const auto file = detail::FindFile(handle);
  if (!file) return INVALID_SET_FILE_POINTER;

  const int64_t move =
      distanceHigh
          ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                 static_cast<uint32_t>(distance))
          : static_cast<int64_t>(distance);
  int64_t base = 0;
  switch (moveMethod) {
    case FILE_BEGIN:
      break;
    case FILE_CURRENT:
      base = lseek(file->fd, 0, SEEK_CUR);
      break;
    case FILE_END: {
      struct stat info {};
      base = fstat(file->fd, &info) == 0 ? info.st_size : -1;
      break;
    }
    default:
      return INVALID_SET_FILE_POINTER;
  }
  if (base < 0) return INVALID_SET_FILE_POINTER;
  // base is never negative, so neither test can overflow.
  if (move < 0 ? move < -base : move > INT64_MAX - base) return INVALID_SET_FILE_POINTER;
  const int64_t target = base + move;
  // A caller that passes no high part only understands 32-bit positions: refuse rather than wrap.
  if (!distanceHigh && target > INT64_C(0xFFFFFFFF)) return INVALID_SET_FILE_POINTER;
  // Asking where the pointer is moves nothing.
  const bool stays = moveMethod == FILE_CURRENT && move == 0;
  if (!stays && lseek(file->fd, target, SEEK_SET) != target) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
  return static_cast<DWORD>(target);
}

DWORD GetFileSize(HANDLE handle, DWORD* fileSizeHigh) {
  const auto file = detail::FindFile(handle);
  if (!file) return INVALID_FILE_SIZE;
  int64_t known = KeptSize({file->knownSize, file->changesAtOpen});
  if (known < 0) {
    struct stat info {};
    if (fstat(file->fd, &info) != 0) return INVALID_FILE_SIZE;
    known = info.st_size;
  }
  const auto size = static_cast<uint64_t>(known);
  // As with SetFilePointer, a caller without the high part is refused a size it cannot hold.
  if (!fileSizeHigh && size > 0xFFFFFFFFu) return INVALID_FILE_SIZE;
  if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size);
}

BOOL SetEndOfFile(HANDLE handle) {
  const auto file = detail::FindFile(handle);
  if (!file || !file->canWrite) return FALSE;
  const off_t position = lseek(file->fd, 0, SEEK_CUR);
  const bool cut = position >= 0 && ftruncate(file->fd, position) == 0;
  NoteFileChange();
  return cut ? TRUE : FALSE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  const auto file = detail::FindFile(handle);
  if (!file || !file->canWrite) return FALSE;
  int result;
  do {
    result = fsync(file->fd);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? TRUE : FALSE;
}

BOOL MoveFileExA(const char* existingFileName, const char* newFileName, DWORD flags) {
  if (flags != MOVEFILE_REPLACE_EXISTING) return FALSE;
  detail::WindowsPath fromPath;
  std::string from;
  std::string to;
  if (!detail::ParseWindowsPath(existingFileName, fromPath) || !ToLinuxPath(newFileName, to)) return FALSE;
  // Only files are moved; rename(2) would move a folder as well. The one look at the file also says
  // whether it exists as written.
  struct stat info {};
  const bool found = ReachAsWrittenOrMatched(
      fromPath, from, [&info](const std::string& tried) { return lstat(tried.c_str(), &info) == 0; });
  if (!found || !S_ISREG(info.st_mode)) return FALSE;
  return rename(from.c_str(), to.c_str()) == 0 ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE handle) {
  // Files, named mutexes and events close here; a find handle has FindClose.
  const bool closed = detail::RemoveObjectIf(
      handle, true, [](const detail::KernelObject& object) { return object.ClosedByCloseHandle(); });
  return closed ? TRUE : FALSE;
}

}  // namespace plat::win
