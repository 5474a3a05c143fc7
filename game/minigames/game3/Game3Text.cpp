// The music game's names and note tokens.
#include "game3/Game3Text.h"

#include <cctype>
#include <cstring>

#include "platform/win/kernel/AsciiCase.h"

namespace game3 {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool Is(const char* name, const char* other) {
  return name && plat::EqualsIgnoringCase(name, other);
}

int TrackOfObjectName(const char* name) {
  // The length must be exactly 5, so only "char" plus one character passes. The prefix test
  // ignores case, so "CHAR2" gives 2, while "char10" and "char2x" give -1.
  if (!name || !plat::StartsWithIgnoringCase(name, "char") || std::strlen(name) != 5) return -1;
  const char digit = name[4];
  return digit >= '0' && digit < '0' + Game3Node::kTrackCount ? digit - '0' : -1;
}

int TrackOfSoundName(const char* name) {
  // Unlike object names, anything may follow the underscore. "char3_hop" gives 3, but "char3" is
  // too short and gives -1 before name[5] is read.
  if (!name || !plat::StartsWithIgnoringCase(name, "char") || std::strlen(name) < 6) return -1;
  const char digit = name[4];
  if (digit < '0' || digit >= '0' + Game3Node::kTrackCount || name[5] != '_') return -1;
  return digit - '0';
}

int TrackOfCharacterName(const char* text) {
  if (!text) return -1;
  for (int i = 0; i < Game3Node::kTrackCount; ++i) {
    if (plat::EqualsIgnoringCase(text, kCharacterNames[i])) return i;
  }
  return -1;
}

std::optional<Game3Node::Note> ParseNoteToken(const char* token) {
  if (!token) return std::nullopt;
  if (!IsLetter(token[0]) || !IsDigit(token[1]) || token[2] != ':' || !IsDigit(token[3])) return std::nullopt;
  int32_t length = 0;
  // The length is read from token[3] up to the first non-digit, so "c1:12x" still parses. Testing
  // after each digit refuses a long run of digits before the sum can grow past kLongestNote.
  for (const char* c = token + 3; IsDigit(*c); ++c) {
    length = length * 10 + (*c - '0');
    if (length > Game3Node::kLongestNote) return std::nullopt;
  }
  Game3Node::Note note;
  // Lower case is raised first, so the letter is a 0-based index from 'A'. For example, "c1:12"
  // gives letter 2, loop true and length 12.
  note.letter = static_cast<uint8_t>(plat::AsciiToUpper(token[0]) - 'A');
  note.loop = token[1] != '0';
  note.length = static_cast<int16_t>(length);
  return note;
}

}  // namespace game3
