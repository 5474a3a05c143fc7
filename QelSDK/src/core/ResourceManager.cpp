// The one place the program asks for resources: an ordered list of databases, newest first.
#include "core/ResourceManager.h"

#include <string>
#include <string_view>

#include "core/FileUtilities.h"
#include "core/IFile.h"
#include "core/ResourceAddress.h"
#include "core/ResourceTree.h"
#include "core/ResourceZipfile.h"
#include "core/Trace.h"
#include "platform/win/kernel/AsciiCase.h"

namespace Qel {

namespace {
ResourceManager* g_instance = nullptr;
// Kept across managers, so that a new manager never repeats a value an old one gave.
uint64_t g_generation = 0;

// "name.ext" from the name and the type's letters, most significant first, without the blanks that
// pad a three-letter type.
std::string FileNameOf(const std::string& name, uint32_t type) {
  std::string text = name + '.';
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((type >> shift) & 0xFF);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
}  // namespace

ResourceManager* ResourceManager::GetInstance() {
  if (!g_instance) {
    g_instance = new ResourceManager();
    ++g_generation;
  }
  return g_instance;
}

uint64_t ResourceManager::GetGeneration() {
  return g_generation;
}

void ResourceManager::DestroyInstance() {
  ResourceManager* instance = g_instance;
  g_instance = nullptr;
  delete instance;
}

void ResourceManager::AddResourceFile(const std::shared_ptr<IResourceFile>& file, int position) {
  ++g_generation;
  RemoveResourceFile(file);
  if (position == 1) {
    m_files.push_front(file);
  } else {
    m_files.push_back(file);
  }
}

void ResourceManager::RemoveResourceFile(const std::shared_ptr<IResourceFile>& file) {
  ++g_generation;
  m_files.remove_if([&file](const std::shared_ptr<IResourceFile>& listed) { return listed == file; });
}

void ResourceManager::Load(uint32_t nameHash, uint32_t type, std::shared_ptr<IMemoryBlock>& out) {
  out.reset();
  for (const auto& file : m_files) {
    file->Load(nameHash, type, out);
    if (out) return;
  }
}

void ResourceManager::OpenStream(uint32_t nameHash, uint32_t type, std::shared_ptr<Stream>& out) {
  out.reset();
  for (const auto& file : m_files) {
    file->OpenStream(nameHash, type, out);
    if (out) return;
  }
}

void ResourceManager::GetResourceFileSpec(uint32_t nameHash, uint32_t type, std::shared_ptr<IFileSpec>& out) {
  out.reset();
  for (const auto& file : m_files) {
    std::shared_ptr<Stream> stream;
    file->OpenStream(nameHash, type, stream);
    if (!stream) continue;
    if (auto* asFile = dynamic_cast<IFile*>(file.get())) asFile->GetFileSpec(out);
    return;
  }
}

void ResourceManager::GetResourcePath(std::string& out, const std::string& name, uint32_t type) {
  out.clear();
  const uint32_t nameHash = NameHash(name.c_str());
  // Players open these files by name, so only a file that really lies in a directory will do,
  // and the path must reach it in whatever subfolder the tree holds it.
  for (const auto& file : m_files) {
    auto* tree = dynamic_cast<ResourceTree*>(file.get());
    if (!tree) continue;
    std::shared_ptr<Stream> stream;
    tree->OpenStream(nameHash, type, stream);
    if (!stream) continue;
    std::shared_ptr<IFileSpec> spec;
    tree->GetResourceFileSpec(nameHash, type, spec);
    const std::string path = spec->GetPath();
    const size_t separator = path.find_last_of("\\/");
    out = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
    const size_t start = out.size();
    out += name;
    out += '.';
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((type >> shift) & 0xFF);
    // The name in the letters the file has on disk, where it is the file's own name but for case: the
    // path then opens as written, and the file opened is the one just found, not the first the file
    // layer's case-blind match meets (a matched open costs a failed open and a folder's names).
    const std::string_view onDisk =
        std::string_view(path).substr(separator == std::string::npos ? 0 : separator + 1);
    size_t length = out.size() - start;
    while (length > 0 && (out[start + length - 1] == ' ' || out[start + length - 1] == '.')) --length;
    if (length == onDisk.size() &&
        plat::EqualsIgnoringCase(std::string_view(out).substr(start, length), onDisk))
      out.replace(start, length, onDisk);
    return;
  }
}

std::string ResourceManager::GetResourceLocation(uint32_t nameHash, uint32_t type, const std::string& name) {
  std::shared_ptr<Stream> stream;
  std::string where;
  OpenStreamAndLocate(nameHash, type, name, stream, where);
  return where;
}

void ResourceManager::OpenStreamAndLocate(uint32_t nameHash, uint32_t type, const std::string& name,
                                          std::shared_ptr<Stream>& out, std::string& where,
                                          std::string* refusal) {
  out.reset();
  where.clear();
  if (refusal) refusal->clear();
  for (const auto& file : m_files) {
    file->OpenStream(nameHash, type, out);
    if (!out) continue;
    where = LocationIn(*file, nameHash, type, name);
    return;
  }
  if (!refusal) return;
  // Only a load that finds nothing walks the list again: each archive still keeps why it refused this
  // very open.
  for (const auto& file : m_files) {
    auto* zip = dynamic_cast<ResourceZipfile*>(file.get());
    if (!zip || zip->GetMemberRefusal().empty()) continue;
    *refusal = zip->GetMemberRefusal();
    where = LocationIn(*file, nameHash, type, name);
    return;
  }
}

std::string ResourceManager::LocationIn(IResourceFile& file, uint32_t nameHash, uint32_t type,
                                        const std::string& name) {
  std::shared_ptr<IFileSpec> spec;
  if (auto* tree = dynamic_cast<ResourceTree*>(&file)) {
    tree->GetResourceFileSpec(nameHash, type, spec);
    if (spec) return spec->GetPath();
  }
  std::string member = FileNameOf(name, type);
  if (name.empty()) {
    auto* zip = dynamic_cast<ResourceZipfile*>(&file);
    member = zip ? zip->GetMemberName(nameHash, type) : std::string();
    if (member.empty()) return {};
  }
  if (auto* asFile = dynamic_cast<IFile*>(&file)) asFile->GetFileSpec(spec);
  return spec ? spec->GetPath() + "\\" + member : member;
}

bool ResourceManager::FindObstacleInPlace(uint32_t type, const std::string& name, std::string& path,
                                          std::string& why) {
  const std::string fileName = FileNameOf(name, type);
  for (const auto& file : m_files) {
    auto* tree = dynamic_cast<ResourceTree*>(file.get());
    if (tree && tree->FindObstacle(fileName, path, why)) return true;
  }
  return false;
}

void ResourceManager::ExplainMissing(uint32_t type, const std::string& name) {
  std::string path;
  std::string why;
  if (FindObstacleInPlace(type, name, path, why))
    Trace("WARN: Resource file %s refused: %s.\n", path.c_str(), why.c_str());
}

std::string ResourceManager::FindFolderInPlace(uint32_t nameHash, uint32_t type) {
  for (const auto& file : m_files) {
    auto* tree = dynamic_cast<ResourceTree*>(file.get());
    if (!tree) continue;
    std::shared_ptr<IFileSpec> folder;
    tree->FindFolderInPlace(nameHash, type, folder);
    if (folder) return folder->GetPath();
  }
  return {};
}

bool ResourceManager::FindUnopenedFile(uint32_t nameHash, uint32_t type, std::string& path,
                                       std::string& why) {
  for (const auto& file : m_files) {
    auto* tree = dynamic_cast<ResourceTree*>(file.get());
    if (!tree) continue;
    std::shared_ptr<IFileSpec> spec;
    tree->GetResourceFileSpec(nameHash, type, spec);
    if (!spec) continue;
    std::shared_ptr<Stream> stream;
    tree->OpenStream(nameHash, type, stream);
    if (stream) continue;
    path = spec->GetPath();
    why = WhyNotOpened(spec);
    return true;
  }
  return false;
}

}  // namespace Qel
