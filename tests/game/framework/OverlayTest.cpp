// Overlays, heads-up displays and the yes/no dialog: caption objects and groups, rollover, and the
// dialog's spoken hover lines with their cool-down.
#include <gtest/gtest.h>

#include <memory>

#include "framework/app/MouseCursor.h"
#include "framework/clickables/GameButton.h"
#include "framework/dialogs/Overlay.h"
#include "framework/dialogs/YesNoDialog.h"
#include "framework/nodes/GameNode.h"
#include "framework/nodes/Hud.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/TextObject.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/ClosedCaption.h"
#include "graphics/scene/Scene.h"
#include "graphics/scene/SceneObjectGroup.h"
#include "graphics/text/StaticText.h"
#include "sound/Sound.h"
#include "support/NodeContent.h"
#include "support/ObjectStage.h"
#include "support/SdlMouse.h"
#include "support/SoundStage.h"

namespace {

// An Overlay whose Show and Hide do nothing, so the tests reach only the base class; its name
// "plain" yields the group name "plainOverlayGroup".
class PlainOverlay : public Overlay {
public:
  PlainOverlay() : Overlay("plain") {}
  void Show() override {}
  void Hide() override {}
};

// A GenericObject whose answers to IsActive and HitTest are set directly through the two public
// flags; both start true, so a fresh Spot counts as an active object under any point.
class Spot : public GenericObject {
public:
  Spot() { DeclareMayBeActive(); }
  bool IsActive() override { return active; }
  bool HitTest(int32_t, int32_t) override { return hit; }
  bool active = true;
  bool hit = true;
};

class Layers : public testing::Test {
protected:
  // Each test needs a ready stage and node sprites, and three 100-long tones: "0121" and "5083"
  // match the dialog's yes and no lines, and "placeholder" stands for any other sound.
  void SetUp() override {
    ASSERT_TRUE(stage.IsReady());
    test::ProvideNodeSprites();
    sounds.AddWave("0121", test::Tone(100));
    sounds.AddWave("5083", test::Tone(100));
    sounds.AddWave("placeholder", test::Tone(100));
  }

  // The mouse moves there and the cursor follows it.
  static void PointAt(int x, int y) {
    test::MoveMouse(x, y);
    MouseCursor::Instance().Tick();
  }

  // Reads through the engine sound, so the CCSound passed must not be null.
  static bool Sounding(const CCSound* sound) { return sound->GetEngineSound()->IsPlaying(); }

  test::ObjectStage stage;
  test::SoundStage sounds;
};

}  // namespace

