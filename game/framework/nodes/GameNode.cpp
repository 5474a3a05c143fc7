// The game node: the base of every screen, room and mini-game, driven by the node manager.
#include "framework/nodes/GameNode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "core/Color.h"
#include "core/EventManager.h"
#include "core/Point3.h"
#include "core/ResourceAddress.h"
#include "core/ResourceManager.h"
#include "core/WrappingInt.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"
#include "framework/app/MainApp.h"
#include "framework/app/MissingResource.h"
#include "framework/app/MouseCursor.h"
#include "framework/app/MoviePlayer.h"
#include "framework/app/ThrowErrorText.h"
#include "framework/app/TxtDataManager.h"
#include "framework/dialogs/Overlay.h"
#include "framework/dialogs/YesNoDialog.h"
#include "framework/nodes/GameTimer.h"
#include "framework/nodes/Hud.h"
#include "framework/nodes/NodeManager.h"
#include "framework/nodes/ObjectDefinitionLoader.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/GameSpriteLoader.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/TextObject.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/ClosedCaption.h"
#include "framework/sound/LipSyncSound.h"
#include "framework/sound/MusicManager.h"
#include "graphics/scene/SceneObjectGroup.h"
#include "graphics/scene/SceneWorld.h"
#include "graphics/surfaces/DrawingSurface.h"
#include "graphics/text/StaticText.h"

namespace {

// Activate and Deactivate both loop over this array, so a kind added here is subscribed and
// unsubscribed alike.
constexpr int kSubscribedKinds[] = {kEventAppState, kEventGameObject, kEventCharacter, kEventInput,
                                    kEventSound};
// Shared by the node world and the caption world.
constexpr int kWorldLayer = 3;
constexpr int32_t kCaptionStyle = 2;
constexpr int32_t kCaptionFontSize = 14;
constexpr int32_t kAlignRight = 2;
constexpr uint16_t kLeftButton = 1;
constexpr uint16_t kRightButton = 2;
constexpr int32_t kArrowCursor = 0;

// Built with a "courier" font of 10, then its text box is switched to Arial at size 14 in style 2.
// It sits at y 0 at the caption text depth and is white, width wide and 40 high.
std::unique_ptr<TextObject> MakeCaptionText(const char* name, float x, int32_t width) {
  auto text = std::make_unique<TextObject>(name, "courier", 10);
  text->SetPositionAndZ(x, 0, GameNode::kCaptionTextDepth);
  Qel::StaticText* box = text->GetTextBox();
  box->SetFontName("Arial");
  box->SetStyle(kCaptionStyle);
  box->SetFontSize(kCaptionFontSize);
  text->SetColor(Qel::Color(255, 255, 255, 255));
  text->SetSize(width, 40);
  return text;
}

// snprintf cuts a long text to capacity less one character and always ends it; a null source gives
// an empty text.
void CopyText(char* to, size_t capacity, const char* from) {
  std::snprintf(to, capacity, "%s", from ? from : "");
}

}  // namespace

