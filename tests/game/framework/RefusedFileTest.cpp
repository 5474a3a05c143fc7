// Files the listings leave out (pipes, devices, loops of links, folders) where a sprite, a sound,
// a movie or an object file should be, databases kept out so, and sprite files and archives refused
// for what they hold: each reader names the file and says why, without waiting on a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/DatabaseManager.h"
#include "core/ResourceLimits.h"
#include "core/Trace.h"
#include "fixture-content/QelArchiveWriter.h"
#include "fixture-content/SpriteFile.h"
#include "fixture-content/SpriteFileWriter.h"
#include "framework/app/MoviePlayer.h"
#include "framework/nodes/NodeManager.h"
#include "framework/nodes/ObjectDefinitionLoader.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "framework/objects/SpriteObject.h"
#include "framework/shell/WinApp.h"
#include "platform/win/kernel/Timer.h"
#include "sound/Sound.h"
#include "support/ArchiveContent.h"
#include "support/LoggingNode.h"
#include "support/SoundStage.h"
#include "support/TempDir.h"
#include "support/WindowsPath.h"

namespace fs = std::filesystem;

namespace {

uint32_t FakeTime() {
  return 5000;
}

class RefusedFile : public testing::Test {
protected:
  static void SetUpTestSuite() { setenv("PILO_TRACE", "1", 1); }
  void SetUp() override {
    plat::win::SetTimeSourceForTesting(FakeTime);
    test::WriteFile("Pilo.ini", "[settings]\ngraphics = 0\nwindowed = 1\n");
    NodeManager::Instance().SetNodeFactoryForTesting(test::LoggingNode::Create);
    m_stage.AddFile("Fine.txt", "");  // lists the folder, so that the game finds its database
    ASSERT_TRUE(m_app.Init(nullptr, nullptr, "", 10));
    m_app.Frame();
  }
  void TearDown() override {
    if (m_app.IsRunning()) m_app.Shutdown();
    plat::win::SetTimeSourceForTesting(nullptr);
  }

  test::SoundStage m_stage{false};
  WinApp& m_app = GetWinApp();
};

std::string SoundWords(const std::string& name) {
  return "Sound::Load - ERROR: sound failed to load, probably a bad filename (" + name + ")\n";
}

// path -> path.loop -> path.
void MakeLinkLoop(const fs::path& path) {
  fs::create_symlink(path.filename().string() + ".loop", path);
  fs::create_symlink(path.filename(), path.string() + ".loop");
}

}  // namespace

// Whatever the trace shows, the file and why are told once, in the message that ends the reader's
// try when its own words can carry them, else on a line just before those words.
TEST_F(RefusedFile, WhatStandsInAFilesPlaceIsNamedOnceWithWhy) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
    bool isFolder;  // a folder is in the sprite's and the movie's own words already
  } kinds[] = {
      {"a pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
       "it is not a regular file", false},
      {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
       "it is not a regular file", false},
      {"a loop of links", MakeLinkLoop, "it is a loop of symbolic links", false},
      {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }, "it is a folder", true},
      // Listings never follow a link to a folder, so no folder is found in the file's place.
      {"a link to a folder",
       [](const fs::path& at) {
         fs::create_directories(at.string() + ".real");
         fs::create_directory_symlink(at.filename().string() + ".real", at);
       },
       "it is a folder", false},
  };
  const struct {
    const char* what;
    const char* extension;
    std::function<std::string(const std::string& name)> read;  // what it throws, if anything
    // All it says, given its name, the line a reader whose words cannot carry the reason is
    // preceded by, and the file as it lies on disk with why, as a message ends with it.
    std::function<std::string(const std::string& name, const std::string& line, const std::string& where)>
        says;
    bool tellsFolders;  // says "<path> is a folder" in its own words
  } readers[] = {
      {"sprite", ".qela",
       [](const std::string& name) {
         try {
           SpriteObject object("thing", name.c_str(), SpriteObject::kClockGame);
         } catch (const char* text) {
           return std::string(text);
         }
         return std::string("(nothing thrown)");
       },
       [](const std::string& name, const std::string&, const std::string& where) {
         return "Failed to load sprite '" + name + "': " + where + "\n";
       },
       true},
      {"sound", ".wav",
       [](const std::string& name) {
         Qel::Sound sound(name, false, -1);
         EXPECT_FALSE(sound.IsLoaded());
         return std::string();
       },
       [](const std::string& name, const std::string& line, const std::string&) {
         return line + SoundWords(name);
       },
       false},
      {"streamed sound", ".wav",
       [](const std::string& name) {
         Qel::Sound sound(name, true, -1);
         EXPECT_FALSE(sound.IsLoaded());
         return std::string();
       },
       [](const std::string& name, const std::string& line, const std::string&) {
         return line + SoundWords(name);
       },
       false},
      {"movie", ".bik",
       [](const std::string& name) {
         MoviePlayer::Instance().Play(name.c_str());
         EXPECT_FALSE(MoviePlayer::Instance().IsPlaying());
         return std::string();
       },
       [](const std::string& name, const std::string&, const std::string& where) {
         return "ERROR: Unable to play movie '" + name + "': " + where + "\nINFO: Movie '" + name +
                "' stops.\n";
       },
       true},
      // The loader, which does not know whether the objects are needed, tells it on the trace; the
      // node that cannot do without them tells it in its fatal words.
      {"object file", ".txt",
       [](const std::string& name) {
         ObjectList list;
         EXPECT_FALSE(ObjectDefinitionLoader::Instance().Load(name.c_str(), list));
         try {
           NodeManager::Instance().GetCurrentNode()->RequireObject<GenericObject>("portrait", name.c_str());
         } catch (const char* text) {
           return std::string(text);
         }
         return std::string("(nothing thrown)");
       },
       [](const std::string& name, const std::string& line, const std::string& where) {
         return line + "Object 'portrait' missing from '" + name + "': " + where + "\n";
       },
       false},
  };
  // A pipe opened to be read would wait for a writer for ever: the whole table must end long before.
  alarm(60);
  int made = 0;
  for (const auto& kind : kinds) {
    for (const auto& reader : readers) {
      if (kind.isFolder && reader.tellsFolders) continue;
      SCOPED_TRACE(std::string(kind.what) + ", read as " + reader.what);
      // Asked for in other letters than it has on disk, and named as it is there.
      const std::string name = "hostile" + std::to_string(made++);
      const fs::path file = m_stage.Folder() / ("Hostile" + name.substr(7) + reader.extension);
      kind.make(file);
      m_stage.AddFile("Fine.txt", "");  // the folder is listed again with the file in it

      testing::internal::CaptureStderr();
      const std::string thrown = reader.read(name);
      const std::string trace = testing::internal::GetCapturedStderr();
      const std::string line = "WARN: Resource file " + file.string() + " refused: " + kind.reason + ".\n";
      const std::string where =
          file.string() + (kind.isFolder ? std::string(" is a folder") : ": " + std::string(kind.reason));
      EXPECT_EQ(trace + thrown, reader.says(name, line, where));
    }
  }
  alarm(0);
}

