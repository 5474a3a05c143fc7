// How a game node routes events: input through the modal overlay, the HUD and the objects to the node,
// Escape and the quit dialog, sound events by name, pauses and resumes, overlays and the HUD.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"
#include "framework/app/MainApp.h"
#include "framework/app/MouseCursor.h"
#include "framework/clickables/GameButton.h"
#include "framework/dialogs/Overlay.h"
#include "framework/dialogs/YesNoDialog.h"
#include "framework/nodes/GameNode.h"
#include "framework/nodes/GameTimer.h"
#include "framework/nodes/Hud.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/SpriteObject.h"
#include "framework/objects/TextObject.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/ClosedCaption.h"
#include "framework/sound/GameSound.h"
#include "framework/sound/LipSyncSound.h"
#include "framework/sound/MusicManager.h"
#include "graphics/scene/Scene.h"
#include "graphics/scene/SceneObjectGroup.h"
#include "graphics/scene/SceneWorld.h"
#include "sound/Sound.h"
#include "support/NodeContent.h"
#include "support/ObjectStage.h"
#include "support/SoundStage.h"

namespace {

// Function-local static shared by every fake and every test. SetUp clears it, and most tests clear
// it again just before the action they check. Entries appear in the order the handlers ran, so
// comparing the whole vector checks both who saw an input and the routing order.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Builds "<who> <what>" for the log. An id outside the five handled ones logs "?". A mouse id
// counts button 1 as left and any other button as right, so the word depends only on the id and
// that one field.
std::string Describe(const char* who, int id, const InputEventInfo& input) {
  const char* what = "?";
  switch (id) {
    case EventId::KeyDown:
      what = "down";
      break;
    case EventId::KeyUp:
      what = "up";
      break;
    case EventId::Char:
      what = "char";
      break;
    case EventId::MouseDown:
      what = input.button == 1 ? "ldown" : "rdown";
      break;
    case EventId::MouseUp:
      what = input.button == 1 ? "lup" : "rup";
      break;
    default:
      break;
  }
  return std::string(who) + " " + what;
}

// Takes the input of the kinds it is told to, and logs every input it is offered.
struct Taking {
  explicit Taking(const char* name) : who(name) {}
  // Logs before answering, so an entry proves the input was offered even when takes is false. The
  // returned flag is what the router reads to decide whether to offer the input further down the
  // chain.
  bool Offer(int id, const InputEventInfo& input) {
    Log().push_back(Describe(who, id, input));
    return takes;
  }
  // Key and char handlers get only a code, so it is wrapped in a default InputEventInfo with code
  // set. That lets them share Offer's logging and return value.
  bool OfferCode(int id, uint16_t code) {
    InputEventInfo input;
    input.code = code;
    return Offer(id, input);
  }
  const char* who;
  // Every fake starts out passing input on; a routing case must set this to make one of them take
  // the input.
  bool takes = false;
};

// A node object whose activity and hit test answer from plain flags, so a test decides whether the
// pointer is over an active object. Every input handler reports to its Taking under the name
// "object".
class TestObject : public GenericObject {
public:
  TestObject() { DeclareMayBeActive(); }
  bool IsActive() override { return active; }
  bool HitTest(int32_t, int32_t) override { return hit; }
  bool OnLeftButtonDown(const InputEventInfo& i) override { return taking.Offer(EventId::MouseDown, i); }
  bool OnLeftButtonUp(const InputEventInfo& i) override { return taking.Offer(EventId::MouseUp, i); }
  bool OnRightButtonDown(const InputEventInfo& i) override { return taking.Offer(EventId::MouseDown, i); }
  bool OnRightButtonUp(const InputEventInfo& i) override { return taking.Offer(EventId::MouseUp, i); }
  bool OnChar(uint16_t c) override { return taking.OfferCode(EventId::Char, c); }
  bool OnKeyUp(uint16_t c) override { return taking.OfferCode(EventId::KeyUp, c); }
  bool OnKeyDown(uint16_t c) override { return taking.OfferCode(EventId::KeyDown, c); }
  // Counts calls so a test can check that one node Update updates the object once.
  void Update() override { ++updates; }
  Taking taking{"object"};
  bool active = false;
  bool hit = false;
  int updates = 0;
};

// A HUD named "test", which is the name the scene checks later find as "testHudGroup". Every input
// handler reports to its Taking under "hud", and clicked objects are answered from takesClicks.
class TestHud : public Hud {
public:
  TestHud() : Hud("test") {}
  bool OnLeftButtonDown(const InputEventInfo& i) override { return taking.Offer(EventId::MouseDown, i); }
  bool OnLeftButtonUp(const InputEventInfo& i) override { return taking.Offer(EventId::MouseUp, i); }
  bool OnRightButtonDown(const InputEventInfo& i) override { return taking.Offer(EventId::MouseDown, i); }
  bool OnRightButtonUp(const InputEventInfo& i) override { return taking.Offer(EventId::MouseUp, i); }
  bool OnChar(uint16_t c) override { return taking.OfferCode(EventId::Char, c); }
  bool OnKeyUp(uint16_t c) override { return taking.OfferCode(EventId::KeyUp, c); }
  bool OnKeyDown(uint16_t c) override { return taking.OfferCode(EventId::KeyDown, c); }
  // Logs every click it is offered and returns takesClicks. The quit-dialog test shows that a true
  // return keeps the node's own OnObjectClicked from running.
  bool OnObjectClicked(GenericObject*) override {
    Log().push_back("hud click");
    return takesClicks;
  }
  // Counts first, then calls the base so the HUD's own objects still update as usual.
  void UpdateObjects() override {
    ++updates;
    Hud::UpdateObjects();
  }
  Taking taking{"hud"};
  bool takesClicks = false;
  int updates = 0;
};

// Show and Hide only log and do not call the base, so tests can see exactly when the node calls
// them. Update logs and then runs the base. Input handlers report under "overlay".
class TestOverlay : public Overlay {
public:
  TestOverlay() : Overlay("test") {}
  void Show() override { Log().push_back("overlay show"); }
  void Hide() override { Log().push_back("overlay hide"); }
  void Update() override {
    Log().push_back("overlay update");
    Overlay::Update();
  }
  bool OnLeftButtonDown(const InputEventInfo& i) override { return taking.Offer(EventId::MouseDown, i); }
  bool OnLeftButtonUp(const InputEventInfo& i) override { return taking.Offer(EventId::MouseUp, i); }
  bool OnRightButtonDown(const InputEventInfo& i) override { return taking.Offer(EventId::MouseDown, i); }
  bool OnRightButtonUp(const InputEventInfo& i) override { return taking.Offer(EventId::MouseUp, i); }
  bool OnChar(uint16_t c) override { return taking.OfferCode(EventId::Char, c); }
  bool OnKeyUp(uint16_t c) override { return taking.OfferCode(EventId::KeyUp, c); }
  bool OnKeyDown(uint16_t c) override { return taking.OfferCode(EventId::KeyDown, c); }
  Taking taking{"overlay"};
};

// Bases are built in the order listed, so test::NodeSprites is constructed before GameNode and
// destroyed after it. The using-declarations make GameNode's protected quit and cursor setters
// callable from the tests.
class TestNode : private test::NodeSprites, public GameNode {
public:
  using GameNode::SetNodeCursorKind;
  using GameNode::SetQuitAllowed;
  using GameNode::SetQuitPrompt;
  // The node's handlers return nothing: the node is the end of the chain. They pass the raw id to
  // Describe, so the word logged follows whichever EventId that number equals.
  void OnLeftButtonDown(const InputEventInfo& i) override { Log().push_back(Describe("node", 6, i)); }
  void OnLeftButtonUp(const InputEventInfo& i) override { Log().push_back(Describe("node", 7, i)); }
  void OnRightButtonDown(const InputEventInfo& i) override { Log().push_back(Describe("node", 6, i)); }
  void OnRightButtonUp(const InputEventInfo& i) override { Log().push_back(Describe("node", 7, i)); }
  void OnChar(uint16_t) override { Log().push_back("node char"); }
  void OnKeyUp(uint16_t) override { Log().push_back("node up"); }
  void OnKeyDown(uint16_t) override { Log().push_back("node down"); }
  // Logs the engine sound's id, which keeps the case it was registered with ("Tone"), not the case
  // of the name that was posted.
  void OnSoundFinished(GameSound* s) override { Log().push_back("finished " + Id(s)); }
  void OnSoundLooped(GameSound* s) override { Log().push_back("looped " + Id(s)); }
  // Logs first and then runs the optional hook, so a test can act, for example by starting another
  // timer, while the node is still polling its timers.
  void OnTimer(GameTimer* t) override {
    Log().push_back(std::string("timer ") + t->GetName());
    if (onTimer) onTimer(t);
  }
  void OnObjectClicked(GenericObject*) override { Log().push_back("node click"); }
  void OnAnimationLooped(GenericObject*) override { Log().push_back("looped"); }
  void OnAnimationEnded(GenericObject*) override { Log().push_back("ended"); }
  void OnObjectArrived(GenericObject*) override { Log().push_back("arrived"); }
  void OnSpeechEvent(int id, void*) override { Log().push_back("speech " + std::to_string(id)); }
  void OnQuitConfirmed() override { Log().push_back("quit confirmed"); }
  std::function<void(GameTimer*)> onTimer;

private:
  // Reads the id from the engine sound behind the game sound.
  static std::string Id(GameSound* s) { return s->GetEngineSound()->GetId(); }
};

// Every test gets a fresh, activated TestNode on a ready object and sound stage, with an empty log
// and a HUD that the test may show.
class Node : public testing::Test {
protected:
  // The order matters. The stage must be ready before anything else, and the sprites and both
  // waves must exist before the node is built. The log is cleared before the node is made, so
  // tests that expect an empty log rely on construction and activation logging nothing. The 300
  // given to the placeholder is the length the captions test expects a fallback sound to have.
  void SetUp() override {
    ASSERT_TRUE(stage.IsReady());
    test::ProvideNodeSprites();
    sounds.AddWave("tone", test::Tone(2000));
    sounds.AddWave("placeholder", test::Tone(300));
    Log().clear();
    node = std::make_unique<TestNode>();
    node->Activate();
  }
  // The node is deactivated before it is destroyed. The application is shared by every test, so a
  // test that leaves the game paused is resumed here.
  void TearDown() override {
    if (node) node->Deactivate();
    node.reset();
    if (GetApp().IsPaused()) GetApp().ResumeGame();
  }

