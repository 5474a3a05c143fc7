// The one place the program asks for resources: an ordered list of databases, newest first.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "core/IFileSpec.h"
#include "core/IResourceFileList.h"

namespace Qel {

class ResourceManager : public IResourceFileList {
public:
  static ResourceManager* GetInstance();
  static void DestroyInstance();

  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // The first database in the list that has the resource answers.
  void Load(uint32_t nameHash, uint32_t type, std::shared_ptr<IMemoryBlock>& out) override;
  void OpenStream(uint32_t nameHash, uint32_t type, std::shared_ptr<Stream>& out) override;
  // The same, and where the stream was found, as GetResourceLocation tells it, for a reader that names
  // the file in its lines without opening it twice; where is empty when nothing answers. When nothing
  // answers and refusal is given, it receives why the first archive that holds the resource refused
  // it, in the words of the archive's trace line (ResourceZipfile::GetMemberRefusal), and where names
  // that member; both stay empty when no database holds it.
  void OpenStreamAndLocate(uint32_t nameHash, uint32_t type, const std::string& name,
                           std::shared_ptr<Stream>& out, std::string& where, std::string* refusal = nullptr);

  // A database already listed moves to its new place instead of being listed twice.
  void AddResourceFile(const std::shared_ptr<IResourceFile>& file, int position) override;
  void RemoveResourceFile(const std::shared_ptr<IResourceFile>& file) override;

  // The file specification of the first database that can open the resource: the archive of a
  // zip database, the root of a directory database. Null when none can.
  virtual void GetResourceFileSpec(uint32_t nameHash, uint32_t type, std::shared_ptr<IFileSpec>& out);
  // The path of a resource that is opened by file name (streamed sounds, movies): the folder
  // where a directory database holds the file, "\", the name, "." and the four type characters
  // (a trailing blank kept), in the file's own letter case where they name it but for case. Empty
  // when no directory database holds it: a member of an archive has no path of its own.
  virtual void GetResourcePath(std::string& out, const std::string& name, uint32_t type);

  // For messages about a resource: the file the first database that opens it reads, in the
  // engine's path form: the file itself in a directory database, the archive then "\" and the
  // member's name (name, ".", the type's letters) in a zip database. Empty when none opens it. An
  // empty name (the asker knows only the hash) takes the member's name as the archive stores it.
  std::string GetResourceLocation(uint32_t nameHash, uint32_t type, const std::string& name);
  // For a resource no database opens: the first folder a directory database holds in the file's
  // place, in the search order, in the engine's path form; empty when there is none.
  std::string FindFolderInPlace(uint32_t nameHash, uint32_t type);
  // For a resource no database opens: the first file a directory database lists for it and cannot
  // open, in the engine's path form, with why ("it cannot be read (no permission)", "it is not a
  // regular file", "no regular file is there"); false when there is none.
  bool FindUnopenedFile(uint32_t nameHash, uint32_t type, std::string& path, std::string& why);
  // For a resource no database opens: the first thing a directory database holds in the file's
  // place that is no regular file (a folder, a pipe, a device, a loop of links), as its Linux path on
  // disk, with why ("it is not a regular file"); false when there is none. Lists the trees.
  bool FindObstacleInPlace(uint32_t type, const std::string& name, std::string& path, std::string& why);
  // The same, traced once, naming it and why, for a reader whose own words cannot carry it.
  void ExplainMissing(uint32_t type, const std::string& name);
  // How many databases are listed.
  size_t GetDatabaseCount() const { return m_files.size(); }
  // Changes whenever a database is added or removed, and with every new manager: what was learnt of
  // the resources under one value (that a name is in no database, which file a name opens) holds
  // only while it stays.
  static uint64_t GetGeneration();

private:
  ResourceManager() = default;
  // Where the database, which opens the resource, finds it (GetResourceLocation).
  static std::string LocationIn(IResourceFile& file, uint32_t nameHash, uint32_t type,
                                const std::string& name);
  ~ResourceManager() override = default;

  std::list<std::shared_ptr<IResourceFile>> m_files;
};

}  // namespace Qel