// A database that something under its name kept out may hold what a reader looks for: with the
// trace off, the message that ends the game is the only place that can name it. Once the name is
// out of use, its database no longer explains anything.
TEST_F(RefusedFile, ADatabaseKeptOutIsNamedInTheFatalWords) {
  unsetenv("PILO_TRACE");
  test::TempDir data;
  const fs::path& root = data.Path();
  ASSERT_TRUE(Qel::DatabaseManager::GetInstance()->Init("", test::WindowsPathOf(root), "eng_usa"));
  const struct {
    const char* what;
    const char* at;  // under the data folder, the database "Rooms" of the language folder
    std::function<void(const fs::path&)> make;
    const char* says;  // after the path
  } cases[] = {
      {"an archive that is a pipe", "eng_usa/Rooms.qel",
       [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
       " cannot be opened: it is not a regular file"},
      {"an archive that is a link to a device", "eng_usa/Rooms.qel",
       [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
       " cannot be opened: it is not a regular file"},
      {"an archive that is a loop of links", "eng_usa/Rooms.qel", MakeLinkLoop,
       " cannot be opened: it is a loop of symbolic links"},
      {"a database folder that is a pipe", "eng_usa/Rooms",
       [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }, " is not a folder"},
      {"a database folder that is a loop of links", "eng_usa/Rooms", MakeLinkLoop,
       " cannot be opened: it is a loop of symbolic links"},
  };
  const auto thrown = [](auto fail) -> std::string {
    try {
      fail();
    } catch (const char* text) {
      return text;
    }
    return "(nothing thrown)";
  };
  GameNode* node = NodeManager::Instance().GetCurrentNode();
  ASSERT_NE(node, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path at = root / c.at;
    fs::create_directories(at.parent_path());
    c.make(at);
    Qel::DatabaseManager::GetInstance()->AddDatabase("Rooms");
    const std::string why = at.string() + c.says;
    testing::internal::CaptureStderr();
    EXPECT_EQ(thrown([] { SpriteObject object("thing", "RoomBkg", SpriteObject::kClockGame); }),
              "Failed to load sprite 'RoomBkg': " + why + "\n");
    EXPECT_EQ(thrown([&] { node->RequireObject<GenericObject>("door", "RoomObjs"); }),
              "Object 'door' missing from 'RoomObjs': " + why + "\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    Qel::DatabaseManager::GetInstance()->RemoveDatabase("Rooms");
    EXPECT_EQ(thrown([] { SpriteObject object("thing", "RoomBkg", SpriteObject::kClockGame); }),
              "Failed to load sprite 'RoomBkg'\n");
    EXPECT_EQ(thrown([&] { node->RequireObject<GenericObject>("door", "RoomObjs"); }),
              "Object 'door' missing from 'RoomObjs'\n");
    fs::remove(at);
    fs::remove(at.string() + ".loop");
  }
}

// A sprite file that is there but refused, or an archive refused whole, ends the game as an absent
// sprite does: with the trace off, the player reads where the file lies and why it was refused, in the
// words the trace has for it. Another absent sprite then still reads as absent, but for an archive
// refused whole, which may have held it.
TEST_F(RefusedFile, ARefusedSpriteOrArchiveIsNamedWithWhyInTheFatalWords) {
  unsetenv("PILO_TRACE");
  test::TempDir data;
  // Named in lower case, as the settings' lines reach the game: the words name the files where they lie.
  const fs::path root = data.Path() / "Data";
  fs::create_directories(root);
  ASSERT_TRUE(
      Qel::DatabaseManager::GetInstance()->Init("", test::WindowsPathOf(data.Path()) + "\\data", "eng_usa"));
  const fs::path archive = root / "eng_usa" / "Rooms.qel";
  const fs::path folder = root / "eng_usa" / "Rooms";
  // One animation past the frames a sprite may hold.
  fixture::SpriteFile frames;
  frames.m_images = {fixture::SpriteFileImage::Solid(1, 1, 0xFF336699)};
  frames.m_animations.resize(1);
  frames.m_animations[0].m_frames.resize(Qel::kMaxSpriteFrames + 1);
  const std::string framesFile = fixture::WriteSpriteFile(frames);
  const std::string pastFrames =
      "its animations hold more than 16384 frames (animation 1 of 1 passes the limit)";
  const struct {
    const char* what;
    std::function<void()> make;
    std::string why;       // after "Failed to load sprite 'RoomBkg'"; empty: the short message
    std::string reason;    // what the trace says after " refused: "
    std::string otherWhy;  // for a sprite that is not there
  } cases[] = {
      {"a member past the frames a sprite may hold",
       [&] {
         test::WriteFile(archive, fixture::WriteQelArchive({{"RoomBkg.qela", framesFile}}));
       },
       (archive / "RoomBkg.qela").string() + " refused: " + pastFrames, pastFrames, ""},
      {"a file past the frames a sprite may hold, in a folder",
       [&] { test::WriteFile(folder / "RoomBkg.qela", framesFile); },
       (folder / "RoomBkg.qela").string() + " refused: " + pastFrames, pastFrames, ""},
      {"a member that declares more than a sprite file may be",
       [&] {
         // Data enough for the size it declares to pass for deflated, which the index checks.
         test::WriteZip(archive, {{"RoomBkg.qela", test::Incompressible(330000, 1), 0}});
         std::string bytes = test::ReadFile(archive);
         const size_t record = test::CentralRecordOffset(bytes, 0);
         test::PutU16(bytes, record + test::kCentralMethod, 8);
         test::PutU32(bytes, record + test::kCentralUncompressedSize, Qel::kMaxSpriteFileSize + 1);
         test::WriteFile(archive, bytes);
       },
       (archive / "RoomBkg.qela").string() +
           " refused: it is larger than the limit for its kind (335544321 bytes; the limit is 335544320)",
       "it is larger than the limit for its kind (335544321 bytes; the limit is 335544320)", ""},
      {"an archive whose end record claims 65535 entries",
       [&] {
         std::string bytes = fixture::WriteQelArchive({{"RoomBkg.qela", framesFile}});
         test::PutU16(bytes, test::EndRecordOffset(bytes) + test::kEndEntries, 65535);
         test::WriteFile(archive, bytes);
       },
       archive.string() + " refused: too many entries", "too many entries",
       archive.string() + " refused: too many entries"},
      {"an archive without the sprite",
       [&] {
         test::WriteFile(archive, fixture::WriteQelArchive({{"Other.qela", framesFile}}));
       },
       "", "", ""},
  };
  const auto thrown = [](const char* sprite) -> std::string {
    try {
      SpriteObject object("thing", sprite, SpriteObject::kClockGame);
    } catch (const char* text) {
      return text;
    }
    return "(nothing thrown)";
  };
  const auto words = [](const char* sprite, const std::string& why) {
    return "Failed to load sprite '" + std::string(sprite) + "'" + (why.empty() ? "" : ": " + why) + "\n";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    testing::internal::CaptureStderr();
    Qel::DatabaseManager::GetInstance()->AddDatabase("Rooms");
    EXPECT_EQ(thrown("RoomBkg"), words("RoomBkg", c.why));
    EXPECT_EQ(thrown("Nowhere"), words("Nowhere", c.otherWhy));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Qel::DatabaseManager::GetInstance()->RemoveDatabase("Rooms");

    // The trace, when it is on, says the same.
    setenv("PILO_TRACE", "1", 1);
    testing::internal::CaptureStderr();
    Qel::DatabaseManager::GetInstance()->AddDatabase("Rooms");
    EXPECT_EQ(thrown("RoomBkg"), words("RoomBkg", c.why));
    const std::string trace = testing::internal::GetCapturedStderr();
    if (!c.reason.empty()) {
      EXPECT_NE(trace.find(" refused: " + c.reason), std::string::npos) << trace;
    }
    unsetenv("PILO_TRACE");
    Qel::DatabaseManager::GetInstance()->RemoveDatabase("Rooms");
    fs::remove(archive);
    fs::remove_all(folder);
  }
}