// Builds a scene with two child worlds: the node world for the node's objects and the caption
// world for the caption bar, name and text. The constructor also attaches the shared cursor to
// this scene, shows it and enables it.
GameNode::GameNode()
    : m_app(GetApp()),
      m_cursor(MouseCursor::Instance()),
      m_movies(MoviePlayer::Instance()),
      m_clock(GameClock::Instance()) {
  // Each node starts with an empty sprite cache.
  RenewSpriteLoader();
  m_scene = std::make_shared<Qel::Scene>();
  m_scene->GetWorld().SetName("Node scene");

  // SetScroll moves this world, so scrolling shifts the node's objects but not the captions.
  m_nodeWorld = std::make_shared<Qel::SceneWorld>();
  m_nodeWorld->SetName("Node world");
  m_nodeWorld->SetLayer(kWorldLayer);
  m_scene->GetWorld().AddChild(m_nodeWorld);

  m_captionWorld = std::make_shared<Qel::SceneObjectGroup>();
  m_captionWorld->SetName("CC world");
  m_captionWorld->SetLayer(kWorldLayer);
  m_scene->GetWorld().AddChild(m_captionWorld);

  // The text takes x 120 to 800, the edge of the 800-wide view. The right-aligned name fills 0 to
  // 100, ending 20 pixels short of the text.
  m_captionText = MakeCaptionText("nodeCCtext", 120, 680);
  m_captionName = MakeCaptionText("nodeCCname", 0, 100);
  m_captionName->GetTextBox()->SetAlignment(kAlignRight);
  m_captionBar = std::make_unique<Ambient>("nodeCCbar", "ccBar", SpriteObject::kClockGame);
  m_captionBar->SetPositionAndZ(0, 0, kCaptionBarDepth);
  // All three start hidden in the caption world; the ClosedCaption built in LoadCaptions is handed
  // pointers to them.
  for (GenericObject* object :
       {static_cast<GenericObject*>(m_captionText.get()), static_cast<GenericObject*>(m_captionName.get()),
        static_cast<GenericObject*>(m_captionBar.get())}) {
    object->AttachToGroup(m_captionWorld);
    object->GetSceneObject()->Hide();
  }

  MouseCursor& cursor = MouseCursor::Instance();
  cursor.Attach(*m_scene);
  cursor.Show();
  cursor.SetEnabled(true);
}

// Timers go first so that none of them outlives the node.
GameNode::~GameNode() {
  m_timers.clear();
  // The caption is hidden and freed before the bar, name and text it was handed are freed.
  if (m_caption) m_caption->Hide();
  m_caption.reset();
  // Removed by the names they were given when built, before their owners free them.
  for (const char* name : {"nodeCCtext", "nodeCCname", "nodeCCbar"}) m_captionWorld->RemoveChild(name);
  m_captionText.reset();
  m_captionName.reset();
  m_captionBar.reset();
  // "CC world" is the name the constructor gave the caption world.
  m_scene->GetWorld().RemoveChild("CC world");
  m_captionWorld->RemoveAllChildren();

  // An overlay the node still shows is not its own: it only leaves the scene.
  if (m_overlay && m_overlay != m_quitDialog.get()) DetachOverlay(m_overlay);
  // The earlier test leaves out the quit dialog, so an open quit dialog is detached only here.
  if (m_quitDialogOpen) DetachOverlay(m_quitDialog.get());
  m_quitDialog.reset();
  m_quitDialogOpen = false;

  // The cursor leaves the scene before the scene is released.
  MouseCursor::Instance().Detach(*m_scene);
  m_scene->GetWorld().RemoveChild("Node world");
  m_nodeWorld->RemoveAllChildren();
  m_nodeWorld.reset();
  m_captionWorld.reset();
  m_scene.reset();
  ReleaseSpriteLoader();
  // Sounds and both object lists are cleared last, after the scene and sprite loader are gone.
  m_sounds.Clear();
  m_objects.Clear();
  m_loadedObjects.Clear();
}

