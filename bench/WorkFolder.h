// The working folder of a benchmark's game: a fresh temporary folder, entered when the object is made
// and removed, with everything in it, when it goes. The game writes its settings ("Pilo.ini") and its
// saves into its working folder; a benchmark started in the player's own folder, or in the checkout,
// must leave what is there as it was.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class WorkFolder {
public:
  // Made once the library has opened its own output files, which a relative name places in the folder
  // the benchmark was started in.
  WorkFolder() : m_previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qelbench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("cannot make the benchmark's working folder");
      std::exit(1);
    }
    m_path = pattern;
    std::filesystem::current_path(m_path);
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

private:
  std::filesystem::path m_previous;
  std::filesystem::path m_path;
};

}  // namespace bench
