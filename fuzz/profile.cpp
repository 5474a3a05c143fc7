// Fuzz target: the profile-string reader and writer of "Pilo.ini" on arbitrary bytes as the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/profile/Profile.h"
#include "platform/profile/ProfileText.h"
#include "platform/win/kernel/CodePage.h"

namespace {

// A key written into any text reads back as written, and the bytes before its section stay.
void CheckInMemory(const std::string& bytes) {
  plat::profile::ProfileText text(bytes);
  text.Find("Config", "streammusic");
  text.Set("Config", "graphics", " 2");
  const auto value = text.Find("Config", "graphics");
  if (!value || *value != "2") __builtin_trap();
  text.Set("Other", "cpu", " 1000");
  if (text.Find("Config", "graphics") != value) __builtin_trap();
}

std::string FileBytes(const char* name) {
  std::string bytes;
  std::FILE* file = std::fopen(name, "rb");
  if (!file) return bytes;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) bytes.append(buffer, got);
  std::fclose(file);
  return bytes;
}

void CheckThroughTheFile(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen("Pilo.ini", "wb");
  if (!file) return;
  if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    std::fclose(file);
    return;
  }
  std::fclose(file);
  char out[32];
  plat::profile::GetPrivateProfileStringA("Config", "streammusic", "true", out, sizeof(out), ".\\Pilo.ini");
  if (std::strlen(out) >= sizeof(out)) __builtin_trap();
  plat::profile::GetPrivateProfileIntA("Config", "graphics", 2, ".\\Pilo.ini");
  // UTF-16 text is refused with its reason and left as it was; every other text takes the key.
  const std::string before(reinterpret_cast<const char*>(data), size);
  if (plat::win::StartsWithUtf16Mark(before)) {
    if (plat::profile::WritePrivateProfileStringA("Config", "mem", " 256", ".\\Pilo.ini")) __builtin_trap();
    if (!*plat::profile::WhyLastWriteFailed() || FileBytes("Pilo.ini") != before) __builtin_trap();
    if (plat::profile::GetPrivateProfileIntA("Config", "mem", 7, ".\\Pilo.ini") != 7) __builtin_trap();
    return;
  }
  if (!plat::profile::WritePrivateProfileStringA("Config", "mem", " 256", ".\\Pilo.ini")) __builtin_trap();
  if (plat::profile::GetPrivateProfileIntA("Config", "mem", 0, ".\\Pilo.ini") != 256) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckInMemory(std::string(reinterpret_cast<const char*>(data), size));
  CheckThroughTheFile(data, size);
  return 0;
}
