// Bytes as the one deflated member of an archive, whose stream is as long as its inflated size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "core/ResourceAddress.h"
#include "core/ResourceZipfile.h"
#include "core/Stream.h"
#include "fixture-content/QelArchiveWriter.h"

namespace memtest {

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
