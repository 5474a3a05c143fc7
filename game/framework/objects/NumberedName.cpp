// The name of the n-th of a numbered family of objects, sprites or files.
#include "framework/objects/NumberedName.h"

#include <cstdio>

std::string NumberedName(const char* format, int32_t number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}
