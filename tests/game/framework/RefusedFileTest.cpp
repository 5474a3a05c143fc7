// Files the listings leave out (pipes, devices, loops of links, folders) where a sprite, a sound,
// a movie or an object file should be: each reader's own words stay as they are, and a line before
// them names the file and says why, without waiting on a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/Trace.h"
#include "framework/app/MoviePlayer.h"
#include "framework/nodes/NodeManager.h"
#include "framework/nodes/ObjectDefinitionLoader.h"
#include "framework/objects/ObjectList.h"
#include "framework/objects/SpriteObject.h"
#include "framework/shell/WinApp.h"
#include "platform/win/kernel/Timer.h"
#include "sound/Sound.h"
#include "support/LoggingNode.h"
#include "support/SoundStage.h"
#include "support/TempDir.h"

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

TEST_F(RefusedFile, WhatStandsInAFilesPlaceIsNamedBeforeTheReadersOwnWords) {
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
    std::function<std::string(const std::string& name)> read;      // what it throws, if anything
    std::function<std::string(const std::string& name)> ownWords;  // the reader's own refusal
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
       [](const std::string& name) { return "Failed to load sprite '" + name + "'\n"; }, true},
      {"sound", ".wav",
       [](const std::string& name) {
         Qel::Sound sound(name, false, -1);
         EXPECT_FALSE(sound.IsLoaded());
         return std::string();
       },
       SoundWords, false},
      {"streamed sound", ".wav",
       [](const std::string& name) {
         Qel::Sound sound(name, true, -1);
         EXPECT_FALSE(sound.IsLoaded());
         return std::string();
       },
       SoundWords, false},
      {"movie", ".bik",
       [](const std::string& name) {
         MoviePlayer::Instance().Play(name.c_str());
         EXPECT_FALSE(MoviePlayer::Instance().IsPlaying());
         return std::string();
       },
       [](const std::string& name) {
         return "ERROR: Unable to play movie '" + name + "'... did you add the database?\n";
       },
       true},
      // The node that wanted the objects says they are missing later, in its own words.
      {"object file", ".txt",
       [](const std::string& name) {
         ObjectList list;
         EXPECT_FALSE(ObjectDefinitionLoader::Instance().Load(name.c_str(), list));
         return std::string();
       },
       nullptr, false},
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
      const std::string reasonLine =
          "WARN: Resource file " + file.string() + " refused: " + kind.reason + ".\n";
      const std::string output = trace + thrown;
      const size_t reason = output.find(reasonLine);
      EXPECT_NE(reason, std::string::npos) << output;
      EXPECT_EQ(output.find(reasonLine, reason + 1), std::string::npos) << "told twice: " << output;
      if (reader.ownWords) {
        EXPECT_EQ(output.find(reader.ownWords(name), reason), reason + reasonLine.size()) << output;
      }
    }
  }
  alarm(0);
}