// The meaning of data depends on the kind: an input record, a sound id string, a game object, a
// timer, or a value passed on as it is.
void GameNode::HandleEvent(int kind, int id, void* data) {
  switch (kind) {
    // Input comes many times a frame, the other kinds now and then.
    case kEventInput:
      [[likely]] {
        // Input without a record is dropped.
        if (!data) return;
        const InputEventInfo& input = *static_cast<const InputEventInfo*>(data);
        switch (id) {
          case EventId::KeyDown:
            RouteKeyDown(input.code);
            break;
          case EventId::KeyUp:
            RouteKeyUp(input.code);
            break;
          case EventId::Char:
            RouteChar(input.code);
            break;
          case EventId::MouseDown:
            // The cursor follows the event's position on every press and release, before any
            // routing.
            m_cursor.FollowButton(input.position);
            if (input.button == kLeftButton)
              RouteLeftButtonDown(input);
            else if (input.button == kRightButton)
              RouteRightButtonDown(input);
            break;
          case EventId::MouseUp:
            m_cursor.FollowButton(input.position);
            if (input.button == kLeftButton)
              RouteLeftButtonUp(input);
            else if (input.button == kRightButton)
              RouteRightButtonUp(input);
            break;
          default:
            break;
        }
        break;
      }
    case kEventSound: {
      // Only ids 3 (finished) and 2 (looped) are handled; data is the sound's id.
      if (id != 3 && id != 2) return;
      // A sound the node does not hold is ignored.
      GameSound* sound = FindSoundById(static_cast<const char*>(data));
      if (!sound) return;
      if (id == 3)
        OnSoundFinished(sound);
      else
        OnSoundLooped(sound);
      break;
    }
    case kEventAppState:
      if (id == EventId::Pause)
        Pause(data);
      else if (id == EventId::Resume)
        Resume(data);
      break;
    case kEventGameObject:
      switch (id) {
        case kEventObjectClicked:
          RouteObjectClicked(static_cast<GenericObject*>(data));
          break;
        case kEventObjectArrived:
          OnObjectArrived(static_cast<GenericObject*>(data));
          break;
        case kEventAnimationEnded:
          OnAnimationEnded(static_cast<GenericObject*>(data));
          break;
        case kEventAnimationLooped:
          OnAnimationLooped(static_cast<GenericObject*>(data));
          break;
        case kEventTimerExpired:
          OnTimer(static_cast<GameTimer*>(data));
          break;
        default:
          break;
      }
      break;
    case kEventCharacter:
      OnSpeechEvent(id, data);
      break;
    default:
      break;
  }
}

// The cursor must be both shown and enabled before button presses and left or right releases are
// routed.
bool GameNode::IsCursorReady() const {
  return m_cursor.IsShown() && m_cursor.IsEnabled();
}

// The button routings are inline: every press and release passes one, and the node's own frame
// should cost little more than its objects'.

// The routings take the paused flag as it stood when the input arrived: an overlay that closes
// itself on this input (a click on "no") has taken it, and nothing under it sees it as well.

inline void GameNode::RouteLeftButtonDown(const InputEventInfo& input) {
  // While a movie plays a left press is dropped; the release is the one that stops the movie.
  if (m_movies.IsPlaying() || !IsCursorReady()) return;
  const bool paused = m_app.IsPaused();
  // The overlay is asked before the paused test, so a modal overlay still gets presses while the
  // game is paused.
  bool taken = m_overlay && m_overlay->OnLeftButtonDown(input);
  if (paused) return;
  if (!taken && m_hud) taken = m_hud->OnLeftButtonDown(input);
  if (!taken) m_objects.BroadcastLeftButtonDown(input);
  // The node's own hook runs even when the HUD or an object took the press.
  OnLeftButtonDown(input);
}

inline void GameNode::RouteLeftButtonUp(const InputEventInfo& input) {
  // A left release during a movie stops it and is used up.
  if (m_movies.IsPlaying()) {
    m_movies.Stop();
    return;
  }
  if (!IsCursorReady()) return;
  const bool paused = m_app.IsPaused();
  bool taken = m_overlay && m_overlay->OnLeftButtonUp(input);
  if (paused) return;
  if (!taken && m_hud) taken = m_hud->OnLeftButtonUp(input);
  if (!taken) m_objects.BroadcastLeftButtonUp(input);
  OnLeftButtonUp(input);
}

inline void GameNode::RouteRightButtonDown(const InputEventInfo& input) {
  // A right press is dropped during a movie, just as a left press is.
  if (!IsCursorReady() || m_movies.IsPlaying()) return;
  const bool paused = m_app.IsPaused();
  bool taken = m_overlay && m_overlay->OnRightButtonDown(input);
  if (paused) return;
  if (!taken && m_hud) taken = m_hud->OnRightButtonDown(input);
  if (!taken) m_objects.BroadcastRightButtonDown(input);
  OnRightButtonDown(input);
}