  // Mouse ids carry the button and every other id carries the code. The event goes through the
  // global EventManager, the same way real input reaches the node. Tests read the log right after
  // this returns, so they rely on delivery happening within PostEvent.
  void Input(int id, uint16_t buttonOrCode) {
    InputEventInfo input;
    if (id == EventId::MouseDown || id == EventId::MouseUp || id == EventId::MouseDoubleClick)
      input.button = buttonOrCode;
    else
      input.code = buttonOrCode;
    Qel::EventManager::GetInstance()->PostEvent(kEventInput, id, &input);
  }

  // Both helpers report the state of the engine sound behind a game sound.
  static bool IsPlaying(GameSound* sound) { return sound->GetEngineSound()->IsPlaying(); }
  static bool IsPaused(GameSound* sound) { return sound->GetEngineSound()->IsPaused(); }

  // Declared before hud and node, so the stages are built first and destroyed last.
  test::ObjectStage stage;
  test::SoundStage sounds;
  // Outlives the node, which does not own it.
  TestHud hud;
  // TearDown resets it explicitly, and some tests reset it or make a new one themselves.
  std::unique_ptr<TestNode> node;
};

using Lines = std::vector<std::string>;

}  // namespace

// The fixture's node must build its scene with two named worlds on layer 3, a cursor group,
// default name and quit permission, and a hidden caption panel.
TEST_F(Node, BuildsItsWorldsAndAHiddenCaptionPanel) {
  Qel::SceneWorld& root = node->GetScene()->GetWorld();
  EXPECT_EQ(root.GetName(), "Node scene");
  ASSERT_EQ(root.FindChild("Node world"), node->GetNodeWorld());
  ASSERT_EQ(root.FindChild("CC world"), node->GetCaptionWorld());
  EXPECT_EQ(node->GetNodeWorld()->GetLayer(), 3);
  EXPECT_EQ(node->GetCaptionWorld()->GetLayer(), 3);
  EXPECT_NE(root.FindChild("CursorGroup"), nullptr);
  EXPECT_STREQ(node->GetName(), "Unnamed Node");
  EXPECT_TRUE(node->IsQuitAllowed());

  struct Panel {
    GenericObject* object;
    const char* name;
    float x;
    int32_t z;
  };
  // Each part of the caption panel, with the x and depth it must start at. The bar sits one depth
  // below the text and the name.
  const Panel panel[] = {{node->GetCaptionText(), "nodeCCtext", 120, 9996},
                         {node->GetCaptionName(), "nodeCCname", 0, 9996},
                         {node->GetCaptionBar(), "nodeCCbar", 0, 9995}};
  for (const Panel& p : panel) {
    ASSERT_NE(p.object, nullptr) << p.name;
    EXPECT_EQ(node->GetCaptionWorld()->FindChild(p.name), p.object->GetSceneObject()) << p.name;
    EXPECT_FALSE(p.object->GetSceneObject()->IsShown()) << p.name;
    EXPECT_EQ(p.object->GetX(), p.x) << p.name;
    EXPECT_EQ(p.object->GetZ(), p.z) << p.name;
    // The panel is not an object of the node: it takes no input.
    EXPECT_EQ(node->FindObject(p.name), nullptr) << p.name;
  }
  // The node has no caption object until LoadCaptions succeeds.
  EXPECT_EQ(node->GetCaption(), nullptr);

  // Scrolling moves the node world only.
  node->SetScroll(30, -7);
  EXPECT_EQ(node->GetScroll(), Qel::Point2(30, -7));
  // The scroll is applied negated to the node world: a scroll of (30, -7) moves it to (-30, 7).
  // The caption world stays at the origin.
  EXPECT_EQ(node->GetNodeWorld()->GetLocalPosition(), Qel::Point3(-30, 7, 0));
  EXPECT_EQ(node->GetCaptionWorld()->GetLocalPosition(), Qel::Point3(0, 0, 0));
}

