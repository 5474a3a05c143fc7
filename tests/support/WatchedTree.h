// A directory database that counts how often each resource is sought in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/ResourceAddress.h"
#include "core/ResourceTree.h"
#include "core/WinFileSpec.h"
#include "support/WindowsPath.h"

namespace test {

// Every look-up of a file by the resource manager opens a stream of it, in whichever database holds
// it or in none: a tree listed before the others sees each name the program seeks.
class WatchedTree : public Qel::ResourceTree {
public:
  // Over the folder, listed as it stands.
  explicit WatchedTree(const std::filesystem::path& folder) {
    std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
    spec->SetPath(WindowsPathOf(folder));
    Open(spec, 0);
  }

  void OpenStream(uint32_t nameHash, uint32_t type, std::shared_ptr<Qel::Stream>& out) override {
    ++m_sought[{nameHash, type}];
    ResourceTree::OpenStream(nameHash, type, out);
  }

  int Sought(const std::string& name, uint32_t type) const {
    const auto found = m_sought.find({Qel::NameHash(name.c_str()), type});
    return found == m_sought.end() ? 0 : found->second;
  }

private:
  std::map<std::pair<uint32_t, uint32_t>, int> m_sought;
};

}  // namespace test
