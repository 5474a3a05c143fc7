// A temporary folder that is removed with everything in it when the object goes away, or when the
// process exits first.
#include "support/TempDir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace test {

namespace {

// The folders alive in this process. A case that ends the process itself (a death test's child calls
// exit) never reaches the destructors of its folders, nor of its suite's: they go at exit instead.
// Each is tagged with the process that made it, since a forked child shares the list but not the
// folders' ownership.
struct LiveFolders {
  std::mutex lock;
  std::vector<std::pair<pid_t, std::filesystem::path>> folders;
};

LiveFolders& Live() {
  static LiveFolders* live = new LiveFolders;  // never destroyed: read at exit
  return *live;
}

void RemoveFoldersLeftAtExit() {
  LiveFolders& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  const pid_t self = getpid();
  std::error_code ignored;
  for (const auto& [owner, path] : live.folders) {
    if (owner == self) std::filesystem::remove_all(path, ignored);
  }
  live.folders.clear();
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qeltest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
  m_owner = getpid();
  static const bool registered = std::atexit(RemoveFoldersLeftAtExit) == 0;
  static_cast<void>(registered);
  LiveFolders& live = Live();
  std::lock_guard<std::mutex> guard(live.lock);
  live.folders.emplace_back(m_owner, m_path);
}

TempDir::~TempDir() {
  {
    LiveFolders& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    const auto mine = [&](const auto& entry) { return entry.second == m_path; };
    live.folders.erase(std::remove_if(live.folders.begin(), live.folders.end(), mine), live.folders.end());
  }
  // A forked child that exits runs the destructors of static folders that are still its parent's.
  if (getpid() != m_owner) return;
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test
