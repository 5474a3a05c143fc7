// The writer of a save file.
#include "framework/progress/SaveOutputStream.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "core/FileUtilities.h"
#include "core/IFile.h"
#include "core/WinFileSpec.h"
#include "platform/win/kernel/Path.h"

namespace {

SaveOutputStream::StreamHook& Hook() {
  static SaveOutputStream::StreamHook hook;
  return hook;
}

constexpr const char* kTemporarySuffix = ".tmp";
// Room for a player's record (542 bytes) from the start, so that collecting it takes one allocation
// rather than one per doubling.
constexpr size_t kUsualSize = 1024;

// The full Windows path of a path relative to the working folder; the path itself when it has none.
std::string FullPath(const std::string& path) {
  char full[4096];
  const plat::win::DWORD length = plat::win::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

std::string Shown(const std::shared_ptr<Qel::IFileSpec>& spec) {
  return ShownSavePath(spec->GetPath());
}

// The system's word for the error of the step that just failed, in brackets; nothing when the step
// failed without one (a stream that is no file).
std::string Bracketed(int error) {
  return error ? std::string(" (") + std::strerror(error) + ")" : std::string();
}

}  // namespace

std::string ShownSavePath(const std::string& name) {
  const std::string full = FullPath(name);
  std::string linuxPath;
  return plat::win::ToLinuxPath(full.c_str(), linuxPath) ? linuxPath
                                                         : plat::win::LinuxPathAsWritten(full.c_str());
}

void SaveOutputStream::SetStreamHookForTesting(StreamHook hook) {
  Hook() = std::move(hook);
}

SaveOutputStream::~SaveOutputStream() {
  Abandon();
}

bool SaveOutputStream::Open(const char* name) {
  Abandon();
  m_failure.clear();
  m_bytes.clear();
  m_bytes.reserve(kUsualSize);
  if (!name || !*name) return false;
  // Neither the save nor its temporary file is looked up here: where a name is missing as written,
  // the file layer matches it without regard to case, the temporary file's when it is created and
  // the save's when the temporary file replaces it, so an existing save is replaced in whatever
  // letter case it has on disk. Both are named by their full path, so that the file layer does not
  // ask for the working folder at every call.
  const std::string full = FullPath(name);
  m_target = Qel::WinFileSpec::CreateAsWritten(full);
  m_temporary = Qel::WinFileSpec::CreateAsWritten(full + kTemporarySuffix);
  if (!m_target || !m_temporary) {
    m_failure = "no memory to name the file";
    return false;
  }
  errno = 0;
  Qel::OpenFileStream(m_temporary, Qel::kFileWrite | Qel::kFileCreate, m_stream);
  const int error = errno;
  if (m_stream && Hook()) m_stream = Hook()(std::move(m_stream));
  if (!m_stream) {
    m_failure = Shown(m_temporary) + " cannot be created" + Bracketed(error);
    Abandon();
    return false;
  }
  return true;
}

bool SaveOutputStream::Close() {
  if (!m_stream) {
    if (m_failure.empty()) m_failure = "nothing was opened";
    return false;
  }
  const uint32_t size = static_cast<uint32_t>(m_bytes.size());
  errno = 0;
  const bool written = size == 0 || m_stream->Write(m_bytes.data(), size);
  const bool flushed = written && m_stream->Flush();
  const int error = errno;
  // The file is closed before it is renamed.
  m_stream.reset();
  if (!written || !flushed) {
    m_failure = Shown(m_temporary) +
                (written ? " could not be flushed to the disk" : " could not be written") + Bracketed(error);
    Abandon();
    return false;
  }
  errno = 0;
  if (!Qel::MoveFileSpec(m_temporary, m_target)) {
    const int moveError = errno;
    m_failure = Shown(m_temporary) + " could not replace " + Shown(m_target) + Bracketed(moveError);
    Abandon();
    return false;
  }
  m_target.reset();
  m_temporary.reset();
  return true;
}

void SaveOutputStream::Abandon() noexcept {
  m_stream.reset();
  if (m_temporary) {
    try {
      Qel::DeleteFileSpec(m_temporary);
    } catch (...) {
      // Only a temporary file is left behind; the next save of the slot empties it again.
    }
  }
  m_temporary.reset();
  m_target.reset();
}