inline void GameNode::RouteRightButtonUp(const InputEventInfo& input) {
  // The right release has no movie test and is routed while a movie plays.
  if (!IsCursorReady()) return;
  const bool paused = m_app.IsPaused();
  bool taken = m_overlay && m_overlay->OnRightButtonUp(input);
  if (paused) return;
  if (!taken && m_hud) taken = m_hud->OnRightButtonUp(input);
  if (!taken) m_objects.BroadcastRightButtonUp(input);
  OnRightButtonUp(input);
}

// A character typed during a movie stops the movie and is used up, like a left release.
void GameNode::RouteChar(uint16_t code) {
  if (m_movies.IsPlaying()) {
    m_movies.Stop();
    return;
  }
  const bool paused = m_app.IsPaused();
  bool taken = m_overlay && m_overlay->OnChar(code);
  // Escape, when no overlay took it and quitting is allowed: if the game runs, the quit dialog
  // opens, which pauses the game, and taken keeps the key from everyone else. If the game is
  // already paused and the quit dialog is open, the dialog closes. If it is paused under another
  // overlay, nothing happens.
  if (!taken && code == kEscape && m_quitAllowed) {
    if (!paused) {
      OpenQuitDialog(m_quitPromptSound, m_quitPromptCaption, m_quitPromptLine);
      taken = true;
    } else if (m_quitDialogOpen) {
      CloseQuitDialog();
    }
  }
  if (paused) return;
  if (!taken && m_hud) taken = m_hud->OnChar(code);
  // Unlike button presses, characters stop at the first taker, and the node's hook runs only when
  // nobody took it.
  if (!taken) taken = m_objects.BroadcastChar(code);
  if (!taken) OnChar(code);
}

// Key releases and presses have no movie or cursor test.
void GameNode::RouteKeyUp(uint16_t code) {
  const bool paused = m_app.IsPaused();
  bool taken = m_overlay && m_overlay->OnKeyUp(code);
  if (paused) return;
  if (!taken && m_hud) taken = m_hud->OnKeyUp(code);
  if (!taken) taken = m_objects.BroadcastKeyUp(code);
  if (!taken) OnKeyUp(code);
}

void GameNode::RouteKeyDown(uint16_t code) {
  const bool paused = m_app.IsPaused();
  bool taken = m_overlay && m_overlay->OnKeyDown(code);
  if (paused) return;
  if (!taken && m_hud) taken = m_hud->OnKeyDown(code);
  if (!taken) taken = m_objects.BroadcastKeyDown(code);
  if (!taken) OnKeyDown(code);
}

// While the quit dialog is open, every object click goes to it.
void GameNode::RouteObjectClicked(GenericObject* object) {
  if (m_quitDialogOpen) {
    // The dialog's answer alone: any click of it closes it.
    if (m_quitDialog->IsYesButton(object)) {
      // This runs before RequestQuit; CloseQuitDialog then runs with the quit already requested,
      // so HideOverlay leaves the sounds paused.
      OnQuitConfirmed();
      m_app.RequestQuit();
    }
    CloseQuitDialog();
    return;
  }
  // The node's hook sees only clicks the HUD did not take.
  if (m_hud && m_hud->OnObjectClicked(object)) return;
  OnObjectClicked(object);
}

GameSound* GameNode::FindSoundById(const char* id) const {
  return m_sounds.Find(id);
}

// The node starts listening and sets its cursor kind, and the game always becomes active unpaused.
void GameNode::Activate() {
  Qel::EventManager* events = Qel::EventManager::GetInstance();
  for (const int kind : kSubscribedKinds) events->AddListener(kind, this);
  MouseCursor::Instance().SetCursor(m_nodeCursorKind);
  if (m_app.IsPaused()) m_app.ResumeGame();
}

