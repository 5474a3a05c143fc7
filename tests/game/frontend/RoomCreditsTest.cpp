// The credits roll in the game's frames: sixteen pages stacked below the screen, each its own height
// below the one before, rise at 40 pixels a second, stop and hide once past the top, and the last one's
// leaving (or a click anywhere) stops the music, saves what the active player holds, once, and asks for the
// hub; the roll's database stays open after it, and a page missing from its file ends the program naming
// it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "RoomStage.h"
#include "core/DatabaseManager.h"
#include "framework/app/MainApp.h"
#include "framework/app/NodeId.h"
#include "framework/nodes/NodeManager.h"
#include "framework/objects/SpriteObject.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/CurrentPlayer.h"
#include "framework/progress/SaveGameManager.h"
#include "framework/sound/MusicManager.h"
#include "frontend/RoomCredits.h"
#include "graphics/scene/SceneObject.h"
#include "support/WindowsPath.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSlot = 2;
constexpr const char* kSaveFile = "SaveGame2.sav";

GameNode* CreateNode(int32_t id) {
  if (id == kNodeCreditScreen) return new RoomCredits;
  return test::StageRoom::Create(id);
}

bool Visible(const GenericObject* object) {
  return object && object->GetSceneObject() && object->GetSceneObject()->IsVisible();
}

class CreditsTest : public test::RoomStage {
protected:
  // The trace is on for the suite's cases; the suite's end takes the setting away again.
  static void SetUpTestSuite() { setenv("PILO_TRACE", "1", 1); }

  void SetUp() override {
    RoomStage::SetUp();
    NodeManager::Instance().SetNodeFactoryForTesting(CreateNode);
    AddSprite("blank", 1, 1);
    m_stage.AddWave("Credits_music_loop", test::Tone(1000));
    m_stage.AddFile("creditsData.txt", "room = credits\n");
    m_stage.AddFile("credits_CC.txt", "1 no lines\n");
    // The roll's own database folder, so that whether it is removed is seen.
    fs::create_directories("universal/credits");
  }

  void TearDown() override {
    m_credits = nullptr;
    m_room = nullptr;
    ActivePlayerData = PlayerData();
    SaveGameManager::Instance().SetCurrentSlot(SaveGameManager::kNoSlot);
    RoomStage::TearDown();
  }

  // Pages of the given heights in the file, each at a place of its own that the roll replaces.
  void AddPages(const std::vector<int32_t>& heights) {
    std::string objects;
    for (size_t i = 0; i < heights.size(); ++i) {
      const std::string name = "credits" + std::to_string(i + 1);
      AddSprite(name, 800, heights[i], 1);
      objects += "[ambient " + name + " " + name + "]\nx = 50\ny = 7\nz = " + std::to_string(101 + i) + "\n";
    }
    m_stage.AddFile("creditsobjs.txt", objects);
  }
  void AddEqualPages(int32_t height) { AddPages(std::vector<int32_t>(RoomCredits::kPageCount, height)); }

  // The game starts in a room with slot 2 current, then the credits are asked for.
  void StartCredits() {
    test::WriteFile("Pilo.ini",
                    "[settings]\ngraphics = 0\nwindowed = 1\nhdpath = " + test::WindowsPathOf(".") + "\n");
    ASSERT_TRUE(m_app.Init(plat::win::GetModuleHandleA(nullptr), nullptr, "", 10));
    Frame();
    SaveGameManager::Instance().SetCurrentSlot(kSlot);
    NodeManager::Instance().RequestNode(kNodeCreditScreen);
    Frame();
    m_credits = dynamic_cast<RoomCredits*>(NodeManager::Instance().GetCurrentNode());
    ASSERT_NE(m_credits, nullptr);
  }

  bool HubRequested() const {
    return NodeManager::Instance().IsChangePending() && NodeManager::Instance().GetRequestedId() == kNodeHub;
  }
  // The frame that takes a click also switches nodes.
  bool InHub() const { return NodeManager::Instance().GetCurrentId() == kNodeHub; }

  // The record the save file holds now.
  CurrentPlayer& Saved() {
    CurrentPlayer::Instance().Reset();
    EXPECT_TRUE(SaveGameManager::Instance().LoadSlot(kSlot));
    return CurrentPlayer::Instance();
  }