// One shared overlay, object and HUD, and a table of cases. Each case sets who takes, the pause
// and the cursor state, posts one input and compares the full log.
TEST_F(Node, InputGoesThroughOverlayHudAndObjectsToTheNode) {
  TestOverlay overlay;
  TestObject object;
  node->AddObject(&object);
  node->ShowHud(&hud);
  struct Case {
    const char* what;
    int id;
    uint16_t value;
    bool withOverlay, overlayTakes, paused, hudTakes, objectTakes, cursorHidden, cursorDisabled;
    Lines expected;
  };
  // The rules this table pins down are these. The overlay comes first. While paused only the
  // overlay sees input. A hidden or disabled cursor drops mouse input but not keys. An object
  // taking a mouse input still lets the node see it, while taking a key or char stops it there.
  // The middle button and double clicks reach no handler.
  const Case cases[] = {
      {"left down, nobody takes", 6, 1, 0, 0, 0, 0, 0, 0, 0, {"hud ldown", "object ldown", "node ldown"}},
      {"left down, HUD takes", 6, 1, 0, 0, 0, 1, 0, 0, 0, {"hud ldown", "node ldown"}},
      {"left down, object takes: node still",
       6,
       1,
       0,
       0,
       0,
       0,
       1,
       0,
       0,
       {"hud ldown", "object ldown", "node ldown"}},
      {"left down, overlay takes", 6, 1, 1, 1, 0, 0, 0, 0, 0, {"overlay ldown", "node ldown"}},
      {"left down, overlay does not take",
       6,
       1,
       1,
       0,
       0,
       0,
       0,
       0,
       0,
       {"overlay ldown", "hud ldown", "object ldown", "node ldown"}},
      {"left down, paused: overlay only", 6, 1, 1, 0, 1, 0, 0, 0, 0, {"overlay ldown"}},
      {"left down, paused without overlay", 6, 1, 0, 0, 1, 0, 0, 0, 0, {}},
      {"left down, cursor hidden", 6, 1, 1, 0, 0, 0, 0, 1, 0, {}},
      {"left down, cursor disabled", 6, 1, 1, 0, 0, 0, 0, 0, 1, {}},
      {"left up", 7, 1, 0, 0, 0, 0, 1, 0, 0, {"hud lup", "object lup", "node lup"}},
      {"left up, cursor hidden", 7, 1, 0, 0, 0, 0, 0, 1, 0, {}},
      {"right down", 6, 2, 0, 0, 0, 1, 0, 0, 0, {"hud rdown", "node rdown"}},
      {"right down, cursor disabled", 6, 2, 0, 0, 0, 0, 0, 0, 1, {}},
      {"right up", 7, 2, 1, 0, 0, 0, 0, 0, 0, {"overlay rup", "hud rup", "object rup", "node rup"}},
      {"right up, paused", 7, 2, 1, 0, 1, 0, 0, 0, 0, {"overlay rup"}},
      {"right up, cursor hidden", 7, 2, 0, 0, 0, 0, 0, 1, 0, {}},
      {"middle button", 6, 3, 1, 0, 0, 0, 0, 0, 0, {}},
      {"double click", 8, 1, 1, 0, 0, 0, 0, 0, 0, {}},
      {"char, nobody takes",
       4,
       'a',
       1,
       0,
       0,
       0,
       0,
       0,
       0,
       {"overlay char", "hud char", "object char", "node char"}},
      {"char, object takes", 4, 'a', 0, 0, 0, 0, 1, 0, 0, {"hud char", "object char"}},
      {"char, HUD takes", 4, 'a', 0, 0, 0, 1, 0, 0, 0, {"hud char"}},
      {"char, overlay takes", 4, 'a', 1, 1, 0, 0, 0, 0, 0, {"overlay char"}},
      {"char, paused", 4, 'a', 1, 0, 1, 0, 0, 0, 0, {"overlay char"}},
      {"char, cursor hidden: keys go on",
       4,
       'a',
       0,
       0,
       0,
       0,
       0,
       1,
       0,
       {"hud char", "object char", "node char"}},
      {"key down, nobody takes", 2, 65, 0, 0, 0, 0, 0, 0, 0, {"hud down", "object down", "node down"}},
      {"key down, object takes", 2, 65, 0, 0, 0, 0, 1, 0, 0, {"hud down", "object down"}},
      {"key down, paused", 2, 65, 1, 0, 1, 0, 0, 0, 0, {"overlay down"}},
      {"key up, HUD takes", 3, 65, 0, 0, 0, 1, 0, 0, 0, {"hud up"}},
      {"key up, overlay takes", 3, 65, 1, 1, 0, 0, 0, 0, 0, {"overlay up"}},
      {"key up, paused without overlay", 3, 65, 0, 0, 1, 0, 0, 0, 0, {}},
  };
  MouseCursor& cursor = MouseCursor::Instance();
  // The overlay is attached only for cases that want it. The flags are set, the log is cleared,
  // and one input is posted.
  for (const Case& c : cases) {
    if (c.withOverlay) node->AttachOverlay(&overlay);
    overlay.taking.takes = c.overlayTakes;
    hud.taking.takes = c.hudTakes;
    object.taking.takes = c.objectTakes;
    if (c.paused) GetApp().PauseGame();
    if (c.cursorHidden) cursor.Hide();
    cursor.SetEnabled(!c.cursorDisabled);
    Log().clear();
    Input(c.id, c.value);
    EXPECT_EQ(Log(), c.expected) << c.what;
    // All state is restored after each case, so the next one starts unpaused, with the cursor
    // shown and enabled and no overlay. ResumeGame is called even when the case did not pause.
    GetApp().ResumeGame();
    cursor.Show();
    cursor.SetEnabled(true);
    if (c.withOverlay) node->DetachOverlay(&overlay);
  }
  // Every case detached its overlay, so the node is left with none before the object is removed.
  EXPECT_EQ(node->GetOverlay(), nullptr);
  node->RemoveObject(&object);
}

