// The fuzz input as an archive the resource manager can mount: a zip database over its bytes, held in
// memory, and the address sanitizer's setting that lets a target's memory limits measure the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzInput.h"
#include "core/ResourceZipfile.h"

namespace fuzzarchive {

// The archive the input is, or null when it is none (an empty input, or one whose bytes cannot be held).
inline std::shared_ptr<Qel::ResourceZipfile> ArchiveOver(const uint8_t* data, size_t size) {
  auto zip = std::make_shared<Qel::ResourceZipfile>();
  if (!zip->OpenArchive(fuzzinput::StreamOver(data, size))) return nullptr;
  return zip;
}

}  // namespace fuzzarchive

// The memory limits are for what the engine holds. The address sanitizer keeps up to 256 MB of freed
// memory by default, to tell a use after free, and that would count against them too: a quarter of it
// still tells one.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=64";
}
