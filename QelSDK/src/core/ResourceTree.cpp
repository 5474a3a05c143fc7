// The resource database in a plain directory tree: every file indexed by type code and name hash.
#include "core/ResourceTree.h"

#include <vector>

#include "core/FileUtilities.h"
#include "core/LoadWhole.h"
#include "core/ResourceLimits.h"
#include "core/Trace.h"
#include "platform/win/kernel/Files.h"
#include "platform/win/kernel/Path.h"

namespace Qel {

bool ResourceTree::Open(const std::shared_ptr<IFileSpec>& spec, uint32_t) {
  Close();
  std::vector<std::shared_ptr<IFileSpec>> files;
  if (spec) EnumerateFiles(spec, files, kListRecurse | kListFiles | kListEnabled, -1);
  for (const auto& file : files) {
    // The first file the listing meets wins; the rest are shadowed.
    if (!m_index.emplace(Key(file->GetNameHash(), file->GetTypeCode()), file).second) {
      Trace("WARN: Hash collision in ResourceTree.\n");
      Trace("      File %s collides.\n", plat::win::LinuxPathAsWritten(file->GetPath().c_str()).c_str());
    }
  }
  m_root = spec;
  return true;
}

bool ResourceTree::Close() {
  m_index.clear();
  return true;
}

const std::shared_ptr<IFileSpec>* ResourceTree::Find(uint32_t nameHash, uint32_t type) const {
  const auto found = m_index.find(Key(nameHash, type));
  return found == m_index.end() ? nullptr : &found->second;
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
  if (file) OpenFileStream(*file, kFileRead | kFileExisting, out);
}

void ResourceTree::Load(uint32_t nameHash, uint32_t type, std::shared_ptr<IMemoryBlock>& out) {
  out.reset();
  const std::shared_ptr<IFileSpec>* file = Find(nameHash, type);
  if (!file) return;
  std::shared_ptr<Stream> stream;
  OpenFileStream(*file, kFileRead | kFileExisting, stream);
  const std::string failure =
      stream ? LoadWhole(*stream, MaxWholeResourceSize(type), out) : std::string(WhyNotOpened(*file));
  if (!failure.empty()) {
    Trace("WARN: Resource file %s refused: %s.\n",
          plat::win::LinuxPathAsWritten((*file)->GetPath().c_str()).c_str(), failure.c_str());
  }
}

void ResourceTree::ExplainMissing(const std::string& fileName) const {
  if (!m_root) return;
  std::vector<std::shared_ptr<IFileSpec>> folders{m_root};
  EnumerateFiles(m_root, folders, kListRecurse | kListDirectories | kListEnabled, -1);
  for (const auto& folder : folders) {
    const std::string path = folder->GetPath() + "\\" + fileName;
    std::string found;
    if (plat::win::WhyFileCannotBeRead(path.c_str(), &found) != plat::win::ReadObstacle::kNotRegularFile)
      continue;
    // Named as it lies on disk: the name asked for may differ from it in letter case.
    Trace("WARN: Resource file %s refused: it is not a regular file.\n", found.c_str());
    return;
  }
}

}  // namespace Qel
