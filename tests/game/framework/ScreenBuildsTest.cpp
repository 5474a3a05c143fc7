// Screens whose object file builds one small sprite thousands of times, made in the test: each file
// within its own limits, the builds together would hold gigabytes. The header whose build would pass
// the limit of built sprites is refused before it is built, in words that name the sprite, the object
// file and the limit; a screen as large as the hub loads whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/ByteAccount.h"
#include "core/ResourceAddress.h"
#include "core/ResourceLimits.h"
#include "core/ResourceManager.h"
#include "core/ResourceZipfile.h"
#include "core/WinFileSpec.h"
#include "fixture-content/QelArchiveWriter.h"
#include "fixture-content/SpriteFile.h"
#include "fixture-content/SpriteFileWriter.h"
#include "framework/nodes/ObjectDefinitionLoader.h"
#include "framework/objects/GameSpriteLoader.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "framework/objects/SpriteObject.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteBuilder.h"
#include "graphics/sprites/SpriteLoader.h"
#include "platform/win/kernel/Path.h"
#include "support/ObjectStage.h"
#include "support/TempDir.h"
#include "support/WindowsPath.h"

namespace {

// What the sprite of a screen holds: this many animations of this many frames, each frame showing
// the one image of 1 x 1, and sounding or pausing when asked.
struct Shape {
  int animations;
  int frames;
  bool pausing = false;
  const char* sound = nullptr;  // or a trigger
};

std::string SpriteOf(const Shape& shape) {
  fixture::SpriteFile file;
  file.m_images = {fixture::SpriteFileImage::Solid(1, 1, test::kStageRed)};
  fixture::SpriteFileAnimation animation;
  fixture::SpriteFileFrame frame;
  if (shape.pausing) frame.m_pause = std::make_pair(int16_t{0}, int16_t{10});
  if (shape.sound) frame.m_sound = shape.sound;
  animation.m_frames.assign(static_cast<size_t>(shape.frames), frame);
  file.m_animations.assign(static_cast<size_t>(shape.animations), animation);
  return fixture::WriteSpriteFile(file);
}

// Headers of ambient objects o1, o2 ... each naming the sprite.
std::string Headers(int count, const char* sprite) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "[ambient o" + std::to_string(i) + " " + sprite + "]\n";
  return text;
}

std::string Hash(const char* name) {
  char hash[9];
  std::snprintf(hash, sizeof hash, "%08X", Qel::NameHash(name));
  return hash;
}

class ScreenBuilds : public testing::Test {
protected:
  static void SetUpTestSuite() { setenv("PILO_TRACE", "1", 1); }
  static void TearDownTestSuite() { unsetenv("PILO_TRACE"); }

  void SetUp() override { ASSERT_TRUE(stage.IsReady()); }

  void TearDown() override { Clear(); }

  // No object, no built sprite and no archive left.
  void Clear() {
    while (GenericObject* object = list.At(0)) {
      list.Remove(object);
      delete object;
    }
    GetSpriteLoader().Update();
    if (m_archive) Qel::ResourceManager::GetInstance()->RemoveResourceFile(m_archive);
    m_archive.reset();
  }

  // The object file and its sprite as members of an archive, as a screen's database holds them; the
  // archive's size.
  size_t MountArchive(const std::string& text, const std::string& sprite, const char* spriteName) {
    const std::string bytes =
        fixture::WriteQelArchive({{"Screen.txt", text}, {std::string(spriteName) + ".qela", sprite}});
    const std::filesystem::path file = m_folder.Path() / "Screen.qel";
    test::WriteFile(file, bytes);
    std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
    spec->SetPath(test::WindowsPathOf(file));
    m_archive = std::make_shared<Qel::ResourceZipfile>();
    EXPECT_TRUE(m_archive->Open(spec, 0));
    Qel::ResourceManager::GetInstance()->AddResourceFile(m_archive, 0);
    return bytes.size();
  }

  // Where the resources say a resource lies, as the lines name it.
  static std::string Where(const char* name, uint32_t type) {
    const std::string at =
        Qel::ResourceManager::GetInstance()->GetResourceLocation(Qel::NameHash(name), type, name);
    return plat::win::LinuxPathAsWritten(at.c_str());
  }

