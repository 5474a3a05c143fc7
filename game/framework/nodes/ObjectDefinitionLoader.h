// The reader of object-definition files: headers that create objects through the factories and
// key = value lines for the object last created.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/IMemoryBlock.h"

class GenericObject;
class ObjectList;

// Lines end at CR, LF or a zero byte and hold at most kLineCapacity - 1 characters (the rest of a
// longer line is dropped); a last line without a line end is not read. Text from ';' on is a
// comment. A line with '[' is a header: class name, object name and sprite name (missing words are
// empty). Any other line with '=' gives its first word before the '=' as the key and the trimmed
// text after it as the value.
class ObjectDefinitionLoader {
public:
  static constexpr size_t kLineCapacity = 256;
  // Far more objects than any screen has (a couple of hundred at most): each costs memory and time
  // to build, so a file of more is refused before the first is made.
  static constexpr size_t kMaxObjects = 4096;

  static ObjectDefinitionLoader& Instance();

  ObjectDefinitionLoader(const ObjectDefinitionLoader&) = delete;
  ObjectDefinitionLoader& operator=(const ObjectDefinitionLoader&) = delete;

  // The "txt " resource of that name, each object created inserted into the list. False, with the
  // list untouched, when no database holds the resource or its database refuses it (too large,
  // unreadable, damaged: the database says which and why) or it holds more than kMaxObjects
  // headers (traced with the file's path). A duplicate name or a sprite that cannot be
  // loaded throws its text as a C string (a header without a sprite word is first traced with the
  // file's path and line; a sprite whose build would pass the limit of built sprites is traced naming
  // the file); the object that caused it is deleted and the objects listed before it stay listed.
  bool Load(const char* resourceName, ObjectList& list);
  // Reads and handles one line; false when no line is left.
  bool ParseLine(ObjectList& list);
  // The next line into the buffer, zero-terminated; false when the data ends before a line end.
  bool ReadLine(char* buffer, size_t capacity);

private:
  ObjectDefinitionLoader() = default;

  // The headers the parse will meet, counted by the same rules; the position is put back at the start.
  size_t CountHeaders();
  // start: the offset of the line's first byte, for a message that names its line.
  void ParseHeader(const char* line, uint32_t start, ObjectList& list);
  // Where the file being loaded lies, as the user wrote its path.
  std::string FilePath() const;
  // Names the file, the line and the header whose object could not be made without a sprite word.
  void TraceHeaderWithoutSprite(const char* line, uint32_t start) const;
  void ParseProperty(const char* line);

  GenericObject* m_current = nullptr;
  const char* m_name = nullptr;  // the resource being loaded
  std::shared_ptr<Qel::IMemoryBlock> m_data;
  uint32_t m_position = 0;
  uint32_t m_size = 0;
};
