// The help page over a node of the running game: the captions of each node's help, its pictures and
// exit art, pages 0 to 40 shown from their first frame and others ignored, and a click anywhere that
// reaches the node as a click on the background.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogStage.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/UnClickableGameButton.h"
#include "framework/dialogs/HelpDialog.h"
#include "framework/objects/Ambient.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/ClosedCaption.h"
#include "graphics/scene/SceneObject.h"
#include "sound/Sound.h"

namespace {

// Fixture for the help dialog: sprites in three distinct colours, so the drawing test can tell the
// layers apart, and one caption file per named node whose only entry is that node's name.
class Help : public test::DialogStage {
protected:
  void SetUp() override {
    DialogStage::SetUp();
    AddSprite("blank", 1, 1);
    AddSprite("help_bkg", 800, 600, 3, 1, test::kDialogRed);
    // The overlay sprite is sized from HelpDialog::kLastPage, so it follows that constant if the
    // page count changes.
    AddSprite("help_overlay", 600, 400, HelpDialog::kLastPage + 2, 2, test::kDialogGreen);
    AddSprite("ActBackArrow", 86, 63, 3, 1, test::kDialogBlue);
    // Each caption file names itself in its one line.
    for (const char* name :
         {"Hub", "Tribal", "MoonFish", "GarmoSub", "DazodOrer", "Turtles", "Shell", "Concentration"})
      m_stage.AddFile(std::string(name) + ".txt", std::string("1 Pilo ") + name + "\n");
  }
  // AttachOverlay gave the node a raw pointer, so the dialog is detached before it is destroyed;
  // tests that never set m_help skip the detach.
  void TearDown() override {
    if (m_help && m_node) m_node->DetachOverlay(m_help.get());
    m_help.reset();
    DialogStage::TearDown();
  }

  // Held by the fixture rather than each test so that TearDown can detach it; it stays null in
  // tests that only build a dialog on the stack.
  std::unique_ptr<HelpDialog> m_help;
};

}  // namespace

// Nodes 6 and 9 to 15 each read their own caption file, whose first entry is the node's name ("1
// Pilo Hub" gives "Hub"). Every other id tried, from 0 up to the largest 32-bit value, falls back
// to the sign-in captions, which are recognised by having an entry 121.
TEST_F(Help, EachNodeGetsTheCaptionsOfItsOwnHelpAndAnyOtherTheSignInScreens) {
  Start();
  const std::pair<uint32_t, const char*> cases[] = {
      {6, "Hub"},      {9, "Tribal"},  {10, "MoonFish"},       {11, "GarmoSub"}, {12, "DazodOrer"},
      {13, "Turtles"}, {14, "Shell"},  {15, "Concentration"},  {0, "SignIn"},    {5, "SignIn"},
      {7, "SignIn"},   {16, "SignIn"}, {0xFFFFFFFFu, "SignIn"}};
  for (const auto& [node, captions] : cases) {
    SCOPED_TRACE(node);
    // The dialog is never attached here; constructing it is enough to read its captions.
    HelpDialog help("HelpScreen", node);
    ASSERT_NE(help.GetCaption(), nullptr);
    const ClosedCaption& caption = *help.GetCaption();
    ASSERT_GE(caption.GetEntryCount(), 1u);
    // Compared as std::string because captions is a pointer into the table, so a pointer
    // comparison would not test the text.
    if (std::string(captions) == "SignIn") {
      EXPECT_NE(caption.Find(121), nullptr);
    } else {
      EXPECT_STREQ(caption.GetEntry(0).text, captions);
    }
  }
}