// Loaded objects are deleted here, so a node that is activated again must load them again.
void GameNode::Deactivate() {
  Qel::EventManager* events = Qel::EventManager::GetInstance();
  for (const int kind : kSubscribedKinds) events->RemoveListenerFromType(kind, this);
  RemoveLoadedObjects();
}

void GameNode::Update() {
  // When the pointer is over nothing active, the cursor goes back to the node's own kind.
  if (!IsPointerOverActive()) m_cursor.SetCursor(m_nodeCursorKind);
  m_objects.UpdateAll();
  const uint32_t now = m_clock.GetTime();
  // Unsigned: a clock set back reads as a long wait, and polls.
  if (m_timerStarted || now - m_timersPolledAt >= m_timersQuietFor) PollTimers(now);
  if (m_hud) m_hud->UpdateObjects();
  m_lastUpdateTime = now;
}

void GameNode::PollTimers(uint32_t now) {
  // A handler that starts a timer during the poll sets the flag again: the next update polls anew.
  m_timerStarted = false;
  // With no timer active this stays at UINT32_MAX, so only a timer start, or about 49.7 days of
  // clock, brings the next poll.
  uint32_t quietFor = UINT32_MAX;
  // By index: a timer's handler may add another timer.
  for (size_t i = 0; i < m_timers.size(); ++i) {
    GameTimer& timer = *m_timers[i];
    timer.PollAt(now);
    // One still waiting has its deadline between 1 and 2^31 ms ahead: PollAt reads the wrapped
    // milliseconds so.
    if (timer.IsActive()) quietFor = std::min(quietFor, timer.GetDeadline() - now);
  }
  m_timersPolledAt = now;
  m_timersQuietFor = quietFor;
}

// While paused, the cursor is an arrow unless the pointer is over something active; the overlay
// updates whether or not the game is paused.
void GameNode::UpdateAlways() {
  if (m_app.IsPaused() && !IsPointerOverActive()) m_cursor.SetCursor(kArrowCursor);
  if (m_overlay) m_overlay->Update();
}

void GameNode::OnLeftButtonDown(const InputEventInfo&) {}
void GameNode::OnLeftButtonUp(const InputEventInfo&) {}
void GameNode::OnRightButtonDown(const InputEventInfo&) {}
void GameNode::OnRightButtonUp(const InputEventInfo&) {}
void GameNode::OnChar(uint16_t) {}
void GameNode::OnKeyUp(uint16_t) {}
void GameNode::OnKeyDown(uint16_t) {}
void GameNode::OnSoundFinished(GameSound*) {}
void GameNode::OnSoundLooped(GameSound*) {}

// Music is stopped here, and Resume does not start it again.
void GameNode::Pause(void*) {
  if (m_hud) m_hud->Hide();
  m_nodeWorld->Hide();
  m_sounds.PauseAll();
  MusicManager::Instance().StopMusic();
}

// The HUD and the world always come back, but the sounds stay paused while an overlay is attached.
void GameNode::Resume(void*) {
  if (m_hud) m_hud->Show();
  m_nodeWorld->Show();
  // A movie played from a modal overlay ends under it: the sounds wait for the overlay to go.
  if (!m_overlay) m_sounds.ResumeAll();
}

void GameNode::OnTimer(GameTimer*) {}
void GameNode::OnObjectClicked(GenericObject*) {}
void GameNode::OnAnimationLooped(GenericObject*) {}
void GameNode::OnAnimationEnded(GenericObject*) {}
void GameNode::OnObjectArrived(GenericObject*) {}
void GameNode::OnSpeechEvent(int, void*) {}
void GameNode::OnQuitConfirmed() {}