TEST_F(Node, EscapeOpensAndClosesTheQuitDialogOnlyWhereQuitIsAllowed) {
  node->ShowHud(&hud);
  // A looping sound is started so the test can see the dialog pause it and its closing resume it.
  GameSound* music = node->GetSound("tone", "tone", false);
  music->Play(true, true);

  // This test treats code 27, sent as a char, as Escape.
  Input(EventId::Char, 27);
  EXPECT_TRUE(Log().empty());  // taken by the dialog's opening
  ASSERT_TRUE(node->IsQuitDialogOpen());
  YesNoDialog* dialog = node->GetQuitDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(node->GetOverlay(), dialog);
  EXPECT_STREQ(dialog->GetName(), "quitOverlay");
  // Opening the dialog adds its group to the node's scene under the dialog's name.
  EXPECT_NE(node->GetScene()->GetWorld().FindChild("quitOverlayOverlayGroup"), nullptr);
  EXPECT_EQ(dialog->GetPrompt(), nullptr);  // the node's empty prompt is not handed on
  EXPECT_TRUE(GetApp().IsPaused());
  EXPECT_TRUE(IsPaused(music));

  Input(EventId::Char, 27);  // paused: closes it
  EXPECT_FALSE(node->IsQuitDialogOpen());
  EXPECT_EQ(node->GetOverlay(), nullptr);
  EXPECT_EQ(node->GetScene()->GetWorld().FindChild("quitOverlayOverlayGroup"), nullptr);
  EXPECT_FALSE(GetApp().IsPaused());
  EXPECT_TRUE(IsPlaying(music));
  EXPECT_TRUE(Log().empty());

  // Paused by another overlay, Escape opens nothing.
  TestOverlay overlay;
  // ShowOverlay pauses the game, so the next char reaches only this overlay and the quit dialog
  // does not open.
  node->ShowOverlay(&overlay);
  Log().clear();
  Input(EventId::Char, 27);
  EXPECT_EQ(Log(), Lines({"overlay char"}));
  EXPECT_FALSE(node->IsQuitDialogOpen());
  node->HideOverlay(&overlay);

  // With quit disallowed, the same char is routed normally, to the HUD and then the node. No
  // objects were added, so none appears in the log.
  node->SetQuitAllowed(false);
  Log().clear();
  Input(EventId::Char, 27);
  EXPECT_EQ(Log(), Lines({"hud char", "node char"}));
  EXPECT_FALSE(node->IsQuitDialogOpen());
}

