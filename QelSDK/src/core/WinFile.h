// The stream over an open Windows file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IFile.h"
#include "core/IFileSpec.h"
#include "core/Stream.h"
#include "platform/win/kernel/Files.h"
#include "platform/win/kernel/Types.h"

namespace Qel {

class WinFile : public Stream, public IFile {
public:
  WinFile() = default;
  ~WinFile() override;
  WinFile(const WinFile&) = delete;
  WinFile& operator=(const WinFile&) = delete;

  // Closes any open file first. A failed open sets kStreamErrorOpen and leaves errno as the system's
  // open left it, for a message that says why. Either way the file keeps a specification of its own
  // with the spec's path.
  bool Open(const std::shared_ptr<IFileSpec>& spec, uint32_t mode) override;
  // Opens an existing file for reading, for a caller that never asks which file it is (a resource
  // load): no file spec is kept, and GetFileSpec gives none. linuxPath, when given, is where the
  // caller found the spec's file on this system before, tried first; the spec's path is opened when
  // nothing is there any more. A failed open sets kStreamErrorOpen and leaves errno as it failed.
  bool OpenToRead(const IFileSpec& spec, const char* linuxPath = nullptr);
  // Open(spec, kFileRead | kFileExisting) for a file whose Linux path the caller found before (a
  // resource handed out as a stream): linuxPath is tried first, without mapping the spec's path, and
  // the file keeps a specification of its own as Open's does. Anything but a file opened there is left
  // to Open, whose failure it then is.
  bool OpenFound(const std::shared_ptr<IFileSpec>& spec, const char* linuxPath);
  void GetFileSpec(std::shared_ptr<IFileSpec>& out) override { out = Spec(); }
  bool Close() override;
  // Cuts or extends the file; the position stays where it was.
  bool SetSize(uint32_t size) override;

  // A short read that delivers at least one byte succeeds; one that delivers none sets
  // kStreamErrorEnd.
  bool Read(void* buffer, uint32_t& size) override;
  bool Write(const void* buffer, uint32_t size) override;
  // Origins other than kSeekStart, kSeekEnd and kSeekCurrent go to the file system unchanged.
  bool Seek(int32_t offset, int origin) override;
  uint32_t Tell() override;
  // Waits until what was written is on the storage device; false for a file not open for writing.
  bool Flush() override;
  bool SetError(int code) override;
  int TakeError() override;
  // kInvalidStreamValue also for a file that does not fit in 32 bits.
  uint32_t GetSize() override;
  // A file of its own, opened for reading on the same path at the same position.
  void Clone(std::shared_ptr<Stream>& out) override;

private:
  // The handle of path opened in mode, or null; the stream keeps it.
  bool OpenHandle(const std::string& path, uint32_t mode);
  // The file spec of an open that succeeded on path: made now only where making it looks the file up.
  void KeepOpenedPath(std::string path);
  // Moves to an absolute position over the full 32-bit range.
  bool MoveTo(uint32_t position);
  // The file spec of the open, made from m_openedPath at the first call.
  const std::shared_ptr<IFileSpec>& Spec();

  plat::win::HANDLE m_handle = nullptr;
  // The size an open to read saw, answered without a handle call while it holds: a load asks for
  // its file's size right after opening it.
  plat::win::SizeAtOpen m_sizeAtOpen;
  std::shared_ptr<IFileSpec> m_spec;
  // The path of an open whose file spec is still to be made; empty once it is made.
  std::string m_openedPath;
  int m_error = kStreamErrorNone;
};

}  // namespace Qel
