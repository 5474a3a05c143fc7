// The resource database in a zip archive: its central directory indexed by type code and name hash.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/IFile.h"
#include "core/IFileSpec.h"
#include "core/IResourceFile.h"
#include "core/Stream.h"
#include "core/ZipEntryRecord.h"

namespace Qel {

class ResourceZipfile : public IResourceFile, public IFile {
public:
  ResourceZipfile() = default;

  // IFile. The mode is ignored: archives are only read. An archive that cannot be opened or is
  // refused is named on the trace with the reason.
  bool Open(const std::shared_ptr<IFileSpec>& spec, uint32_t mode) override;
  // Why the last Open or OpenArchive refused the archive whole, in its trace line's words ("too many
  // entries"); empty when it was indexed, or when the file could not be opened at all.
  const std::string& GetRefusal() const { return m_refusal; }
  void GetFileSpec(std::shared_ptr<IFileSpec>& out) override { out = m_spec; }
  bool Close() override;
  bool SetSize(uint32_t) override { return false; }

  // Indexes an archive that is already open as a stream (an archive in memory, for one); the
  // database then has no file specification.
  bool OpenArchive(const std::shared_ptr<Stream>& archive);

  // IResourceFile. A member with an unknown method, or whose data does not lie in the archive,
  // cannot be opened and is answered like a missing one. A load and a stream's opening both refuse,
  // before they inflate anything, a member that declares more than its kind's limit (a limit for
  // loads and one for streams: ResourceLimits.h); a load also refuses a member whose data is damaged
  // (inflate fails or makes more or fewer bytes than declared, or the CRC-32 differs). A refusal is
  // traced once, naming the archive, the member and the reason.
  void Load(uint32_t nameHash, uint32_t type, std::shared_ptr<IMemoryBlock>& out) override;
  void OpenStream(uint32_t nameHash, uint32_t type, std::shared_ptr<Stream>& out) override;
  // Why the last Load or OpenStream answered nothing though the archive indexes the member, in its
  // trace line's words ("it is larger than the limit for its kind (...)"); empty when it answered or
  // the archive holds no such member. For the message of a reader that ends with nothing.
  const std::string& GetMemberRefusal() const { return m_memberRefusal; }

  // The name the archive stores for the member at the address, for messages about a resource whose
  // name the asker does not know; empty when none is indexed there.
  std::string GetMemberName(uint32_t nameHash, uint32_t type);

  // The (type code, name hash) of every indexed member, for tools that walk a whole archive.
  void GetAddresses(std::vector<std::pair<uint32_t, uint32_t>>& out) const;

private:
  // Keeps the archive and builds its index; false, closed, when the index cannot be built.
  bool Index(const std::shared_ptr<Stream>& archive, const char* archiveName);
  // False, leaving the index empty, when the archive is not one this reader accepts or when any
  // size or offset in its directory points outside it. archiveName is for the trace.
  bool BuildIndex(const char* archiveName);
  bool Refuse(const char* archiveName, const char* reason);
  // The record indexed under the address, or null.
  ZipEntryRecord* Find(uint32_t nameHash, uint32_t type);
  // Traces that the member cannot be loaded, and why.
  void RefuseMember(const ZipEntryRecord& record, const std::string& reason);
  // The archive's path as written, for messages.
  std::string ArchiveName() const;

  std::map<uint32_t, std::map<uint32_t, ZipEntryRecord>> m_index;
  std::shared_ptr<Stream> m_archive;
  std::shared_ptr<IFileSpec> m_spec;
  std::string m_refusal;
  std::string m_memberRefusal;
};

}  // namespace Qel