// A null overlay is ignored. The sounds are paused before the game is paused.
void GameNode::ShowOverlay(Overlay* overlay) {
  if (!overlay) return;
  PresentOverlay(*overlay);
  m_sounds.PauseAll();
  m_app.PauseGame();
}

// The sounds resume only when no quit and no node change is pending; the game resumes in every
// case.
void GameNode::HideOverlay(Overlay* overlay) {
  if (!overlay) return;
  DismissOverlay(*overlay);
  if (!m_app.IsQuitRequested() && !NodeManager::Instance().IsChangePending()) m_sounds.ResumeAll();
  m_app.ResumeGame();
}

// The cursor is saved before it is forced to a shown, enabled arrow. Only one state is kept, so
// each presentation pairs with one dismissal.
void GameNode::PresentOverlay(Overlay& overlay) {
  SaveCursorState();
  MouseCursor& cursor = MouseCursor::Instance();
  cursor.SetCursor(kArrowCursor);
  cursor.Show();
  cursor.SetEnabled(true);
  AttachOverlay(&overlay);
  overlay.Show();
}

void GameNode::DismissOverlay(Overlay& overlay) {
  overlay.Hide();
  DetachOverlay(&overlay);
  RestoreCursorState();
}

void GameNode::SaveCursorState() {
  const MouseCursor& cursor = MouseCursor::Instance();
  m_savedCursorVisible = cursor.IsShown();
  m_savedCursorKind = cursor.GetCursor();
  m_savedCursorEnabled = cursor.IsEnabled();
}

// The kind is always put back; visibility and enabling are only turned off again, since presenting
// turned them on.
void GameNode::RestoreCursorState() {
  MouseCursor& cursor = MouseCursor::Instance();
  cursor.SetCursor(m_savedCursorKind);
  if (!m_savedCursorVisible) cursor.Hide();
  if (!m_savedCursorEnabled) cursor.SetEnabled(false);
}

// The base ignores every key and value.
void GameNode::SetTxtValue(const char*, const char*) {}

// Nothing is drawn without a display or a back buffer.
void GameNode::Draw() {
  Qel::DisplayDevice* display = m_app.GetDisplay();
  Qel::DrawingSurface* target = display ? display->GetBackBuffer() : nullptr;
  if (!target) return;
  // While a movie plays it is shown in place of the scene.
  MoviePlayer& movies = MoviePlayer::Instance();
  if (movies.IsPlaying()) {
    movies.Draw(target);
    return;
  }
  // The scene is drawn in an 800 by 600 view, 10000 deep, from the origin.
  const Qel::Box3 view(0, 0, 0, 800, 600, 10000);
  m_scene->Draw(*target, view, Qel::Point2(0, 0));
}

// A long name is cut to kNameCapacity less one character.
void GameNode::SetName(const char* name) {
  CopyText(m_name, kNameCapacity, name);
}

// RouteChar passes these to the quit dialog on Escape; a line number of 0 leaves the dialog's
// prompt as it was.
void GameNode::SetQuitPrompt(const char* soundName, const char* captionName, int32_t lineNumber) {
  CopyText(m_quitPromptSound, kPromptCapacity, soundName);
  CopyText(m_quitPromptCaption, kPromptCapacity, captionName);
  m_quitPromptLine = lineNumber;
}

// Objects join the node only when the file loaded.
bool GameNode::LoadObjects(const char* resourceName) {
  if (!ObjectDefinitionLoader::Instance().Load(resourceName, m_loadedObjects)) return false;
  AddLoadedObjects();
  return true;
}

bool GameNode::LoadTxtData(const char* resourceName) {
  return TxtDataManager::Instance().LoadTxtData(resourceName, *this);
}

GenericObject* GameNode::FindObject(const char* name) const {
  return m_objects.Find(name);
}