TEST_F(Node, AClickInTheQuitDialogEndsOrClosesIt) {
  node->ShowHud(&hud);
  GameSound* tone = node->GetSound("tone", "tone", false);
  // Sets the prompt's sound, caption and line. The dialog then plays that prompt when it opens.
  node->SetQuitPrompt("tone", "tone", 7);

  // No: closed, game and sounds go on; nothing else sees the click.
  tone->Play(true, true);
  node->OpenQuitDialog(node->GetQuitPromptSound(), node->GetQuitPromptCaption(), node->GetQuitPromptLine());
  YesNoDialog* dialog = node->GetQuitDialog();
  ASSERT_NE(dialog->GetPrompt(), nullptr);
  EXPECT_TRUE(IsPlaying(dialog->GetPrompt()));
  Log().clear();
  // A click is posted as a game-object event whose data is the clicked object, here the No button.
  Qel::EventManager::GetInstance()->PostEvent(kEventGameObject, kEventObjectClicked, dialog->GetNoButton());
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(node->IsQuitDialogOpen());
  EXPECT_FALSE(GetApp().IsPaused());
  EXPECT_FALSE(GetApp().IsQuitRequested());
  EXPECT_TRUE(IsPlaying(tone));
  EXPECT_FALSE(IsPlaying(dialog->GetPrompt()));  // hiding stops the prompt

  // Yes: confirmed once, the quit flag set, the node's sounds stay paused.
  node->OpenQuitDialog("", "", 0);
  EXPECT_EQ(node->GetQuitDialog(), dialog);  // made once
  // Yes sets the application's quit flag and calls OnQuitConfirmed once. It closes the dialog
  // without resuming the node's sounds.
  Qel::EventManager::GetInstance()->PostEvent(kEventGameObject, kEventObjectClicked, dialog->GetYesButton());
  EXPECT_EQ(Log(), Lines({"quit confirmed"}));
  EXPECT_TRUE(GetApp().IsQuitRequested());
  EXPECT_FALSE(node->IsQuitDialogOpen());
  EXPECT_TRUE(IsPaused(tone));

  // Without the dialog, a click goes to the HUD and then the node, unless the HUD takes it.
  Log().clear();
  // With no dialog open, a null clicked object is offered to the HUD and then to the node. Once
  // the HUD takes clicks, the second click stops at the HUD.
  Qel::EventManager::GetInstance()->PostEvent(kEventGameObject, kEventObjectClicked, nullptr);
  hud.takesClicks = true;
  Qel::EventManager::GetInstance()->PostEvent(kEventGameObject, kEventObjectClicked, nullptr);
  EXPECT_EQ(Log(), Lines({"hud click", "node click", "hud click"}));
}

TEST_F(Node, GameSoundAndSpeechEventsReachTheirHandlers) {
  GameSound* tone = node->GetSound("Tone", "tone", false);
  // The lookup ignores case and returns the existing sound; the other arguments are not used for a
  // name already present.
  EXPECT_EQ(node->GetSound("TONE", "other", true), tone);  // by name, without regard to case
  GameTimer* timer = node->AddTimer("t1", 100);
  int object = 0;
  // The posted name differs in case from the registered "Tone" to show that sound events match
  // names without regard to case.
  char soundName[] = "tONe";
  char otherName[] = "nobody";
  Qel::EventManager* events = Qel::EventManager::GetInstance();
  // As the expected log shows, id 3 reaches OnSoundFinished and id 2 reaches OnSoundLooped.
  events->PostEvent(kEventSound, 3, soundName);
  events->PostEvent(kEventSound, 2, soundName);
  events->PostEvent(kEventSound, 1, soundName);  // other ids: nothing
  events->PostEvent(kEventSound, 3, otherName);  // not the node's: nothing
  events->PostEvent(kEventGameObject, kEventObjectArrived, &object);
  events->PostEvent(kEventGameObject, kEventAnimationEnded, &object);
  events->PostEvent(kEventGameObject, kEventAnimationLooped, &object);
  events->PostEvent(kEventGameObject, kEventTimerExpired, timer);
  events->PostEvent(kEventCharacter, 1003, nullptr);
  EXPECT_EQ(Log(),
            Lines({"finished Tone", "looped Tone", "arrived", "ended", "looped", "timer t1", "speech 1003"}));

  // A deactivated node no longer receives events. It is activated again so TearDown finds it as
  // SetUp left it.
  node->Deactivate();
  Log().clear();
  events->PostEvent(kEventCharacter, 1003, nullptr);
  EXPECT_TRUE(Log().empty());
  node->Activate();
}

