// Files: attributes, deletion, and reading and writing through handles.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/kernel/Types.h"

namespace plat::win {

inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;  // Linux has no such attribute: never set
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;

inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for a regular file, otherwise
// INVALID_FILE_ATTRIBUTES. Symbolic links are followed.
DWORD GetFileAttributesA(const char* fileName);
// Deletes a file; fails on a folder or a missing file.
BOOL DeleteFileA(const char* fileName);

// Only regular files open. The share mode is not enforced, Linux having no mandatory share locks, but
// it is trusted: without FILE_SHARE_WRITE no other process is taken to change the file, so its size
// is only asked of the file system again once a handle of this process has opened a file for
// writing, written one or cut one (any file: this one may have other names). securityAttributes and
// templateFile are unused.
HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// A read that reaches the end of the file succeeds with fewer bytes (0 at the end).
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);
// Without distanceHigh the distance is a signed 32-bit value and the new position must fit in 32
// bits. Answers the low 32 bits of the new position, or INVALID_SET_FILE_POINTER when the move
// method is unknown, the position would be negative, or it does not fit.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
// The low 32 bits of the file's size, the high ones in fileSizeHigh; INVALID_FILE_SIZE for an unknown
// handle, and without fileSizeHigh for a size that does not fit in 32 bits. The pointer stays put.
DWORD GetFileSize(HANDLE file, DWORD* fileSizeHigh);
// Cuts or extends the file to the current position.
BOOL SetEndOfFile(HANDLE file);
// Waits until what was written through the handle is on the storage device (fsync); the handle
// must have been opened for writing.
BOOL FlushFileBuffers(HANDLE file);
// Renames a regular file in one step: a file already under the new name is replaced, so that
// readers find either the old file or the new one, never neither or a mix. flags must be
// MOVEFILE_REPLACE_EXISTING, the one way our code moves files; anything else fails. A new name that
// exists in another letter case is the file replaced. Fails when the new name is a folder or lies on
// another file system.
BOOL MoveFileExA(const char* existingFileName, const char* newFileName, DWORD flags);
BOOL CloseHandle(HANDLE handle);

// Linux extra: the size a handle saw when it opened its file, and the count of changes it saw it
// under, for a caller that would rather not ask the handle for it.
struct SizeAtOpen {
  int64_t size = -1;  // negative when the handle keeps none
  uint64_t changes = 0;
};

// Linux extra, for a caller that keeps the Linux paths of the files it opens again and again (see
// ToLinuxPath): opens the file at linuxPath, taken exactly as it is written, as CreateFileA opens an
// existing file with GENERIC_READ and FILE_SHARE_READ, without mapping a Windows path at every open.
// INVALID_HANDLE_VALUE when that fails, errno as the failure left it. sizeAtOpen, when given,
// receives the size the handle keeps, so that a load sizes its file without another handle call.
HANDLE OpenLinuxFileToRead(const char* linuxPath, SizeAtOpen* sizeAtOpen = nullptr);
// The size kept at an open as long as the handle would keep it, until a handle of this process
// changes a file (see CreateFileA); negative when GetFileSize has to ask the file.
int64_t KeptSize(const SizeAtOpen& seen);
// The Linux path an open of fileName tries first, nothing looked up: the path as written, relative
// paths made full from the current folder. False for a text that names no path.
bool LinuxPathToOpen(const char* fileName, std::string& linuxPath);

// Linux extra, for messages once an open for reading has failed: what stands in its way at the path
// (as written, else matched without regard to case). kNone when a regular file that may be read is
// there, so the open failed for another reason. kLinkLoop is a symbolic link that never ends in
// anything, on the path or at its end, which a look takes for no entry at all. foundPath, when
// given, receives the Linux path of what was found, in the letter case it has on disk. Looks
// without opening, so a pipe never waits for a writer.
enum class ReadObstacle { kNone, kMissing, kFolder, kNotRegularFile, kLinkLoop, kNoPermission };
ReadObstacle WhyFileCannotBeRead(const char* fileName, std::string* foundPath = nullptr);
// The words every refusal of a file uses for an obstacle: "no regular file is there", "it is a
// folder", "it is not a regular file" (a pipe, a device or a link to one), "it is a loop of symbolic
// links", "it cannot be read (no permission)", and "it cannot be read" for kNone.
const char* ReadObstacleText(ReadObstacle obstacle);

namespace detail {
struct WindowsPath;
// The attributes of a Windows path as GetFileAttributesA reports them; linuxPath is where they were
// found, the path as written or as matched without regard to case, whenever they are valid.
DWORD FoundAttributes(const WindowsPath& path, std::string& linuxPath);
}  // namespace detail

}  // namespace plat::win