// A null file name is read as empty.
void GameNode::ThrowMissingObject(const char* name, const char* fileName) {
  if (!fileName) fileName = "";
  // A file that no database opens may have a cause the player can mend, which only this message
  // tells with the trace off; a file that opened simply lacks the object.
  std::string why;
  if (Qel::ResourceManager::GetInstance()
          ->GetResourceLocation(Qel::NameHash(fileName), Qel::kTypeText, fileName)
          .empty())
    why = WhyResourceIsMissing(fileName, Qel::kTypeText);
  // With no reason found, the message names only the object and the file. Otherwise the reason
  // follows the quoted file name, as in "Object 'x' missing from 'f': reason".
  if (why.empty()) ThrowErrorText("Object '%s' missing from '%s'\n", name, fileName);
  const std::string fileAndWhy = "'" + std::string(fileName) + "': " + why;
  ThrowErrorText("Object '%s' missing from %s\n", name, fileAndWhy.c_str());
}

void GameNode::ThrowMistypedObject(const char* name, const char* fileName) {
  ThrowErrorText("Object '%s' of '%s' is of another class\n", name, fileName);
}

void GameNode::AddObject(GenericObject* object) {
  if (!object) return;
  // Listed first: a duplicate name throws before the world changes.
  m_objects.Insert(object);
  // The object is attached to the node world only once it is listed.
  object->AttachToGroup(m_nodeWorld);
}

// A null object is ignored.
void GameNode::RemoveObject(GenericObject* object) {
  if (!object) return;
  m_objects.Remove(object);
  // Only its own scene object: another of the same name in the world stays.
  const std::shared_ptr<Qel::SceneObject>& sceneObject = object->GetSceneObject();
  if (sceneObject && sceneObject->GetParent() == m_nodeWorld.get())
    m_nodeWorld->RemoveChild(sceneObject->GetName());
}

// The loop stops at the first index that gives no object.
void GameNode::AddLoadedObjects() {
  for (int32_t i = 0; GenericObject* object = m_loadedObjects.At(i); ++i) {
    // A second file adds its objects to those of the first, which are in the node already.
    if (m_objects.Find(object->GetName()) == object) continue;
    AddObject(object);
  }
}

// Always takes the first entry until the list is empty, and deletes each object, which the node
// owns.
void GameNode::RemoveLoadedObjects() {
  while (GenericObject* object = m_loadedObjects.At(0)) {
    m_loadedObjects.Remove(object);
    RemoveObject(object);
    delete object;
  }
}

// Only one overlay is tracked: attaching another replaces the pointer without detaching the first.
void GameNode::AttachOverlay(Overlay* overlay) {
  if (!overlay) return;
  overlay->AttachToScene(*m_scene);
  m_overlay = overlay;
}

// The tracked overlay is cleared only when it is the one detached.
void GameNode::DetachOverlay(Overlay* overlay) {
  if (!overlay) return;
  overlay->DetachFromScene(*m_scene);
  if (m_overlay == overlay) m_overlay = nullptr;
}

void GameNode::ShowHud(Hud* hud) {
  if (!hud) return;
  hud->AttachToScene(*m_scene);
  m_hud = hud;
}

void GameNode::HideHud(Hud* hud) {
  if (!hud) return;
  hud->DetachFromScene(*m_scene);
  if (m_hud == hud) m_hud = nullptr;
}

// The world moves by the negated scroll with wrapping subtraction, so scrolling by (100, 50) puts
// it at (-100, -50, 0) and INT32_MIN does not overflow.
void GameNode::SetScroll(int32_t x, int32_t y) {
  m_scroll.Set(x, y);
  m_nodeWorld->SetLocalPosition(Qel::Point3(Qel::WrapSub(0, x), Qel::WrapSub(0, y), 0));
}

// The caption is built on first use and reused by later loads.
bool GameNode::LoadCaptions(const char* resourceName) {
  if (!m_caption)
    m_caption =
        std::make_unique<ClosedCaption>(m_captionBar.get(), m_captionName.get(), m_captionText.get(), true);
  return m_caption->Load(resourceName);
}