TEST_F(Node, CaptionedSoundsFallBackToThePlaceholderAndReleaseKeepsWhatPlays) {
  gCaptionsOn = 1;
  // Before LoadCaptions a captioned sound only plays.
  CCSound* early = node->GetCCSound("early", "tone", 5, false);
  early->Play(false, true);
  EXPECT_TRUE(IsPlaying(early));
  EXPECT_FALSE(node->GetCaptionText()->GetSceneObject()->IsShown());

  stage.AddText("room", "5 Pilo Hello\n");
  EXPECT_TRUE(node->LoadCaptions("room"));
  ASSERT_NE(node->GetCaption(), nullptr);
  EXPECT_TRUE(node->GetCaption()->UsesGameClock());
  // The "missing" wave is not registered, so the sound falls back to the placeholder's data while
  // keeping its own id, "line".
  CCSound* line = node->GetCCSound("line", "missing", 5, false);
  ASSERT_NE(line->GetEngineSound(), nullptr);
  EXPECT_EQ(line->GetEngineSound()->GetId(), "line");
  EXPECT_TRUE(line->GetEngineSound()->IsLoaded());
  EXPECT_EQ(line->GetEngineSound()->GetLengthMs(), 300u);  // the placeholder's
  EXPECT_EQ(line->GetCaption(), node->GetCaption());
  line->Play(false, true);
  EXPECT_TRUE(node->GetCaptionText()->GetSceneObject()->IsShown());
  EXPECT_EQ(node->GetCaptionText()->GetText(), "Hello");
  node->HideCaption();
  EXPECT_FALSE(node->GetCaptionText()->GetSceneObject()->IsShown());

  LipSyncSound* lips = node->GetLipSyncSound("lips", "missing", 5, false);
  EXPECT_TRUE(lips->GetEngineSound()->IsLoaded());
  // Lip-sync sounds are also found by name without regard to case.
  EXPECT_EQ(node->GetLipSyncSound("LIPS", "x", 1, false), lips);
  // A plain sound is not taken for a captioned one.
  node->GetSound("plain", "tone", false);
  // Asking for a captioned sound under a name already used by a plain one throws a C string naming
  // the sound.
  try {
    node->GetCCSound("plain", "tone", 5, false);
    ADD_FAILURE() << "no error";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Error: Sound 'plain' is of another kind\n");
  }

  const size_t count = node->GetSounds().GetCount();
  // ReleaseSound keeps a sound that is still playing and returns true. Once it is stopped, it
  // removes the sound and returns false.
  EXPECT_TRUE(node->ReleaseSound(line));  // still plays: kept
  EXPECT_EQ(node->GetSounds().GetCount(), count);
  line->Stop();
  EXPECT_FALSE(node->ReleaseSound(line));
  EXPECT_EQ(node->GetSounds().GetCount(), count - 1);
  EXPECT_EQ(node->GetSounds().Find("line"), nullptr);
  GameSound stranger("stranger", "tone", true, false);
  EXPECT_FALSE(node->ReleaseSound(&stranger));  // not the node's: left alone
  EXPECT_EQ(node->GetSounds().GetCount(), count - 1);
}

TEST_F(Node, PauseAndResumeHideTheWorldAndTheHudAndHoldTheSounds) {
  node->ShowHud(&hud);
  EXPECT_NE(node->GetScene()->GetWorld().FindChild("testHudGroup"), nullptr);
  GameSound* tone = node->GetSound("tone", "tone", false);
  tone->Play(true, true);
  // Music is queued and started so the test can see the pause clear both the current music and the
  // queue.
  MusicManager::Instance().QueueMusic("tone", true);
  MusicManager::Instance().PlayNext(true);
  ASSERT_NE(MusicManager::Instance().GetCurrentMusic(), nullptr);

  char name[] = "movie";
  // A Pause app-state event carries a name with it. The node must hide its world and the HUD and
  // pause its sounds.
  Qel::EventManager::GetInstance()->PostEvent(kEventAppState, EventId::Pause, name);
  EXPECT_FALSE(hud.IsVisible());
  EXPECT_FALSE(hud.GetGroup()->IsShown());
  EXPECT_FALSE(node->GetNodeWorld()->IsShown());
  EXPECT_TRUE(IsPaused(tone));
  EXPECT_EQ(MusicManager::Instance().GetCurrentMusic(), nullptr);
  EXPECT_EQ(MusicManager::Instance().GetQueueLength(), 0u);

  // Under a modal overlay the sounds wait for the overlay to go.
  TestOverlay overlay;
  node->AttachOverlay(&overlay);
  // Resuming with a modal overlay attached shows the world and the HUD again but leaves the sounds
  // paused.
  Qel::EventManager::GetInstance()->PostEvent(kEventAppState, EventId::Resume, name);
  EXPECT_TRUE(hud.IsVisible());
  EXPECT_TRUE(node->GetNodeWorld()->IsShown());
  EXPECT_TRUE(IsPaused(tone));
  node->DetachOverlay(&overlay);
  // A second Resume after the overlay is gone lets the node's sounds play again.
  Qel::EventManager::GetInstance()->PostEvent(kEventAppState, EventId::Resume, name);
  EXPECT_TRUE(IsPlaying(tone));
  EXPECT_EQ(MusicManager::Instance().GetCurrentMusic(), nullptr);  // the music is the node's to restart

  // HideHud clears the node's HUD and removes its group from the scene.
  node->HideHud(&hud);
  EXPECT_EQ(node->GetHud(), nullptr);
  EXPECT_EQ(node->GetScene()->GetWorld().FindChild("testHudGroup"), nullptr);
}

TEST_F(Node, ShowAndHideOverlaySaveAndRestoreTheCursorAndPauseTheGame) {
  MouseCursor& cursor = MouseCursor::Instance();
  // The cursor is put in a state that differs in every respect from the one ShowOverlay sets
  // (cursor 0, shown, enabled), so the restore can be seen.
  cursor.SetCursor(5);
  cursor.Hide();
  cursor.SetEnabled(false);
  TestOverlay overlay;
  node->ShowOverlay(&overlay);
  EXPECT_EQ(Log(), Lines({"overlay show"}));
  EXPECT_EQ(cursor.GetCursor(), 0);
  EXPECT_TRUE(cursor.IsShown());
  EXPECT_TRUE(cursor.IsEnabled());
  EXPECT_TRUE(GetApp().IsPaused());
  EXPECT_EQ(node->GetOverlay(), &overlay);
  EXPECT_NE(node->GetScene()->GetWorld().FindChild("testOverlayGroup"), nullptr);

  // Paused: the overlay's update runs from UpdateAlways.
  node->UpdateAlways();
  EXPECT_EQ(Log().back(), "overlay update");

  // Hiding restores the cursor exactly as it was before the overlay was shown, and unpauses the
  // game.
  node->HideOverlay(&overlay);
  EXPECT_EQ(Log().back(), "overlay hide");
  EXPECT_EQ(cursor.GetCursor(), 5);
  EXPECT_FALSE(cursor.IsShown());
  EXPECT_FALSE(cursor.IsEnabled());
  EXPECT_FALSE(GetApp().IsPaused());
  EXPECT_EQ(node->GetOverlay(), nullptr);
  EXPECT_EQ(node->GetScene()->GetWorld().FindChild("testOverlayGroup"), nullptr);
  // The cursor is a singleton shared by later tests, so it is reset to shown and enabled.
  cursor.Show();
  cursor.SetEnabled(true);
}