  RoomCredits* m_credits = nullptr;
};

// Page 1 starts at the screen's bottom edge and page n lies the height of page n itself below page
// n-1: edge to edge only where the pages are equally tall, overlapping where a page is shorter than
// the one above it, apart where it is taller.
struct StackCase {
  const char* name;
  std::vector<int32_t> heights;
};

std::vector<StackCase> StackCases() {
  return {
      {"equal", std::vector<int32_t>(RoomCredits::kPageCount, 40)},
      {"unequal", {80, 20, 130, 60, 90, 40, 200, 10, 70, 55, 65, 75, 85, 95, 105, 115}},
      {"tall first page, short later ones",
       {500, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
      {"short first page, tall later ones",
       {10, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 1}},
  };
}

class CreditsStackTest : public CreditsTest, public testing::WithParamInterface<StackCase> {};

TEST_P(CreditsStackTest, EachPageLiesItsOwnHeightBelowTheOneBeforeAndTheyRiseTogether) {
  const std::vector<int32_t>& heights = GetParam().heights;
  AddPages(heights);
  StartCredits();
  float expected = 600.0f;
  for (int32_t i = 0; i < RoomCredits::kPageCount; ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    if (i > 0) expected += static_cast<float>(heights[static_cast<size_t>(i)]);
    const SpriteObject* page = m_credits->GetPage(i);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetX(), 0.0f);
    EXPECT_EQ(page->GetY(), expected);
    EXPECT_EQ(page->GetVelocityY(), -RoomCredits::kRollSpeed);
  }
  EXPECT_EQ(MusicManager::Instance().GetCurrentName(), "Credits_music_loop");

  // At sixty frames a second every page rises by the same amount, so each keeps its offset to the
  // one before on the screen. Half-up rounding truncates toward zero, so above the top a page may
  // stand a row low against the one below it.
  for (int32_t step = 0; step < 120; ++step) {
    Frame(16);
    for (int32_t i = 1; i < RoomCredits::kPageCount; ++i) {
      const SpriteObject* above = m_credits->GetPage(i - 1);
      const SpriteObject* page = m_credits->GetPage(i);
      if (!Visible(above) || !Visible(page)) continue;
      const int32_t offset = page->GetWorldPosition().Y() - above->GetWorldPosition().Y();
      const int32_t want = heights[static_cast<size_t>(i)];
      if (above->GetY() >= 0.0f)
        ASSERT_EQ(offset, want) << "page " << i + 1 << " after " << step + 1 << " frames";
      else
        ASSERT_TRUE(offset == want || offset == want - 1) << "page " << i + 1 << " after " << step + 1;
    }
  }
  // About two seconds later the first page has risen by about 80 pixels, the last by just as much.
  const float risen = 600.0f - m_credits->GetPage(0)->GetY();
  EXPECT_NEAR(risen, 1920.0f * 40.0f / 1000.0f, 4.0f);
  EXPECT_FLOAT_EQ(expected - m_credits->GetPage(15)->GetY(), risen);
}

INSTANTIATE_TEST_SUITE_P(PageHeights, CreditsStackTest, testing::ValuesIn(StackCases()),
                         [](const testing::TestParamInfo<StackCase>& test) {
                           std::string name;
                           for (const char c : std::string(test.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// Over the whole roll at sixty frames a second, float positions far down the stack would round
// differently from those near the top: on the screen, every rising page still starts on the row after
// the one above it ends.
TEST_F(CreditsTest, RisingPagesStayEdgeToEdgeOnTheScreenAtSixtyFramesASecond) {
  constexpr int32_t kHeight = 40;
  AddEqualPages(kHeight);
  StartCredits();
  for (int32_t step = 0; step < 2500 && !HubRequested(); ++step) {
    Frame(16);
    const SpriteObject* above = nullptr;
    for (int32_t i = 0; i < RoomCredits::kPageCount; ++i) {
      const SpriteObject* page = m_credits->GetPage(i);
      if (!Visible(page)) continue;
      if (above) {
        const int32_t gap = page->GetWorldPosition().Y() - above->GetWorldPosition().Y() - kHeight;
        if (above->GetY() >= 0.0f)
          ASSERT_EQ(gap, 0) << "page " << i + 1 << " after " << step + 1 << " frames";
        else
          ASSERT_TRUE(gap == 0 || gap == -1) << "page " << i + 1 << " after " << step + 1 << " frames";
      }
      above = page;
    }
  }
}

TEST_F(CreditsTest, TheRollEndsWhenTheLastPageHasLeftAndSavesWhatThePlayerHoldsOnce) {
  constexpr int32_t kHeight = 40;
  AddEqualPages(kHeight);
  StartCredits();
  // Progress made since the hub last saved must reach the file.
  ActivePlayerData.hubCounter = 1234;

  // (600 + 16 x 40) / 40 = 31 s of game time.
  constexpr uint32_t kRollMs = (600 + RoomCredits::kPageCount * kHeight) * 1000 / 40;
  uint32_t elapsed = 0;
  bool sawFirstGoneWhileLastMoves = false;
  while (!HubRequested() && elapsed < kRollMs + 2000) {
    Frame(100);
    elapsed += 100;
    const SpriteObject* first = m_credits->GetPage(0);
    const SpriteObject* last = m_credits->GetPage(15);
    if (!Visible(first) && first->GetVelocityY() == 0.0f && last->GetVelocityY() < 0.0f) {
      sawFirstGoneWhileLastMoves = true;
    }
  }
  ASSERT_TRUE(HubRequested());
  EXPECT_GE(elapsed, kRollMs);
  EXPECT_LE(elapsed, kRollMs + 300);
  EXPECT_TRUE(sawFirstGoneWhileLastMoves);
  EXPECT_FALSE(Visible(m_credits->GetPage(15)));
  EXPECT_EQ(MusicManager::Instance().GetCurrentMusic(), nullptr);
  EXPECT_EQ(Saved().hubCounter, 1234u);

  // The last page stays past the top until the switch: the file is not written again.
  fs::remove(kSaveFile);
  m_credits->Update();
  EXPECT_FALSE(fs::exists(kSaveFile));

  testing::internal::CaptureStderr();
  Frame();
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(NodeManager::Instance().GetCurrentId(), kNodeHub);
  // The roll's database outlives it: only taking it out by hand removes it.
  EXPECT_EQ(trace.find("Removed resource database"), std::string::npos) << trace;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Qel::DatabaseManager::GetInstance()->RemoveDatabase("credits"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("INFO: Removed resource database universal\\credits"),
            std::string::npos);
}

TEST_F(CreditsTest, AClickAnywhereLeavesAtOnceWithTheSameSave) {
  AddEqualPages(40);
  StartCredits();
  Frame(100);
  ActivePlayerData.hubCounter = 77;
  MoveTo(400, 300);
  Click(400, 300);
  Frame();
  m_credits = nullptr;
  EXPECT_TRUE(InHub());
  EXPECT_EQ(MusicManager::Instance().GetCurrentMusic(), nullptr);
  EXPECT_EQ(Saved().hubCounter, 77u);
}

TEST_F(CreditsTest, NothingMovesWhileTheGameIsPaused) {
  AddEqualPages(40);
  StartCredits();
  Frame(100);
  const float y = m_credits->GetPage(0)->GetY();
  m_app.PauseGame();
  for (int i = 0; i < 30; ++i) Frame(100);
  EXPECT_EQ(m_credits->GetPage(0)->GetY(), y);
  EXPECT_FALSE(HubRequested());
  m_app.ResumeGame();
  Frame(100);
  EXPECT_LT(m_credits->GetPage(0)->GetY(), y);
}

TEST_F(CreditsTest, APageMissingFromTheFileEndsTheProgramNamingIt) {
  std::vector<int32_t> heights(RoomCredits::kPageCount, 40);
  heights.resize(6);
  AddPages(heights);
  test::WriteFile("Pilo.ini", "[settings]\ngraphics = 0\nwindowed = 1\n");
  ASSERT_TRUE(m_app.Init(plat::win::GetModuleHandleA(nullptr), nullptr, "", 10));
  Frame();
  NodeManager::Instance().RequestNode(kNodeCreditScreen);
  std::string thrown = "nothing thrown";
  try {
    Frame();
  } catch (const char* text) {
    thrown = text;
  }
  EXPECT_EQ(thrown, "Object 'credits7' missing from 'creditsobjs'\n");
}

}  // namespace