  test::ObjectStage stage;
  test::TempDir m_folder;
  std::shared_ptr<Qel::ResourceZipfile> m_archive;
  ObjectList list;
};

}  // namespace

// Each screen of the table is refused at the header whose build would pass the limit, with everything
// before it built and nothing after; the words name the sprite where it lies, the object file and the
// limit, and count what the build would make. The hub's size of screen loads whole.
TEST_F(ScreenBuilds, BuildsPastTheLimitAreRefusedBeforeTheirCostAndRealScreensLoadWhole) {
  const struct {
    const char* what;
    int headers;
    Shape sprite;
    bool folder;          // the object file and the sprite as files of a folder, else in an archive
    size_t mostBytes;     // on disk
    const char* counted;  // in the refusal's words; null: the screen loads whole
  } screens[] = {
      {"4096 headers, a sprite of 16384 frames",
       4096,
       {1, 16384},
       false,
       16 << 10,
       "1 animation, 16384 frames and 0 frame events"},
      {"1024 headers, 16384 pausing frames",
       1024,
       {1, 16384, true},
       false,
       8 << 10,
       "1 animation, 16384 frames and 16384 frame events"},
      {"512 headers, a sprite of 4096 empty animations",
       512,
       {4096, 0},
       false,
       4 << 10,
       "4096 animations, 0 frames and 0 frame events"},
      {"a screen like the hub: 400 headers, 6 animations of 20 frames that each sound and pause",
       400,
       {6, 20, true, "[step]"},
       false,
       16 << 10,
       nullptr},
      // Last: the folder's files stay in the stage.
      {"1024 headers, a sprite of 16384 frames, in folder form",
       1024,
       {1, 16384},
       true,
       160 << 10,
       "1 animation, 16384 frames and 0 frame events"},
  };
  Qel::ByteAccount& built = Qel::BuiltSpriteAccount();
  ASSERT_EQ(built.GetLimit(), Qel::kMaxBuiltSpriteBytes);
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.what);
    Clear();
    const uint64_t before = built.GetHeld();
    const std::string text = Headers(screen.headers, "Frames");
    const std::string sprite = SpriteOf(screen.sprite);
    size_t onDisk = text.size() + sprite.size();
    if (screen.folder) {
      stage.AddText("Screen", text);
      stage.AddFile("Frames.qela", sprite);
    } else {
      onDisk = MountArchive(text, sprite, "Frames");
    }
    EXPECT_LE(onDisk, screen.mostBytes);

    testing::internal::CaptureStderr();
    std::string thrown;
    try {
      EXPECT_TRUE(ObjectDefinitionLoader::Instance().Load("Screen", list));
    } catch (const char* message) {
      thrown = message;
    }
    const std::string trace = testing::internal::GetCapturedStderr();
    ASSERT_GT(list.GetCount(), 0);
    const uint64_t each = static_cast<SpriteObject*>(list.At(0))->GetSprite()->GetChargedBytes();
    const uint64_t held = built.GetHeld() - before;
    EXPECT_EQ(held, each * static_cast<uint64_t>(list.GetCount()));
    if (!screen.counted) {
      EXPECT_EQ(thrown, "");
      EXPECT_EQ(list.GetCount(), screen.headers);
      EXPECT_EQ(trace.find("refused"), std::string::npos) << trace;
      // Far within the limit, though every frame sounds and pauses.
      EXPECT_LT(held, Qel::kMaxBuiltSpriteBytes / 2);
      continue;
    }
    // Full: the header after the last one built would have passed the limit.
    EXPECT_LE(built.GetHeld(), Qel::kMaxBuiltSpriteBytes);
    EXPECT_GT(built.GetHeld() + each, Qel::kMaxBuiltSpriteBytes);
    EXPECT_LT(list.GetCount(), screen.headers);
    EXPECT_EQ(thrown.rfind("Failed to load sprite 'Frames'", 0), 0u) << thrown;
    const std::string words =
        "ERROR: sprite 'Frames' (" + Hash("Frames") + ") in " + Where("Frames", Qel::kTypeSprite) +
        " refused: building it for object file " + Where("Screen", Qel::kTypeText) +
        " would take the sprites built together past 64 MiB (its " + screen.counted + " take ";
    EXPECT_NE(trace.find(words), std::string::npos) << trace;
  }
}