TEST_F(Layers, AnOverlayHasItsGroupAndHiddenCaptionObjects) {
  PlainOverlay overlay;
  EXPECT_STREQ(overlay.GetGroupName(), "plainOverlayGroup");
  EXPECT_EQ(overlay.GetGroup()->GetName(), "plainOverlayGroup");
  // The overlay's group is expected to sit on layer 1.
  EXPECT_EQ(overlay.GetGroup()->GetLayer(), 1);
  struct Object {
    GenericObject* object;
    const char* name;
    float x;
    int32_t z;
  };
  // The caption text starts at x 120 while the name and bar start at x 0; the bar's z of 9997 is
  // one below the other two, so it draws beneath them.
  const Object objects[] = {{overlay.GetCaptionText(), "overlayCCtext", 120, 9998},
                            {overlay.GetCaptionName(), "overlayCCname", 0, 9998},
                            {overlay.GetCaptionBar(), "overlayCCbar", 0, 9997}};
  for (const Object& o : objects) {
    EXPECT_EQ(overlay.GetObjects().Find(o.name), o.object) << o.name;
    EXPECT_EQ(overlay.GetGroup()->FindChild(o.name), o.object->GetSceneObject()) << o.name;
    EXPECT_FALSE(o.object->GetSceneObject()->IsShown()) << o.name;
    EXPECT_EQ(o.object->GetX(), o.x) << o.name;
    EXPECT_EQ(o.object->GetZ(), o.z) << o.name;
  }

  // Captions follow the application clock; a sound before them only plays.
  std::unique_ptr<CCSound> early = overlay.CreateSound("0121", "0121", 121);
  // No captions are loaded yet, so a sound made now gets a null caption.
  EXPECT_EQ(early->GetCaption(), nullptr);
  stage.AddText("lines", "121 Pilo Yes\n");
  ASSERT_TRUE(overlay.LoadCaptions("lines"));
  EXPECT_FALSE(overlay.GetCaption()->UsesGameClock());
  // A caption file that the stage does not hold makes LoadCaptions return false.
  EXPECT_FALSE(overlay.LoadCaptions("missing"));
  // Even with a file name the stage does not hold, the sound reports itself loaded under the id
  // passed first, is not pausable, and shares the overlay's caption.
  std::unique_ptr<CCSound> missing = overlay.CreateSound("gone", "nosuchfile", 121);
  EXPECT_TRUE(missing->GetEngineSound()->IsLoaded());
  EXPECT_EQ(missing->GetEngineSound()->GetId(), "gone");
  EXPECT_FALSE(missing->IsPausable());
  EXPECT_EQ(missing->GetCaption(), overlay.GetCaption());

  // Objects join and leave the list and the group.
  Ambient extra("extra", "ccBar", 2);
  // Adding an object puts its scene object into the overlay's group as well as its list; removing
  // takes it out of both.
  overlay.AddObject(&extra);
  EXPECT_EQ(overlay.GetGroup()->FindChild("extra"), extra.GetSceneObject());
  overlay.RemoveObject(&extra);
  EXPECT_EQ(overlay.GetObjects().Find("extra"), nullptr);
  EXPECT_EQ(overlay.GetGroup()->FindChild("extra"), nullptr);

  Qel::Scene scene;
  // Attaching puts the overlay's group into the scene's world by its group name, and detaching
  // takes it out again.
  overlay.AttachToScene(scene);
  EXPECT_EQ(scene.GetWorld().FindChild("plainOverlayGroup"), overlay.GetGroup());
  overlay.DetachFromScene(scene);
  EXPECT_EQ(scene.GetWorld().FindChild("plainOverlayGroup"), nullptr);
}

TEST_F(Layers, RolloverIsAnActiveObjectUnderThePointerAndAHiddenHudHasNone) {
  PlainOverlay overlay;
  Hud hud("status");
  EXPECT_STREQ(hud.GetGroupName(), "statusHudGroup");
  EXPECT_TRUE(hud.IsVisible());
  Spot spot;
  overlay.AddObject(&spot);
  hud.AddObject(&spot);
  struct Case {
    bool active, hit, hudHidden, overlayAnswer, hudAnswer;
  };
  // Columns: spot active, spot hit, hide the HUD first, overlay rollover, HUD rollover; only an
  // active spot that is hit gives a rollover, and a hidden HUD gives none even then.
  const Case cases[] = {
      {true, true, false, true, true},
      {true, false, false, false, false},
      {false, true, false, false, false},
      {true, true, true, true, false},
  };
  for (const Case& c : cases) {
    spot.active = c.active;
    spot.hit = c.hit;
    if (c.hudHidden) hud.Hide();
    EXPECT_EQ(overlay.UpdateRollover(), c.overlayAnswer);
    EXPECT_EQ(hud.UpdateRollover(), c.hudAnswer);
    EXPECT_EQ(hud.GetGroup()->IsShown(), !c.hudHidden);
    // Showing the HUD again after each case means every case starts from a visible HUD.
    hud.Show();
  }
  // A click on the spot is not handled by the HUD.
  EXPECT_FALSE(hud.OnObjectClicked(&spot));
  // The spot is declared after the overlay and HUD, so it is destroyed first; taking it out of
  // both lists first keeps them from holding a pointer to a destroyed object.
  overlay.RemoveObject(&spot);
  hud.RemoveObject(&spot);
}