void GameNode::HideCaption() {
  if (m_caption) m_caption->Hide();
}

// A sound already held under this name is returned as it is, whatever its file or streaming.
GameSound* GameNode::GetSound(const char* name, const char* file, bool streamed) {
  if (GameSound* found = m_sounds.Find(name)) return found;
  return m_sounds.Add(std::make_unique<GameSound>(name, file, true, streamed));
}

// A name already held must be of the same kind, or an error is thrown. A new sound whose engine
// sound is missing or not loaded is rebuilt from "placeholder" under the same name and caption.
template <typename Sound>
Sound* GameNode::GetCaptionedSound(const char* name, const char* file, uint32_t captionNumber,
                                   bool streamed) {
  if (GameSound* found = m_sounds.Find(name)) {
    Sound* same = dynamic_cast<Sound*>(found);
    if (!same) ThrowErrorText("Error: Sound '%s' is of another kind\n", name);
    return same;
  }
  auto sound = std::make_unique<Sound>(name, file, m_caption.get(), captionNumber, true, streamed);
  const Qel::Sound* engine = sound->GetEngineSound();
  if (!engine || !engine->IsLoaded()) {
    sound.reset();
    sound = std::make_unique<Sound>(name, "placeholder", m_caption.get(), captionNumber, true, streamed);
  }
  // The pointer is taken before the move, which empties the unique_ptr.
  Sound* made = sound.get();
  m_sounds.Add(std::move(sound));
  return made;
}

CCSound* GameNode::GetCCSound(const char* name, const char* file, uint32_t captionNumber, bool streamed) {
  return GetCaptionedSound<CCSound>(name, file, captionNumber, streamed);
}

LipSyncSound* GameNode::GetLipSyncSound(const char* name, const char* file, uint32_t captionNumber,
                                        bool streamed) {
  return GetCaptionedSound<LipSyncSound>(name, file, captionNumber, streamed);
}

// True means the sound is still playing and was kept; false means it was deleted or was null.
bool GameNode::ReleaseSound(GameSound* sound) {
  if (!sound) return false;
  const Qel::Sound* engine = sound->GetEngineSound();
  if (engine && engine->IsPlaying()) return true;
  m_sounds.Delete(sound);
  return false;
}

// The node owns each timer until it is destroyed. Each one reports its starts to m_timerStarted,
// so the next Update polls the timers.
GameTimer* GameNode::AddTimer(const char* name, uint32_t duration) {
  m_timers.push_back(std::make_unique<GameTimer>(name, duration));
  m_timers.back()->ReportStartsTo(&m_timerStarted);
  return m_timers.back().get();
}

// An attached overlay answers alone; otherwise the HUD, then any active object under the cursor.
bool GameNode::IsPointerOverActive() {
  if (m_overlay) return m_overlay->UpdateRollover();
  if (m_hud && m_hud->UpdateRollover()) return true;
  Qel::Point2 at;
  m_cursor.GetPosition(at);
  return m_objects.FindActiveAt(at.X(), at.Y()) != nullptr;
}

// The dialog is built once and reused. The GameNode versions are called directly, so overrides of
// ShowOverlay are not used.
void GameNode::OpenQuitDialog(const char* soundName, const char* captionName, int32_t lineNumber) {
  if (!m_quitDialog)
    m_quitDialog = std::make_unique<YesNoDialog>("quitOverlay", "DialogBox", "Pilo_yes", "Pilo_no");
  if (lineNumber != 0) m_quitDialog->SetPrompt(soundName, captionName, lineNumber);
  GameNode::ShowOverlay(m_quitDialog.get());
  m_quitDialogOpen = true;
}

// The open flag is cleared even when no dialog exists.
void GameNode::CloseQuitDialog() {
  if (m_quitDialog) GameNode::HideOverlay(m_quitDialog.get());
  m_quitDialogOpen = false;
}
