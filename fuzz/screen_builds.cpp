// Fuzz target: the input is a zip archive, opened in memory as a database of the resource manager,
// whose member "Screen.txt" is loaded as a screen loads its object file: each header makes its object
// through the game's factories, building its sprite from the archive's sprite members. Each file is
// bounded alone, but an object file of thousands of headers naming one sprite of thousands of frames
// would build gigabytes from a few kilobytes: the options' memory limits catch builds that nothing
// bounds together. Every built sprite goes with its objects, and with it all that builds were charged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzArchive.h"
#include "FuzzDisplay.h"
#include "FuzzObjects.h"
#include "core/ByteAccount.h"
#include "core/Periodical.h"
#include "core/ResourceManager.h"
#include "core/ResourceZipfile.h"
#include "framework/nodes/ObjectDefinitionLoader.h"
#include "framework/objects/GameSpriteLoader.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "graphics/sprites/SpriteBuilder.h"
#include "graphics/sprites/SpriteLoader.h"

namespace {

using fuzzobjects::Require;

// What built sprites may hold in this target: an eighth of the program's limit, so that an input that
// fills it runs in a fraction of a second, and far beyond what a few headers of real sprites hold.
constexpr uint64_t kBuiltLimit = uint64_t{8} << 20;

struct Stage {
  Stage() {
    ready = fuzzinput::OpenDummyDisplay();
    Qel::BuiltSpriteAccount().SetLimitForTesting(kBuiltLimit);
  }

  bool ready = false;
};

void Exercise(ObjectList& list) {
  try {
    for (int frame = 0; frame < 2; ++frame) {
      Qel::Periodical::UpdateAll();
      list.UpdateAll();
    }
  } catch (const char* text) {
    Require(std::string_view(text).starts_with("Failed to load sprite '"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  static Stage stage;
  if (!stage.ready) return 0;
  const std::shared_ptr<Qel::ResourceZipfile> zip = fuzzarchive::ArchiveOver(data, size);
  if (!zip) return 0;
  Qel::ResourceManager* resources = Qel::ResourceManager::GetInstance();
  resources->AddResourceFile(zip, 0);

  const Qel::ByteAccount& built = Qel::BuiltSpriteAccount();
  {
    ObjectList list;
    // Loads whole, stops at a sprite that cannot be loaded, or finds no object file (as an empty
    // input would, hence the size of 0): only the loader's own texts may be thrown.
    fuzzobjects::LoadChecked("Screen", list, 0);
    Require(built.GetHeld() <= kBuiltLimit);
    fuzzobjects::RequireUniqueNames(list);
    Exercise(list);
    while (GenericObject* object = list.At(0)) {
      list.Remove(object);
      delete object;
    }
  }
  // Nothing of this input is in use any more: the loader lets its files go, and the builds their charges.
  GetSpriteLoader().Update();
  Require(GetSpriteLoader().GetCacheSize() == 0);
  Require(built.GetHeld() == 0);
  resources->RemoveResourceFile(zip);
  return 0;
}
