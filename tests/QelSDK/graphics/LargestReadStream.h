// A stream that passes everything to another and keeps the largest read asked of it: the stored-image
// reader reads an image's data and a palette's entries in one read each, into what it allocated for
// them, so the largest read is the most it allocated for content. And bytes as a deflated archive
// member, whose stream is as long as its inflated size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ImageTestSupport.h"
#include "core/ResourceAddress.h"
#include "core/ResourceZipfile.h"
#include "core/Stream.h"
#include "fixture-content/QelArchiveWriter.h"

namespace memtest {

class LargestReadStream : public Qel::Stream {
public:
  explicit LargestReadStream(std::shared_ptr<Qel::Stream> inner) : m_inner(std::move(inner)) {}

  bool Read(void* buffer, uint32_t& size) override {
    m_largest = std::max(m_largest, size);
    return m_inner->Read(buffer, size);
  }
  bool Write(const void* buffer, uint32_t size) override { return m_inner->Write(buffer, size); }
  bool Seek(int32_t offset, int origin) override { return m_inner->Seek(offset, origin); }
  uint32_t Tell() override { return m_inner->Tell(); }
  bool Flush() override { return m_inner->Flush(); }
  bool SetError(int code) override { return m_inner->SetError(code); }
  int TakeError() override { return m_inner->TakeError(); }
  uint32_t GetSize() override { return m_inner->GetSize(); }
  void Clone(std::shared_ptr<Qel::Stream>& out) override { out.reset(); }

  uint32_t GetLargestRead() const { return m_largest; }

private:
  std::shared_ptr<Qel::Stream> m_inner;
  uint32_t m_largest = 0;
};

// The bytes as the one member of an archive that zip reads, opened as the loader opens a sprite; null
// when it cannot be. The member is deflated, so that the archive is small whatever the bytes claim.
inline std::shared_ptr<Qel::Stream> OpenArchived(Qel::ResourceZipfile& zip,
                                                 const std::vector<uint8_t>& bytes) {
  const std::string archive =
      fixture::WriteQelArchive({{"Set.qela", std::string(bytes.begin(), bytes.end())}});
  if (!zip.OpenArchive(
          std::shared_ptr<Qel::Stream>(StreamOf(std::vector<uint8_t>(archive.begin(), archive.end())))))
    return nullptr;
  std::shared_ptr<Qel::Stream> member;
  zip.OpenStream(Qel::NameHash("Set"), Qel::kTypeSprite, member);
  return member;
}

}  // namespace memtest
