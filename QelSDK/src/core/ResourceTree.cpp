// The resource database in a plain directory tree: every file indexed by type code and name hash.
#include "core/ResourceTree.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/FileUtilities.h"
#include "core/LoadWhole.h"
#include "core/ResourceLimits.h"
#include "core/Trace.h"
#include "core/WinFile.h"
#include "platform/win/kernel/Files.h"
#include "platform/win/kernel/Path.h"

namespace Qel {

bool ResourceTree::Open(const std::shared_ptr<IFileSpec>& spec, uint32_t) {
  Close();
  std::vector<std::shared_ptr<IFileSpec>> files;
  if (spec) EnumerateFiles(spec, files, kListRecurse | kListFiles | kListEnabled, -1);
  // Sorted by key, and by place in the listing among equal keys: the first file the listing meets
  // wins, and the rest are shadowed.
  std::vector<std::pair<uint64_t, size_t>> order;
  order.reserve(files.size());
  for (size_t i = 0; i < files.size(); ++i)
    order.emplace_back(Key(files[i]->GetNameHash(), files[i]->GetTypeCode()), i);
  std::sort(order.begin(), order.end());
  std::vector<size_t> shadowed;
  m_keys.reserve(order.size());
  m_files.reserve(order.size());
  m_linuxPaths.reserve(order.size());
  for (const auto& [key, i] : order) {
    if (!m_keys.empty() && m_keys.back() == key) {
      shadowed.push_back(i);
      continue;
    }
    m_keys.push_back(key);
    std::string linuxPath;
    if (!plat::win::LinuxPathToOpen(files[i]->GetPath().c_str(), linuxPath)) linuxPath.clear();
    m_linuxPaths.push_back(std::move(linuxPath));
    m_files.push_back(std::move(files[i]));
  }
  // Named in the order the listing met them.
  std::sort(shadowed.begin(), shadowed.end());
  for (const size_t i : shadowed) {
    Trace("WARN: Hash collision in ResourceTree.\n");
    Trace("      File %s collides.\n", plat::win::LinuxPathAsWritten(files[i]->GetPath().c_str()).c_str());
  }
  m_root = spec;
  return true;
}

bool ResourceTree::Close() {
  m_keys.clear();
  m_files.clear();
  m_linuxPaths.clear();
  m_folders.clear();
  m_foldersListed = false;
  return true;
}

const std::shared_ptr<IFileSpec>* ResourceTree::Find(uint32_t nameHash, uint32_t type) const {
  const uint64_t key = Key(nameHash, type);
  if (m_keys.empty()) return nullptr;
  // Halved without a branch on the keys: a load's key is as good as random, so a branch on each
  // comparison would be mispredicted half the time, at every step.
  const uint64_t* first = m_keys.data();
  for (size_t count = m_keys.size(); count > 1;) {
    const size_t half = count / 2;
    first = first[half] <= key ? first + half : first;
    count -= half;
  }
  if (*first != key) return nullptr;
  return &m_files[static_cast<size_t>(first - m_keys.data())];
}

void ResourceTree::GetResourceFileSpec(uint32_t nameHash, uint32_t type,
                                       std::shared_ptr<IFileSpec>& out) const {
  const std::shared_ptr<IFileSpec>* file = Find(nameHash, type);
  if (file) {
    out = *file;
  } else {
    out.reset();
  }
}

void ResourceTree::FindFolderInPlace(uint32_t nameHash, uint32_t type,
                                     std::shared_ptr<IFileSpec>& out) const {
  out.reset();
  if (!m_root) return;
  std::vector<std::shared_ptr<IFileSpec>> folders;
  EnumerateFiles(m_root, folders, kListRecurse | kListDirectories | kListEnabled, -1);
  for (auto& folder : folders) {
    if (folder->GetTypeCode() == type && folder->GetNameHash() == nameHash) {
      out = std::move(folder);
      return;
    }
  }
}

void ResourceTree::OpenStream(uint32_t nameHash, uint32_t type, std::shared_ptr<Stream>& out) {
  out.reset();
  const std::shared_ptr<IFileSpec>* file = Find(nameHash, type);
  if (!file) return;
  // Opened where the listing found it, as a load is: a switch opens every sprite and sound this way,
  // and the size the open saw answers each of a reader's many asks without a handle call.
  const std::string& linuxPath = m_linuxPaths[static_cast<size_t>(file - m_files.data())];
  std::shared_ptr<WinFile> stream;
  try {
    stream = std::make_shared<WinFile>();
  } catch (const std::bad_alloc&) {
    return;
  }
  if (stream->OpenFound(*file, linuxPath.empty() ? nullptr : linuxPath.c_str())) out = std::move(stream);
}

void ResourceTree::Load(uint32_t nameHash, uint32_t type, std::shared_ptr<IMemoryBlock>& out) {
  out.reset();
  const std::shared_ptr<IFileSpec>* file = Find(nameHash, type);
  if (!file) return;
  // The file lives for the load alone, so it is not made on the heap as a stream handed out is, and
  // keeps no copy of its path, as nothing asks it which file it read.
  WinFile stream;
  const std::string& linuxPath = m_linuxPaths[static_cast<size_t>(file - m_files.data())];
  const bool opened = *file && stream.OpenToRead(**file, linuxPath.empty() ? nullptr : linuxPath.c_str());
  const std::string failure =
      opened ? LoadWhole(stream, MaxWholeResourceSize(type), out) : std::string(WhyNotOpened(*file));
  if (!failure.empty()) {
    Trace("WARN: Resource file %s refused: %s.\n",
          plat::win::LinuxPathAsWritten((*file)->GetPath().c_str()).c_str(), failure.c_str());
  }
}

bool ResourceTree::FindObstacle(const std::string& fileName, std::string& found, std::string& why) const {
  if (!m_root) return false;
  if (!m_foldersListed) {
    m_folders = {m_root->GetPath()};
    std::vector<std::shared_ptr<IFileSpec>> folders;
    EnumerateFiles(m_root, folders, kListRecurse | kListDirectories | kListEnabled, -1);
    for (const auto& folder : folders) m_folders.push_back(folder->GetPath());
    m_foldersListed = true;
  }
  for (const std::string& folder : m_folders) {
    const std::string path = folder + "\\" + fileName;
    const plat::win::ReadObstacle obstacle = plat::win::WhyFileCannotBeRead(path.c_str(), &found);
    // A file the listing holds has been refused by its load already, in its own words.
    if (obstacle == plat::win::ReadObstacle::kMissing || obstacle == plat::win::ReadObstacle::kNone ||
        obstacle == plat::win::ReadObstacle::kNoPermission)
      continue;
    why = plat::win::ReadObstacleText(obstacle);
    return true;
  }
  found.clear();
  return false;
}

}  // namespace Qel
