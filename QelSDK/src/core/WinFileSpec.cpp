// The file specification over the Windows file system.
#include "core/WinFileSpec.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ResourceAddress.h"
#include "platform/win/kernel/AsciiCase.h"
#include "platform/win/kernel/Path.h"

namespace Qel {

namespace {

// Windows' classic path limit; longer Linux paths are asked for again with the size they need.
constexpr plat::win::DWORD kFullPathBuffer = 260;

// A "/" the user wrote (a Linux data path in the settings) parts folders just as a backslash does.
constexpr const char* kSeparators = "\\/";

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// A path's length as stored: without one trailing separator. The Linux root "/" stays whole: without
// its slash it would be no path at all.
size_t StoredLength(std::string_view path) {
  return !path.empty() && IsSeparator(path.back()) && path != "/" ? path.size() - 1 : path.size();
}

bool HasFolderPart(const std::string& path) {
  return path.find_first_of(kSeparators) != std::string::npos;
}

bool FullPathOf(const char* name, std::string& fullPath) {
  std::vector<char> buffer(kFullPathBuffer);
  plat::win::DWORD length = plat::win::GetFullPathNameA(name, kFullPathBuffer, buffer.data(), nullptr);
  if (length >= buffer.size()) {
    buffer.resize(length);
    length = plat::win::GetFullPathNameA(name, length, buffer.data(), nullptr);
  }
  if (length == 0 || length >= buffer.size()) return false;
  fullPath.assign(buffer.data(), length);
  return true;
}

}  // namespace

std::shared_ptr<IFileSpec> WinFileSpec::Create() {
  return std::shared_ptr<IFileSpec>(new (std::nothrow) WinFileSpec());
}

void WinFileSpec::Join(const std::shared_ptr<IFileSpec>& dir, const char* name) {
  // Joining onto no folder, or an empty one, leaves the name alone rather than putting it at the root.
  std::string path = dir ? dir->GetPath() : std::string();
  if (!path.empty() && !IsSeparator(path.back())) path += '\\';
  path += name ? name : "";
  SetPath(path);
}

std::shared_ptr<IFileSpec> WinFileSpec::CreateExisting(std::string path) {
  auto spec = std::shared_ptr<WinFileSpec>(new (std::nothrow) WinFileSpec());
  if (!spec) return nullptr;
  const bool lookUp = CreateExistingLooksUp(path);
  spec->StorePath(std::move(path));
  if (lookUp) {
    spec->LookUp();
  } else {
    spec->m_exists = true;
  }
  return spec;
}

bool WinFileSpec::CreateExistingLooksUp(const std::string& path) {
  // Looked for from the end, as the last part is the shortest way to a separator.
  const std::string_view stored = std::string_view(path).substr(0, StoredLength(path));
  return std::none_of(stored.rbegin(), stored.rend(), IsSeparator);
}

std::shared_ptr<IFileSpec> WinFileSpec::CreateAsWritten(std::string path) {
  auto spec = std::shared_ptr<WinFileSpec>(new (std::nothrow) WinFileSpec());
  if (spec) spec->StorePath(std::move(path));
  return spec;
}

void WinFileSpec::SetPath(const std::string& path) {
  StorePath(path);
  LookUp();
}

void WinFileSpec::StorePath(std::string path) {
  m_exists = false;
  m_path = std::move(path);
  m_path.resize(StoredLength(m_path));
}

void WinFileSpec::LookUp() {
  const plat::win::HANDLE find = plat::win::FindFirstFileA(m_path.c_str(), &m_findData);
  if (find == plat::win::INVALID_HANDLE_VALUE) return;
  plat::win::FindClose(find);
  m_exists = true;
  std::string fullPath;
  if (!HasFolderPart(m_path) && FullPathOf(m_findData.cFileName, fullPath)) m_path = fullPath;
}

std::string WinFileSpec::GetFileName() const {
  const size_t slash = m_path.find_last_of(kSeparators);
  return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

std::string WinFileSpec::GetExtension() const {
  const size_t dot = m_path.rfind('.');
  return dot == std::string::npos ? std::string() : m_path.substr(dot + 1);
}

std::string WinFileSpec::GetName() const {
  const std::string fileName = GetFileName();
  return fileName.substr(0, fileName.rfind('.'));
}

// A tree's listing asks both of every file it holds, at every open of the tree: they are read where
// the path lies, each as far as the text GetExtension or GetName gives would be read.
uint32_t WinFileSpec::GetTypeCode() const {
  const size_t dot = m_path.rfind('.');
  if (dot == std::string::npos) return TypeCodeFromExtension("");
  // The code reads at most a leading dot and four characters.
  char extension[6] = {};
  m_path.copy(extension, sizeof extension - 1, dot + 1);
  return TypeCodeFromExtension(extension);
}

uint32_t WinFileSpec::GetNameHash() const {
  // The separator is looked for byte by byte: a search for either of two characters asks the C
  // library about the pair once a byte.
  size_t start = m_path.size();
  while (start > 0 && !IsSeparator(m_path[start - 1])) --start;
  std::string_view name = std::string_view(m_path).substr(start);
  name = name.substr(0, name.rfind('.'));
  return NameHash(name.substr(0, name.find('\0')));
}

std::string WinFileSpec::GetDirectory() const {
  const size_t slash = m_path.find_last_of(kSeparators);
  return slash == std::string::npos ? std::string() : m_path.substr(0, slash + 1);
}

void WinFileSpec::GetParent(std::shared_ptr<IFileSpec>& out) const {
  // out may be the very pointer that holds this specification (a walk up the tree), so it is only
  // assigned once nothing of this object is needed any more.
  std::shared_ptr<IFileSpec> parent;
  const std::string directory = GetDirectory();
  if (m_exists && !plat::EqualsIgnoringCase(directory, m_path)) {
    parent = Create();
    if (parent) parent->SetPath(directory);
  }
  out = std::move(parent);
}

}  // namespace Qel