TEST_F(Layers, TheYesNoDialogBuildsItsBoxAndButtons) {
  // Object names join the dialog name and box name: "ask" with "DialogBox" gives "askDialogBox",
  // "askDialogYesBut" and "askDialogNoBut".
  YesNoDialog dialog("ask", "DialogBox", "Pilo_yes", "Pilo_no");
  EXPECT_EQ(dialog.GetObjects().Find("askDialogBox"), dialog.GetBox());
  EXPECT_EQ(dialog.GetObjects().Find("askDialogYesBut"), dialog.GetYesButton());
  EXPECT_EQ(dialog.GetObjects().Find("askDialogNoBut"), dialog.GetNoButton());
  // The box at z 9899 sits below the yes button at 9901 and the no button at 9903.
  EXPECT_EQ(dialog.GetBox()->GetZ(), 9899);
  EXPECT_EQ(dialog.GetYesButton()->GetX(), 229);
  EXPECT_EQ(dialog.GetYesButton()->GetY(), 240);
  EXPECT_EQ(dialog.GetYesButton()->GetZ(), 9901);
  EXPECT_EQ(dialog.GetNoButton()->GetX(), 406);
  EXPECT_EQ(dialog.GetNoButton()->GetZ(), 9903);
  EXPECT_EQ(dialog.GetYesButton()->GetRolloverCursor(), 1);
  EXPECT_NE(dialog.GetNoButton()->GetClickSound(), nullptr);
  EXPECT_TRUE(dialog.IsYesButton(dialog.GetYesButton()));
  EXPECT_FALSE(dialog.IsYesButton(dialog.GetNoButton()));
  EXPECT_FALSE(dialog.IsYesButton(nullptr));
  // The hover lines carry caption numbers 121 and 5083, matching the tones registered in SetUp.
  EXPECT_EQ(dialog.GetYesLine()->GetCaptionNumber(), 121u);
  EXPECT_EQ(dialog.GetNoLine()->GetCaptionNumber(), 5083u);
  EXPECT_EQ(dialog.GetPrompt(), nullptr);
  dialog.Show();  // nothing to play
  dialog.Hide();
}

TEST_F(Layers, AHoverLineIsSpokenAgainOnlyAfterFortyNineSilentUpdates) {
  GameNode node;
  YesNoDialog dialog("ask", "DialogBox", "Pilo_yes", "Pilo_no");
  node.ShowOverlay(&dialog);
  CCSound* yes = dialog.GetYesLine();
  CCSound* no = dialog.GetNoLine();

  // The point (250, 260) lies right of and below the yes button's corner at (229, 240); (420, 260)
  // is right of the no button's x of 406.
  PointAt(250, 260);  // over yes
  ASSERT_TRUE(dialog.IsPointerOverYes());
  ASSERT_FALSE(dialog.IsPointerOverNo());
  dialog.Update();
  EXPECT_TRUE(Sounding(yes));
  // Speaking the yes line leaves the hover cool-down at 1.
  EXPECT_EQ(dialog.GetHoverCooldown(), 1);
  // While the line plays the count stands, and moving to no speaks nothing.
  PointAt(420, 260);
  for (int i = 0; i < 5; ++i) dialog.Update();
  EXPECT_EQ(dialog.GetHoverCooldown(), 1);
  EXPECT_FALSE(Sounding(no));
  PointAt(250, 260);
  // Running the sounds for 200 lets the 100-long tone finish, so what follows begins with nothing
  // playing.
  sounds.Run(200);
  ASSERT_FALSE(Sounding(yes));
  for (int i = 1; i <= 49; ++i) {
    dialog.Update();
    EXPECT_FALSE(Sounding(yes)) << "silent update " << i;
  }
  // After the 49 silent updates the cool-down reads 0, and the next update speaks the line again.
  EXPECT_EQ(dialog.GetHoverCooldown(), 0);
  dialog.Update();
  EXPECT_TRUE(Sounding(yes));

  // Hiding stops the prompt but not a hover line.
  dialog.SetPrompt("0121", "5083", 121);
  dialog.Show();
  EXPECT_TRUE(Sounding(dialog.GetPrompt()));
  // Hiding through the node stops the prompt while the yes line, started on the last update, keeps
  // playing.
  node.HideOverlay(&dialog);
  EXPECT_FALSE(Sounding(dialog.GetPrompt()));
  EXPECT_TRUE(Sounding(yes));
}
