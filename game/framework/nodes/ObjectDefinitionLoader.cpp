// The reader of object-definition files: headers that create objects through the factories and
// key = value lines for the object last created.
#include "framework/nodes/ObjectDefinitionLoader.h"

#include <cstring>
#include <string>

#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "core/Trace.h"
#include "framework/nodes/GameObjectFactory.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "graphics/sprites/SpriteBuildSite.h"
#include "platform/win/kernel/Path.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// The word at p up to a blank, the stop or the end; p moves past it.
std::string TakeWord(const char*& p, char stop) {
  const char* start = p;
  while (*p && !IsBlank(*p) && *p != stop) ++p;
  return std::string(start, p);
}

// Whatever happens while a resource is parsed, its buffer goes and no object stays current.
class LoadScope {
public:
  explicit LoadScope(std::shared_ptr<Qel::IMemoryBlock>& data, uint32_t& position, uint32_t& size,
                     GenericObject*& current, const char*& name)
      : m_data(data), m_position(position), m_size(size), m_current(current), m_name(name) {}
  ~LoadScope() {
    m_data.reset();
    m_position = 0;
    m_size = 0;
    m_current = nullptr;
    m_name = nullptr;
  }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

private:
  std::shared_ptr<Qel::IMemoryBlock>& m_data;
  uint32_t& m_position;
  uint32_t& m_size;
  GenericObject*& m_current;
  const char*& m_name;
};

// The line number (from 1) of the line that starts at offset end: CR LF ends one line, as does a
// CR, an LF or a zero byte alone.
uint32_t LineNumberAt(const uint8_t* data, uint32_t end) {
  uint32_t line = 1;
  for (uint32_t i = 0; i < end; ++i) {
    if (data[i] == '\n' || data[i] == '\0' || (data[i] == '\r' && (i + 1 >= end || data[i + 1] != '\n')))
      ++line;
  }
  return line;
}

}  // namespace

ObjectDefinitionLoader& ObjectDefinitionLoader::Instance() {
  static ObjectDefinitionLoader instance;
  return instance;
}

bool ObjectDefinitionLoader::Load(const char* resourceName, ObjectList& list) {
  if (!resourceName) return false;
  LoadScope scope(m_data, m_position, m_size, m_current, m_name);
  m_name = resourceName;
  // Loaded whole: the database bounds the size before it reads, and refuses a file it cannot read
  // whole rather than hand over the part it got.
  Qel::ResourceManager* resources = Qel::ResourceManager::GetInstance();
  resources->Load(Qel::NameHash(resourceName), Qel::kTypeText, m_data);
  if (!m_data) {
    resources->ExplainMissing(Qel::kTypeText, resourceName);
    return false;
  }
  m_size = m_data->GetSize();
  m_position = 0;
  const size_t headers = CountHeaders();
  if (headers > kMaxObjects) {
    Qel::Trace("WARN: Object file %s refused: it holds %zu object headers; the limit is %zu.\n",
               FilePath().c_str(), headers, kMaxObjects);
    return false;
  }
  // A sprite whose build is refused names the file whose header asked for it.
  const Qel::SpriteBuildSite site([this] { return "object file " + FilePath(); });
  while (ParseLine(list)) {
  }
  return true;
}

std::string ObjectDefinitionLoader::FilePath() const {
  const std::string name = m_name ? m_name : "";
  const std::string file = Qel::ResourceManager::GetInstance()->GetResourceLocation(
      Qel::NameHash(name.c_str()), Qel::kTypeText, name);
  return plat::win::LinuxPathAsWritten(file.c_str());
}

bool ObjectDefinitionLoader::ReadLine(char* buffer, size_t capacity) {
  if (capacity == 0) return false;
  // Costs what the line's bytes cost, whatever the buffer's size: a file of line ends is many lines.
  const uint8_t* const data = m_data ? m_data->GetData() : nullptr;
  size_t stored = 0;
  while (m_position < m_size) {
    const char c = static_cast<char>(data[m_position++]);
    if (c == '\0' || c == '\r' || c == '\n') {
      buffer[stored] = '\0';
      return true;
    }
    // The rest of a line too long for the buffer is dropped up to its end.
    if (stored < capacity - 1) buffer[stored++] = c;
  }
  buffer[stored] = '\0';
  return false;
}

size_t ObjectDefinitionLoader::CountHeaders() {
  // By ReadLine's rules, over the bytes where they lie rather than through a copy of each line: the
  // line's first kLineCapacity - 1 bytes count, up to a ';', and a last line without an end none.
  const uint8_t* const data = m_data ? m_data->GetData() : nullptr;
  size_t count = 0;
  size_t column = 0;
  bool header = false;
  bool comment = false;
  for (uint32_t i = m_position; i < m_size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\0' || c == '\r' || c == '\n') {
      count += header ? 1 : 0;
      column = 0;
      header = comment = false;
    } else if (column < kLineCapacity - 1 && !comment) {
      ++column;
      comment = c == ';';
      header = header || c == '[';
    }
  }
  m_position = 0;
  return count;
}

bool ObjectDefinitionLoader::ParseLine(ObjectList& list) {
  char line[kLineCapacity];
  const uint32_t start = m_position;
  if (!ReadLine(line, sizeof(line))) return false;
  if (char* comment = std::strchr(line, ';')) *comment = '\0';
  if (std::strchr(line, '[')) {
    ParseHeader(line, start, list);
  } else if (std::strchr(line, '=')) {
    ParseProperty(line);
  }
  return true;
}

void ObjectDefinitionLoader::ParseHeader(const char* line, uint32_t start, ObjectList& list) {
  const char* p = std::strchr(line, '[');
  while (*p == '[' || IsBlank(*p)) ++p;
  const std::string className = TakeWord(p, '[');
  p = SkipBlanks(p);
  const std::string objectName = TakeWord(p, ']');
  p = SkipBlanks(p);
  const std::string spriteName = TakeWord(p, ']');

  m_current = nullptr;
  GenericObject* object = nullptr;
  try {
    object = GameObjectFactory(className.c_str(), objectName.c_str(), spriteName.c_str());
  } catch (const char*) {
    // The sprite's own message can only name the empty sprite: the header that lost it is named here.
    if (spriteName.empty()) TraceHeaderWithoutSprite(line, start);
    throw;
  }
  if (!object) return;
  // An object the list refuses belongs to no one: it goes before the error does.
  try {
    list.Insert(object);
  } catch (...) {
    delete object;
    throw;
  }
  m_current = object;
}

void ObjectDefinitionLoader::TraceHeaderWithoutSprite(const char* line, uint32_t start) const {
  const uint8_t* const data = m_data ? m_data->GetData() : nullptr;
  Qel::Trace("ERROR: Object file %s, line %u: the header \"%s\" names no sprite.\n", FilePath().c_str(),
             data ? LineNumberAt(data, start) : 0u, SkipBlanks(line));
}

void ObjectDefinitionLoader::ParseProperty(const char* line) {
  if (!m_current) return;
  const char* equals = std::strchr(line, '=');
  const char* p = SkipBlanks(line);
  std::string key(p, equals);
  key = key.substr(0, key.find_first_of(" \t"));

  const char* valueStart = SkipBlanks(equals + 1);
  const char* valueEnd = valueStart + std::strlen(valueStart);
  while (valueEnd > valueStart && std::strchr(" \t\r\n", valueEnd[-1])) --valueEnd;
  const std::string value(valueStart, valueEnd);

  if (key.empty() || value.empty()) return;
  m_current->SetProperty(key.c_str(), value.c_str());
}
