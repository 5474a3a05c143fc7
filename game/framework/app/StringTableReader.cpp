// The reader of the string table "PiloStr.txt": UTF-16 lines converted into the layout's code page.
#include "framework/app/StringTableReader.h"

#include <string>

#include "core/LoadWhole.h"
#include "core/ResourceLimits.h"
#include "platform/win/kernel/CodePage.h"

namespace {

constexpr char16_t kCarriageReturn = 0x000D;
constexpr char16_t kLineFeed = 0x000A;

std::u16string Units(const uint8_t* bytes, size_t count) {
  std::u16string units;
  units.reserve(count / 2);
  for (size_t i = 0; i + 1 < count; i += 2) {
    units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  return units;
}

void Convert(const std::u16string& line, unsigned codePage, const std::function<void(const char*)>& onLine) {
  const int count = static_cast<int>(line.size());
  const int needed =
      plat::win::WideCharToMultiByte(codePage, 0, line.data(), count, nullptr, 0, nullptr, nullptr);
  std::string text(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
  if (needed > 0) {
    plat::win::WideCharToMultiByte(codePage, 0, line.data(), count, text.data(), needed, nullptr, nullptr);
  }
  // Cut to the buffer the texts live in; the terminator always fits.
  if (text.size() > StringTableReader::kTextCapacity - 1) text.resize(StringTableReader::kTextCapacity - 1);
  onLine(text.c_str());
}

}  // namespace

std::string StringTableReader::Read(Qel::Stream& stream, unsigned codePage,
                                    const std::function<void(const char* text)>& onLine) {
  // Read whole and bounded: a table far larger than any real one, or one that cannot be read whole,
  // gives no text rather than some.
  std::shared_ptr<Qel::IMemoryBlock> bytes;
  std::string failure = Qel::LoadWhole(stream, Qel::kMaxTextResourceSize, bytes);
  if (!failure.empty()) return failure;
  const std::u16string units = Units(bytes->GetData(), bytes->GetSize());
  bytes.reset();
  size_t position = units.empty() ? 0 : 1;  // the byte-order mark is skipped unread
  while (position < units.size()) {
    size_t end = position;
    while (end < units.size() && units[end] != kCarriageReturn && units[end] != kLineFeed) ++end;
    const std::u16string line = units.substr(position, end - position);
    position = end;
    if (position < units.size() && units[position] == kCarriageReturn) ++position;
    if (position < units.size() && units[position] == kLineFeed) ++position;
    if (line.empty() || line[0] == u';' || line[0] == u'[') continue;
    Convert(line, codePage, onLine);
  }
  return {};
}
