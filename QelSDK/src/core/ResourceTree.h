// The resource database in a plain directory tree: every file indexed by type code and name hash.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/IFile.h"
#include "core/IFileSpec.h"
#include "core/IResourceFile.h"

namespace Qel {

class ResourceTree : public IResourceFile, public IFile {
public:
  ResourceTree() = default;

  // IFile. Lists the tree once; the mode is ignored. Always true: a missing or empty directory
  // is a database with no resources.
  bool Open(const std::shared_ptr<IFileSpec>& spec, uint32_t mode) override;
  void GetFileSpec(std::shared_ptr<IFileSpec>& out) override { out = m_root; }
  bool Close() override;
  bool SetSize(uint32_t) override { return false; }

  // IResourceFile. A load refuses a file larger than its kind's limit, before reading it, and one
  // that cannot be opened or read whole; a refusal is traced once, naming the file as the user
  // wrote its path and the reason.
  void Load(uint32_t nameHash, uint32_t type, std::shared_ptr<IMemoryBlock>& out) override;
  void OpenStream(uint32_t nameHash, uint32_t type, std::shared_ptr<Stream>& out) override;

  // The file indexed under the address, wherever in the tree it lies; null when there is none.
  void GetResourceFileSpec(uint32_t nameHash, uint32_t type, std::shared_ptr<IFileSpec>& out) const;

  // The first folder, in the order the tree is listed, whose name gives the address as a file's
  // would ("intro.bik" made a folder); null when there is none. The index holds files only, so
  // this lists the tree again: it is for telling why a resource was not found.
  void FindFolderInPlace(uint32_t nameHash, uint32_t type, std::shared_ptr<IFileSpec>& out) const;

  // For a resource no database opens: the first thing in the tree, in the order it is listed, that
  // stands in the file's place ("name.ext", matched without regard to case) but is no regular file
  // (a folder, a pipe, a device, a link to one or a loop of links), which listings leave out: found
  // receives its Linux path as it lies on disk, why the words for it; false when there is none.
  // Lists the tree's folders at the first ask and keeps them, as the index keeps the files of the
  // listing Open made: a screen may ask for thousands of names no database has, and a listing of
  // every folder for each cost seconds.
  bool FindObstacle(const std::string& fileName, std::string& found, std::string& why) const;

private:
  // One table keyed by type code and name hash together, its keys sorted in an array of their own:
  // a search there touches a few lines of one small block, where a hash table's nodes lie apart
  // on the heap, and the reads of the files before it have left both out of the caches.
  static uint64_t Key(uint32_t nameHash, uint32_t type) { return uint64_t{type} << 32 | nameHash; }
  // The file indexed under the address, or null; a load opens it without taking a share of it.
  const std::shared_ptr<IFileSpec>* Find(uint32_t nameHash, uint32_t type) const;

  std::vector<uint64_t> m_keys;
  // The file of each key, in the same order.
  std::vector<std::shared_ptr<IFileSpec>> m_files;
  // Where each file lay on this system when the tree was listed, in the same order: a load opens it
  // there without mapping its Windows path again (empty for a path that names none).
  std::vector<std::string> m_linuxPaths;
  std::shared_ptr<IFileSpec> m_root;
  // The root and every folder under it, in the order the tree is listed, once FindObstacle listed them.
  mutable std::vector<std::string> m_folders;
  mutable bool m_foldersListed = false;
};

}  // namespace Qel