TEST_F(Node, UpdateRunsObjectsTimersAndHudAndChoosesTheCursor) {
  node->ShowHud(&hud);
  TestObject object;
  node->AddObject(&object);
  GameTimer* timer = node->AddTimer("soon", 50);
  EXPECT_FALSE(timer->IsActive());
  // Start(0) arms the timer with the 50 it was added with. Ticking the clock by 60 passes that
  // deadline, so the first Update fires it.
  timer->Start(0);
  // The node's cursor kind is used whenever the pointer is over nothing active.
  node->SetNodeCursorKind(4);
  MouseCursor& cursor = MouseCursor::Instance();

  test::ObjectStage::Tick(60);
  node->Update();
  EXPECT_EQ(object.updates, 1);
  EXPECT_EQ(hud.updates, 1);
  EXPECT_EQ(Log(), Lines({"timer soon"}));
  EXPECT_EQ(cursor.GetCursor(), 4);  // over nothing active
  EXPECT_EQ(node->GetLastUpdateTime(), GameClock::Instance().GetTime());

  // Over an active object the object's own cursor stays.
  object.active = object.hit = true;
  cursor.SetCursor(9);
  EXPECT_TRUE(node->IsPointerOverActive());
  node->Update();
  EXPECT_EQ(cursor.GetCursor(), 9);
  // A modal overlay alone decides.
  TestOverlay overlay;
  // While a modal overlay is attached, the node reports the pointer over nothing active, even
  // above an active, hit object.
  node->AttachOverlay(&overlay);
  EXPECT_FALSE(node->IsPointerOverActive());
  node->DetachOverlay(&overlay);
  // Paused and over nothing active: the arrow.
  object.active = false;
  // Paused, with nothing active under the pointer, UpdateAlways sets cursor 0.
  GetApp().PauseGame();
  node->UpdateAlways();
  EXPECT_EQ(cursor.GetCursor(), 0);
  GetApp().ResumeGame();
  node->RemoveObject(&object);
}

// The node polls its timers only once one may be due: whatever starts, restarts or stops them, and
// wherever the clock goes, each still fires on the first update at or after its deadline, once.
TEST_F(Node, TimersFireOnTheFirstUpdateAtOrAfterTheirDeadlineHoweverTheyStart) {
  // The slow one first: a start from the fast one's handler comes after the slow one was polled.
  GameTimer* slow = node->AddTimer("slow", 300);
  GameTimer* fast = node->AddTimer("fast", 100);
  GameClock& clock = GameClock::Instance();
  // Sets the clock, runs the optional setup, clears the log and runs one Update. The return type
  // is deduced from Log() as a vector by value, so each call returns a snapshot of that update's
  // log.
  const auto at = [&](uint32_t time, const std::function<void()>& before = {}) {
    clock.SetTime(time);
    if (before) before();
    Log().clear();
    node->Update();
    return Log();
  };
  const Lines none;

  // Start(0) uses each timer's own interval. Fast is due at 100 and slow at 300.
  at(0, [&] {
    slow->Start(0);
    fast->Start(0);
  });
  EXPECT_EQ(at(99), none);
  EXPECT_EQ(at(100), Lines({"timer fast"}));
  EXPECT_EQ(at(101), none);
  // Restarted to a deadline sooner than the one the node last saw waiting.
  EXPECT_EQ(at(150, [&] { slow->Start(20); }), none);
  // Restarted at 150 with 20, slow is due at 170, before the 300 it had.
  EXPECT_EQ(at(169), none);
  EXPECT_EQ(at(170), Lines({"timer slow"}));

  // Started by a handler during the poll, after its own turn.
  node->onTimer = [&](GameTimer* timer) {
    if (timer == fast) slow->Start(1);
  };
  EXPECT_EQ(at(200, [&] { fast->Start(10); }), none);
  EXPECT_EQ(at(210), Lines({"timer fast"}));
  EXPECT_EQ(at(211), Lines({"timer slow"}));
  node->onTimer = nullptr;

  // Stopped: never.
  at(300, [&] {
    slow->Start(50);
    slow->Stop(false);
  });
  EXPECT_EQ(at(400), none);

  // The clock set back waits for the deadline as it stands.
  EXPECT_EQ(at(1000, [&] { fast->Start(100); }), none);
  // Started at 1000 with 100, fast is due at 1100. Setting the clock back to 500 neither fires it
  // nor moves its deadline.
  EXPECT_EQ(at(500), none);
  EXPECT_EQ(at(1099), none);
  EXPECT_EQ(at(1100), Lines({"timer fast"}));

  // A deadline past the clock's wrap.
  EXPECT_EQ(at(0xFFFFFFF0u, [&] { slow->Start(0x20); }), none);
  EXPECT_EQ(at(0xFFFFFFFFu), none);
  EXPECT_EQ(at(0x0F), none);
  EXPECT_EQ(at(0x10), Lines({"timer slow"}));
  EXPECT_EQ(at(0x5000), none);
}