TEST_F(Help, PagesZeroToFortyShowFromTheirFirstFrameAndOtherValuesChangeNothing) {
  Start();
  m_help = std::make_unique<HelpDialog>("HelpScreen", 6);
  m_node->AttachOverlay(m_help.get());
  Ambient* page = m_help->GetPageObject();
  EXPECT_STREQ(page->GetName(), "HelpObjectsLt4d");
  EXPECT_EQ(page->GetAnimationId(), 0u);
  // Each valid page selects the animation of the same number and is rewound to its first frame.
  for (int32_t n = 0; n <= HelpDialog::kLastPage; ++n) {
    SCOPED_TRACE(n);
    m_help->SetPageSequence(n);
    EXPECT_EQ(page->GetAnimationId(), static_cast<uint32_t>(n));
    EXPECT_EQ(page->GetCurrentFrame(), 0);
  }
  // The page turns on the application clock while the game is paused; the same page starts again.
  m_help->SetPageSequence(12);
  Frames(15);
  EXPECT_EQ(page->GetCurrentFrame(), 1);
  m_help->SetPageSequence(12);
  EXPECT_EQ(page->GetCurrentFrame(), 0);
  // The page is left on frame 1 so the next loop can show that refused values neither change the
  // animation nor rewind it.
  Frames(15);
  // The lowest 32-bit value is written as -2147483647 - 1 because the literal 2147483648 does not
  // fit an int.
  for (const int32_t n : {-1, 41, 1000, -2147483647 - 1}) {
    SCOPED_TRACE(n);
    m_help->SetPageSequence(n);
    EXPECT_EQ(page->GetAnimationId(), 12u);
    EXPECT_EQ(page->GetCurrentFrame(), 1);
  }
}

TEST_F(Help, TheBackgroundTakesAClickAnywhereAndTheExitArtOnlySounds) {
  Start();
  m_help = std::make_unique<HelpDialog>("HelpScreen", 9);
  m_node->AttachOverlay(m_help.get());
  Clickable* background = m_help->GetBackground();
  EXPECT_STREQ(background->GetName(), "HelpScreenHelpDismisstY42l");
  EXPECT_TRUE(background->GetSceneObject()->IsVisible());
  EXPECT_STREQ(m_help->GetPicture()->GetName(), "HelpPausegrxL7m");
  EXPECT_EQ(m_help->GetPicture()->GetSize().X(), 800);
  UnClickableGameButton* exit = m_help->GetExitArt();
  EXPECT_STREQ(exit->GetName(), "HelpExit");
  EXPECT_EQ(exit->GetX(), 27.0f);
  EXPECT_EQ(exit->GetY(), 511.0f);
  EXPECT_TRUE(exit->IsEnabled());
  ASSERT_NE(exit->GetClickSound(), nullptr);
  EXPECT_EQ(exit->GetClickSound()->GetEngineSound()->GetName(), "ButtonDown");
  // All four parts are registered in the dialog's object list under their own names, so a lookup
  // by name returns the same object the getter does.
  const std::vector<const GenericObject*> objects = {background, m_help->GetPicture(),
                                                     m_help->GetPageObject(), exit};
  for (const GenericObject* object : objects) EXPECT_EQ(m_help->GetObjects().Find(object->GetName()), object);

  // One frame is drawn before clicking, and the sound log is emptied so that Started counts only
  // the sounds the clicks start.
  Frame();
  m_sounds.entries.clear();
  // This click and the one at (0, 0) hit opposite corners of the 800 by 600 background, so a click
  // anywhere on it reaches the node under the background's name.
  Click(799, 599);
  Click(50, 530);  // over the exit art, which sounds and passes the click on
  Click(0, 0);
  EXPECT_EQ(m_node->clicks, std::vector<std::string>(3, "HelpScreenHelpDismisstY42l"));
  // Only the click over the exit art starts a sound; the background itself makes none.
  EXPECT_EQ(Started().size(), 1u);
  // IsBackground matches only the background object; the exit art, the page and null are all
  // refused.
  EXPECT_TRUE(m_help->IsBackground(background));
  EXPECT_FALSE(m_help->IsBackground(exit));
  EXPECT_FALSE(m_help->IsBackground(m_help->GetPageObject()));
  EXPECT_FALSE(m_help->IsBackground(nullptr));
}

TEST_F(Help, ThePageIsDrawnOverItsPictureAndTheExitArtOverBoth) {
  Start();
  m_help = std::make_unique<HelpDialog>("HelpScreen", 6);
  m_node->AttachOverlay(m_help.get());
  Frame();
  // Each point lies where a single layer should be on top: red where only the picture shows, green
  // on the page, and blue at the exit art, which is drawn over the rest.
  EXPECT_TRUE(ScreenHas(700, 500, test::kDialogRed));
  EXPECT_TRUE(ScreenHas(300, 200, test::kDialogGreen));
  EXPECT_TRUE(ScreenHas(50, 530, test::kDialogBlue));
}