TEST_F(Node, ObjectsJoinInDepthOrderUnderUniqueNamesAndLeaveHarmlessly) {
  Ambient back("back", "ccBar", 0);
  back.SetZ(10);
  Ambient front("front", "ccBar", 0);
  front.SetZ(20);
  node->AddObject(&back);
  node->AddObject(&front);
  // Objects are kept in descending z: front (20) comes before back (10).
  EXPECT_EQ(node->GetObjects().At(0), &front);
  EXPECT_EQ(node->GetObjects().At(1), &back);
  // FindObject ignores case, and an added object's scene object joins the node world under its
  // name.
  EXPECT_EQ(node->FindObject("BACK"), &back);
  EXPECT_EQ(node->GetNodeWorld()->FindChild("back"), back.GetSceneObject());

  // A name that differs only in case still counts as a duplicate. Adding it throws, and the object
  // count stays at 2.
  Ambient twin("Back", "ccBar", 0);
  try {
    node->AddObject(&twin);
    ADD_FAILURE() << "no error";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Error: Object with duplicate name 'Back'\n");
  }
  EXPECT_EQ(node->GetObjects().GetCount(), 2);

  // An object that is not in the node changes nothing, not even a namesake's scene object.
  node->RemoveObject(&twin);
  EXPECT_EQ(node->GetNodeWorld()->FindChild("back"), back.GetSceneObject());
  node->RemoveObject(&back);
  EXPECT_EQ(node->FindObject("back"), nullptr);
  EXPECT_EQ(node->GetNodeWorld()->FindChild("back"), nullptr);
  node->RemoveObject(&back);
  node->RemoveObject(&front);
  EXPECT_EQ(node->GetObjects().GetCount(), 0);
}

TEST_F(Node, DeletingANodeDetachesAShownOverlayAndDeletesAnOpenQuitDialog) {
  TestOverlay overlay;
  node->ShowOverlay(&overlay);
  // The scene is held through a shared_ptr, so it can be inspected after the node is destroyed.
  std::shared_ptr<Qel::Scene> scene = node->GetScene();
  node->Deactivate();
  // Destroying the node with an overlay shown takes the overlay's group out of the scene and
  // leaves it with no parent.
  node.reset();
  EXPECT_EQ(scene->GetWorld().FindChild("testOverlayGroup"), nullptr);
  EXPECT_EQ(overlay.GetGroup()->GetParent(), nullptr);
  // ShowOverlay paused the game; it is resumed here so the rest of the test starts unpaused.
  GetApp().ResumeGame();

  node = std::make_unique<TestNode>();
  node->OpenQuitDialog("", "", 0);
  scene = node->GetScene();
  node.reset();  // under the sanitizer: nothing of the dialog is left behind
  EXPECT_EQ(scene->GetWorld().FindChild("quitOverlayOverlayGroup"), nullptr);
}

TEST_F(Node, LoadedObjectsOfTwoFilesJoinTheNodeAndDeactivationDeletesThem) {
  stage.AddText("first", "[ambient door ccBar]\nz = 5\n");
  stage.AddText("second", "[ambient window ccBar]\nz = 7\n");
  // A missing file returns false and adds no objects.
  EXPECT_FALSE(node->LoadObjects("missing"));
  EXPECT_EQ(node->GetObjects().GetCount(), 0);
  ASSERT_TRUE(node->LoadObjects("first"));
  // The second file's objects join those of the first, which are in the node already.
  ASSERT_TRUE(node->LoadObjects("second"));
  EXPECT_EQ(node->GetObjects().GetCount(), 2);
  EXPECT_EQ(node->GetLoadedObjects().GetCount(), 2);
  // The object with z 7 ("window") comes ahead of the one with z 5, and it can be found by name in
  // any case.
  EXPECT_EQ(node->GetObjects().At(0), node->FindObject("WINDOW"));
  EXPECT_NE(node->GetNodeWorld()->FindChild("door"), nullptr);

  node->Deactivate();  // under the sanitizer: the loaded objects are deleted
  EXPECT_EQ(node->GetObjects().GetCount(), 0);
  EXPECT_EQ(node->GetLoadedObjects().GetCount(), 0);
  EXPECT_EQ(node->GetNodeWorld()->FindChild("door"), nullptr);
  node->Activate();
}

TEST_F(Node, ARequiredObjectIsFoundInItsClassOrEndsTheProgramNamingItAndItsFile) {
  stage.AddText("room", "[ambient door ccBar]\n[gamebutton knob ccBar]\n");
  ASSERT_TRUE(node->LoadObjects("room"));
  // RequireObject finds the object without regard to case and returns it when it is of the
  // requested class.
  EXPECT_EQ(node->RequireObject<GameButton>("KNOB", "room"), node->FindObject("knob"));
  EXPECT_EQ(node->RequireObject<SpriteObject>("door", "room"), node->FindObject("door"));
  // Runs a call and returns the C string it throws, or a marker text if it throws nothing.
  const auto thrown = [&](auto require) -> std::string {
    try {
      require();
    } catch (const char* text) {
      return text;
    }
    return "nothing thrown";
  };
  // The thrown texts name the object and its file, and say whether the object is missing or is of
  // another class.
  EXPECT_EQ(thrown([&] { node->RequireObject<Ambient>("window", "room"); }),
            "Object 'window' missing from 'room'\n");
  EXPECT_EQ(thrown([&] { node->RequireObject<GameButton>("door", "room"); }),
            "Object 'door' of 'room' is of another class\n");
  node->Deactivate();
  node->Activate();
}

// A node subclass that logs each pair it is handed. The key "Speed" arrives as "speed" and values
// keep their case; the spaces around "=" are not passed on.
TEST_F(Node, TextDataReachesTheNodesSetTxtValue) {
  class Settings : public TestNode {
  public:
    void SetTxtValue(const char* key, const char* value) override {
      Log().push_back(std::string(key) + "=" + value);
    }
  };
  Settings settings;
  stage.AddText("settings", "Speed = 3\nname = pilo\n");
  EXPECT_TRUE(settings.LoadTxtData("settings"));
  EXPECT_EQ(Log(), Lines({"speed=3", "name=pilo"}));
  // A missing file returns false.
  EXPECT_FALSE(settings.LoadTxtData("missing"));
  // The base ignores every pair.
  EXPECT_TRUE(node->LoadTxtData("settings"));
}
