// The music game's node: activation, the frame's update, the clicks and the node's events.
#include "game3/Game3Node.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/DatabaseManager.h"
#include "core/EventManager.h"
#include "core/Trace.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"
#include "framework/app/MainApp.h"
#include "framework/app/MouseCursor.h"
#include "framework/app/MoviePlayer.h"
#include "framework/app/NodeId.h"
#include "framework/app/ValueTokenizer.h"
#include "framework/clickables/ButtonSeries.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/GameButton.h"
#include "framework/nodes/GameTimer.h"
#include "framework/objects/NumberedName.h"
#include "framework/objects/SpriteObject.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/PlayerData.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/GameSound.h"
#include "game3/Game3Clam.h"
#include "game3/Game3Recorder.h"
#include "game3/Game3Text.h"
#include "graphics/scene/SceneObject.h"
#include "platform/win/kernel/AsciiCase.h"
#include "sound/Sound.h"

using game3::Is;

namespace {

// The main timer runs only once every track has finished, while the main character shows animation
// 7 and no song plays. It starts with m_stopDelay, and on expiry OnTimer sets the character's
// animation to 8.
constexpr const char* kTimerName = "game3Timer";
constexpr uint32_t kTimerDuration = 500;
constexpr const char* kLoadingPicture = "loading_gen1";
// Cursor kind shown while a song change is pending; ChangeSong sets the node's cursor kind back to
// 0.
constexpr int32_t kWaitCursor = 12;
constexpr uint32_t kHelpPage = 9;

// A head and body pair for one speaker slot. The slot's index in kSpeakers is the speaker number
// that QueuedLine and IsSpeakerTalking use.
struct Speaker {
  const char* head;
  const char* body;
};
constexpr Speaker kSpeakers[] = {
    {"dialogue_oskelhead", "blank_head"}, {"dialogue_orvelhead", "blank_head"},
    {"dialogue_teshhead", "blank_head"},  {"dialogue_fizwinhead", "blank_head2"},
    {"dialogue_pertuhead", "blank_head"}, {"dialogue_lirrahead", "blank_head"},
    {"dialogue_humbohead", "blank_head"}, {"dialogue_pilohead", "NPCPilo"},
    {"blank_head", "blank_head"},
};

// Name is the line's name, and CCSound::LineNumberOf derives the line number from it when the line
// is queued.
struct QueuedLine {
  uint32_t speaker;
  const char* name;
};
// Queued in this order on a first visit. kLaterVisitLines replaces it on later visits.
constexpr QueuedLine kFirstVisitLines[] = {
    {7, "3020"}, {0, "3030"}, {1, "3033"}, {2, "3032"}, {3, "3035"}, {4, "3036"}, {5, "3034"},
    {6, "3031"}, {0, "3040"}, {7, "3050"}, {0, "3060"}, {7, "3070"}, {0, "3080"}, {0, "3081"},
};
constexpr QueuedLine kLaterVisitLines[] = {{7, "3160"}, {7, "3090"}, {0, "3100"}, {7, "3050"}, {0, "4160"}};
// Queued when exit1 is clicked; on a first visit kFirstVisitExitLine follows them.
constexpr QueuedLine kExitLines[] = {{0, "3190"}, {6, "3211"}, {3, "3220"}};
constexpr QueuedLine kFirstVisitExitLine = {8, "6002"};

// ClickHelp draws from this order three lines per click.
constexpr int32_t kHelpList[] = {3082, 3083, 3084, 3085, 3086, 3087, 3088, 3089,
                                 3130, 3150, 3170, 3180, 3182, 3183, 3185, 3186};
struct HelpPage {
  int32_t line;
  int32_t page;
};
// Maps a help line to its help page. Each line in kHelpList has an entry here; a line without one
// would reach QueueHelpLine with page 0 and an empty name.
constexpr HelpPage kHelpPages[] = {
    {3082, 1},  {3083, 5},  {3084, 6},  {3085, 7},  {3086, 8},  {3087, 9},  {3088, 1},
    {3089, 12}, {3130, 2},  {3150, 0},  {3170, 2},  {3180, 3},  {3181, 12}, {3182, 12},
    {3183, 11}, {3184, 11}, {3185, 10}, {3186, 10}, {3187, 12}, {3188, 10},
};

void Stop(GameSound* sound) {
  if (sound) sound->Stop();
}

// Returns "" for a null sound or a sound without an engine sound, so Is and TrackOfSoundName
// always get a string.
const char* SoundName(const GameSound* sound) {
  const Qel::Sound* engine = sound ? sound->GetEngineSound() : nullptr;
  return engine ? engine->GetId().c_str() : "";
}

}  // namespace

Game3Node::Game3Node()
    : ProgressNode(kNodeId), m_mainTimer(std::make_unique<GameTimer>(kTimerName, kTimerDuration)) {}

Game3Node::~Game3Node() = default;

SpriteObject* Game3Node::FindSprite(const char* name) const {
  return dynamic_cast<SpriteObject*>(FindObject(name));
}

Clickable* Game3Node::FindClickable(const char* name) const {
  return dynamic_cast<Clickable*>(FindObject(name));
}

void Game3Node::SetAnimationOf(const char* name, uint32_t animation) {
  if (SpriteObject* object = FindSprite(name)) object->SetAnimation(animation, 0);
}

// The level list and sets are read before the visit lines, tracks, clams and song. LoadSong
// depends on m_songs and m_songIndex, which only the level list fills.
void Game3Node::Activate() {
  m_recorder.reset();
  m_mode = kReadingLevelList;
  RoomNode::Activate();
  m_firstFrame = true;
  m_exiting = false;
  SetName("Tribal Music");
  Qel::DatabaseManager::GetInstance()->AddDatabase("GAME3");
  SetQuitAllowed(false);

  const char* objectFile = GetApp().IsLowSpec() ? kObjectFileLowSpec : kObjectFile;
  LoadObjects(objectFile);
  // The node cannot start without the character it waits on.
  RequireObject<SpriteObject>(kMainCharacter, kObjectFile);

  ReadLevelData();
  QueueVisitLines();
  // Exit stays disabled until the main character's intro animation 5 ends; OnAnimationEnded
  // enables it then.
  if (Clickable* exit = FindClickable("exit1")) exit->ClearEnabled();

  ResetTracks();
  FindClamsAndSparkles();
  m_meter = std::make_unique<RecordMeter>(*this);
  m_recorder = std::make_unique<InputTraceList>(*this);

  m_songChangePending = false;
  if (m_songIndex < m_songs.size()) {
    LoadSong(m_songs[m_songIndex].c_str());
  } else {
    Qel::Trace("WARN: Game3: the level list names no song\n");
    m_mode = kFreePlay;
  }
  // The first speech stop outside an exit starts the song once, after which the flag is cleared.
  m_startSongAfterIntro = true;

  // Shuffling happens only in rooms that contain the shuffle button.
  if (FindObject("sets_randomize")) RandomizeSetObjects();
  m_percussionOn = false;

  RestoreClickSounds(true);

  m_helpLines.Clear();
  for (const int32_t line : kHelpList) m_helpLines.Add(line);
  // The first request starts at the first line.
  m_helpLines.SetCurrentIndex(m_helpLines.Count() - 1);

  // OnSoundFinished clears m_introSound when the ditty ends, and Deactivate never releases it with
  // the sets.
  m_introSound = GetSound("introDitty", "Intro_ditty_v2_22k", false);
  if (m_introSound) m_introSound->Play(false, true);
}

// m_stopDelay is 500 ms unless the level list gives "ttl_pilo".
void Game3Node::ReadLevelData() {
  // Nothing plays yet, so the main character does not dance before the first song is loaded.
  m_finished.fill(true);
  m_songs.clear();
  m_songIndex = 0;
  m_stopDelay = 500;
  if (!ReadInMode(kReadingLevelList, "GAME3_LevelList"))
    Qel::Trace("WARN: Game3: no level list 'GAME3_LevelList'\n");
  LoadRoomData("GAME3_roomdata", "Tribal");
  for (int slot = 0; slot < kSpeakerCount; ++slot)
    SetSpeaker(slot, kSpeakers[slot].body, kSpeakers[slot].head, nullptr, 0, 0);
  SetSpeakersRaised(false);

  m_setIndex = -1;
  if (!ReadInMode(kReadingSets, "GAME3_object_set_sounds"))
    Qel::Trace("WARN: Game3: no sound sets 'GAME3_object_set_sounds'\n");
  m_setIndex = 0;
  m_percussionRestart = false;
}

// The first-time flag is cleared here, so the next visit gets the later lines. m_firstVisit is
// kept for the exit lines and the exit movie.
void Game3Node::QueueVisitLines() {
  if (Entry().firstTime) {
    ActivePlayerData.SetPlayersFirstTime(kNodeId, 0);
    for (const QueuedLine& line : kFirstVisitLines)
      QueueLine(line.speaker, line.name, CCSound::LineNumberOf(line.name));
    m_firstVisit = true;
  } else {
    for (const QueuedLine& line : kLaterVisitLines)
      QueueLine(line.speaker, line.name, CCSound::LineNumberOf(line.name));
    m_firstVisit = false;
  }
}

// Track i's toggle is a series of the objects "loopToggle<i>_0" and "loopToggle<i>_1". Its visible
// index, 0 or 1, is the track's part.
void Game3Node::ResetTracks() {
  for (int i = 0; i < kTrackCount; ++i) {
    CharacterTrack& track = m_tracks[static_cast<size_t>(i)];
    track.oneShot = nullptr;
    track.loopSound = nullptr;
    track.character = nullptr;
    track.noteStart = 0;
    track.noteEnd = 0;
    track.noteIndex = -1;
    track.changeRequested = false;
    track.loopCount = 0;
    track.notes.clear();
    track.loopToggle = std::make_unique<ButtonSeries>();
    for (int part = 0; part < 2; ++part) {
      char name[32];
      std::snprintf(name, sizeof name, "loopToggle%d_%d", i, part);
      track.loopToggle->Add(FindObject(name));
    }
  }
}

// Each clam listens for game-object events so its timer's expiry reaches HandleEvent. Sparkles
// stay hidden until a set object is clicked.
void Game3Node::FindClamsAndSparkles() {
  for (int i = 0; i < kClamCount; ++i) {
    auto clam = std::make_unique<Clam>(i, FindSprite(NumberedName("clam%d", i).c_str()));
    Qel::EventManager::GetInstance()->AddListener(kEventGameObject, clam.get());
    m_clams[static_cast<size_t>(i)] = std::move(clam);
  }

  for (int i = 0; i < kSparkleCount; ++i) {
    SpriteObject* sparkle = FindSprite(NumberedName("sparkles%d", i).c_str());
    if (sparkle && sparkle->GetSceneObject()) sparkle->GetSceneObject()->Hide();
    m_sparkles[static_cast<size_t>(i)] = sparkle;
  }
}

// SetTxtValue routes each key by m_mode, so the mode has to be set before loading.
bool Game3Node::ReadInMode(Mode mode, const char* name) {
  m_mode = mode;
  return LoadTxtData(name);
}

// A "default" matches only songs already read, so it must follow its "song" line; with no match
// the index stays unchanged. In a set, a sound's position is the set-object number used by
// ClickSetObject. A null sound is still stored so later positions stay aligned.
void Game3Node::SetTxtValue(const char* key, const char* value) {
  if (!key || !value) return;
  if (m_mode == kReadingLevelList) {
    if (Is(key, "song")) {
      m_songs.emplace_back(value);
    } else if (Is(key, "default")) {
      for (size_t i = 0; i < m_songs.size(); ++i) {
        if (plat::EqualsIgnoringCase(m_songs[i], value)) {
          m_songIndex = static_cast<uint32_t>(i);
          break;
        }
      }
    } else if (Is(key, "ttl_pilo")) {
      m_stopDelay = ValueTokenizer::DecimalValue(value);
    }
  } else if (m_mode == kReadingSets) {
    if (Is(key, "new_set")) {
      m_sets.emplace_back();
    } else if (m_sets.empty()) {
      Qel::Trace("WARN: Game3: the sound '%s' comes before the first set and was ignored\n", key);
    } else {
      GameSound* sound = GetSound(key, value, false);
      if (sound && sound->GetEngineSound()) sound->GetEngineSound()->SetVolume(1.0f);
      m_sets.back().push_back(sound);
    }
  } else {
    ReadSongValue(key, value);
  }
}

// A sound listed in several sets is stopped and released once. The intro ditty and the click sound
// are skipped.
void Game3Node::Deactivate() {
  // First, so that a run in progress posts and records nothing while the rest goes.
  m_recorder.reset();
  for (CharacterTrack& track : m_tracks) track.loopToggle.reset();
  m_meter.reset();
  UnloadSong();
  m_songs.clear();
  std::vector<GameSound*> released;
  for (std::vector<GameSound*>& set : m_sets) {
    for (GameSound* sound : set) {
      if (!sound || sound == m_introSound || sound == GetClickSound() ||
          std::find(released.begin(), released.end(), sound) != released.end())
        continue;
      Stop(sound);
      released.push_back(sound);
      ReleaseSound(sound);
    }
  }
  m_sets.clear();
  for (auto& clam : m_clams) clam.reset();
  m_sparkles.fill(nullptr);
  m_mainTimer->Stop(false);
  Qel::DatabaseManager::GetInstance()->RemoveDatabase("GAME3");
  ProgressNode::Deactivate();
}

// While paused, only the base update runs.
void Game3Node::Update() {
  if (GetApp().IsPaused()) {
    ProgressNode::Update();
    return;
  }

  const uint32_t now = GameClock::Instance().GetTime();
  if (m_meter) {
    m_meter->Update(now);
    // A recording or a replay that ended by itself ends as the stop button would end it.
    if (m_recorder && m_recorder->IsIdle() && m_meter->IsActive()) ClickRecorderButton("rec_stop");
  }

  // Track i's character hides while speaker i talks.
  for (int i = 0; i < kTrackCount; ++i) {
    Clickable* character = m_tracks[static_cast<size_t>(i)].character;
    if (character && character->GetSceneObject()) {
      if (IsSpeakerTalking(i)) {
        character->GetSceneObject()->Hide();
      } else {
        character->GetSceneObject()->Show();
      }
    }
  }

  if (!m_exiting) {
    SpriteObject* pilo = FindSprite(kMainCharacter);
    // The first frame plays the intro animation 5. m_introTalk then blocks most clicks until the
    // speech stops or Space skips it.
    if (m_firstFrame) {
      m_firstFrame = false;
      if (pilo) pilo->SetAnimation(5, 0);
      m_introTalk = true;
    }
    // While any track still sounds, the character dances with 6, or 7 when coming from 8. Once all
    // are finished on 7, the timer starts; a stop delay of 0 or less gives 1 ms.
    bool allFinished = true;
    for (const bool finished : m_finished) allFinished = allFinished && finished;
    if (pilo) {
      const uint32_t animation = pilo->GetAnimationId();
      if (!allFinished && animation != 6 && animation != 7) {
        pilo->SetAnimation(animation == 8 ? 7 : 6, 0);
      } else if (allFinished && !m_mainTimer->IsActive() && animation == 7 && m_mode != kSongPlaying) {
        m_mainTimer->Start(static_cast<uint32_t>(m_stopDelay > 0 ? m_stopDelay : 1));
      }
    }
    // After a click the counter goes 0, 1, 2 over two updates, and the third update changes the
    // song. The update after that resumes play if a song was playing.
    if (m_songChangePending) {
      if (m_songChangeCounter == 2) {
        ChangeSong();
      } else {
        ++m_songChangeCounter;
      }
    } else if (m_resumeAfterChange) {
      PlaySong();
      m_resumeAfterChange = false;
    }
    for (auto& clam : m_clams) {
      if (clam) clam->Update();
    }
  }

  if (m_mode != kSongPlaying) {
    if (SpriteObject* trigger = FindSprite("PlaySongTrigger")) trigger->ReplayAnimation(0);
  }
  if (!m_percussionOn) {
    if (SpriteObject* play = FindSprite("prec_play")) play->ReplayAnimation(0);
  }

  UpdateRecorderButtons();
  m_mainTimer->Poll();
  ProgressNode::Update();
}

// Animation 2 marks the running recorder button. Idle buttons return to 0 unless hovered. Song
// buttons are disabled during a recording or replay.
void Game3Node::UpdateRecorderButtons() {
  const bool recording = m_recorder && m_recorder->IsRecording();
  const bool replaying = m_recorder && m_recorder->IsReplaying();
  auto* record = FindClickable("rec_record");
  auto* replay = FindClickable("rec_play");
  if (recording) {
    if (record && record->GetAnimationId() != 2) record->SetAnimation(2, 0);
  } else if (replaying) {
    if (replay && replay->GetAnimationId() != 2) replay->SetAnimation(2, 0);
  } else {
    for (Clickable* button : {record, replay}) {
      if (button && !button->IsHovered() && button->GetAnimationId() != 0) button->SetAnimation(0, 0);
    }
  }
  const bool idle = !recording && !replaying;
  for (const char* name : {"NextSong", "PrevSong"}) {
    auto* button = dynamic_cast<GameButton*>(FindObject(name));
    if (!button) continue;
    if (idle && !button->IsEnabled()) {
      button->Enable();
    } else if (!idle && button->IsEnabled()) {
      button->Disable();
    }
  }
}

// The index wraps both ways. Example: 3 songs, index 0, backward gives (0+3-1)%3 = 2. The
// trigger's animation number equals the song index. The cursor disabled by the click is re-enabled
// here.
void Game3Node::ChangeSong() {
  StopSong();
  UnloadSong();
  const auto count = static_cast<uint32_t>(m_songs.size());
  if (count > 0) {
    m_songIndex = m_songChangeForward ? (m_songIndex + 1) % count : (m_songIndex + count - 1) % count;
    LoadSong(m_songs[m_songIndex].c_str());
  } else {
    Qel::Trace("WARN: Game3: no song to change to\n");
  }
  if (SpriteObject* trigger = FindSprite("PlaySongTrigger")) trigger->SetAnimation(m_songIndex, 0);
  m_songChangePending = false;
  MouseCursor::Instance().SetEnabled(true);
  SetNodeCursorKind(0);
}

// Only the first clam whose button is hit is pressed.
void Game3Node::OnLeftButtonDown(const InputEventInfo& input) {
  if (GetApp().IsPaused()) return;
  for (int i = 0; i < kClamCount; ++i) {
    GenericObject* button = FindObject(NumberedName("clam%d_button", i).c_str());
    if (button && button->HitTest(input.position.X(), input.position.Y())) {
      if (m_clams[static_cast<size_t>(i)]) m_clams[static_cast<size_t>(i)]->Press();
      return;
    }
  }
}

// Any button-up releases every clam that has a button; clams not held ignore it.
void Game3Node::OnLeftButtonUp(const InputEventInfo& /*input*/) {
  if (GetApp().IsPaused()) return;
  for (int i = 0; i < kClamCount; ++i) {
    if (FindObject(NumberedName("clam%d_button", i).c_str()) && m_clams[static_cast<size_t>(i)])
      m_clams[static_cast<size_t>(i)]->Release();
  }
}

void Game3Node::OnChar(uint16_t code) {
  // A skipped introduction frees the instruments at once.
  const bool skipsTalk = code == kSpace && !IsFirstFrames();
  HandleKeys(code, {});
  if (skipsTalk) m_introTalk = false;
}

// Marks the sound's track as finished; once all tracks are finished, Update stops the dance.
void Game3Node::OnSoundFinished(GameSound* sound) {
  const char* name = SoundName(sound);
  const int track = game3::TrackOfSoundName(name);
  if (track >= 0) m_finished[static_cast<size_t>(track)] = true;
  if (sound && sound == m_introSound) m_introSound = nullptr;
  ProgressNode::OnSoundFinished(sound);
}

// "TickTime" loops drive OnTick. A track's loop restarts its character on animation 3.
void Game3Node::OnSoundLooped(GameSound* sound) {
  const char* name = SoundName(sound);
  if (Is(name, "TickTime")) {
    OnTick();
  } else {
    const int track = game3::TrackOfSoundName(name);
    if (track >= 0) {
      if (Clickable* character = m_tracks[static_cast<size_t>(track)].character)
        character->SetAnimation(3, 2);
    }
  }
  ProgressNode::OnSoundLooped(sound);
}

// Returning from the first-visit exit movie leads to the hub.
void Game3Node::Resume(void* data) {
  if (data && Is(static_cast<const char*>(data), kMovie))
    ChangeNodeWithLoadingScreen(kNodeHub, kLoadingPicture);
  ProgressNode::Resume(data);
}

void Game3Node::OnTimer(GameTimer* timer) {
  if (timer == m_mainTimer.get()) {
    m_mainTimer->Stop(false);
    SetAnimationOf(kMainCharacter, 8);
  }
  ProgressNode::OnTimer(timer);
}

// Values 80 to 99 of 100 pick a variant, 60% of them animation 1. Overall that gives 80% animation
// 0, 12% animation 1 and 8% animation 2.
void Game3Node::ChooseIdle(SpriteObject* object) {
  if (!object) return;
  uint32_t animation = 0;
  if (std::rand() % 100 >= 80) animation = std::rand() % 100 < 60 ? 1 : 2;
  object->SetAnimation(animation, 0);
}

// On each fifth loop of a track's character (loopCount 4 to 5, reset to 0), its loop sound and
// animation restart together.
void Game3Node::OnAnimationLooped(GenericObject* object) {
  const int index = object ? game3::TrackOfObjectName(object->GetName()) : -1;
  if (index >= 0) {
    CharacterTrack& track = m_tracks[static_cast<size_t>(index)];
    if (track.character == object && ++track.loopCount >= 5) {
      track.loopCount = 0;
      if (track.loopSound) {
        track.loopSound->Stop();
        track.loopSound->Play(true, true);
      }
      track.character->SetAnimation(track.character->GetAnimationId(), 0);
    }
  }
  ProgressNode::OnAnimationLooped(object);
}

// The main character's animations 0 to 2 chain into further idles, and the end of 5 starts the
// intro speech. A track character idles only once its track has finished.
void Game3Node::OnAnimationEnded(GenericObject* object) {
  if (object && Is(object->GetName(), kMainCharacter)) {
    auto* pilo = dynamic_cast<SpriteObject*>(object);
    const uint32_t animation = pilo ? pilo->GetAnimationId() : 0;
    if (animation <= 2) {
      ChooseIdle(pilo);
    } else if (animation == 5) {
      StartSpeech(0, false, true);
      if (Clickable* exit = FindClickable("exit1")) exit->Enable();
    }
  } else if (object) {
    const int index = game3::TrackOfObjectName(object->GetName());
    if (index >= 0 && m_finished[static_cast<size_t>(index)]) ChooseIdle(dynamic_cast<SpriteObject*>(object));
  }
  ProgressNode::OnAnimationEnded(object);
}

// A stop during an exit leaves the room, through the movie on a first visit. Any other stop ends
// the intro talk. HelpClosed resumes the clocks paused by ClickHelp.
void Game3Node::OnSpeechEvent(int id, void* data) {
  if (id == EventId::SpeechStopped) {
    if (m_exiting) {
      if (m_firstVisit) {
        MoviePlayer::Instance().Play(kMovie);
      } else {
        ChangeNodeWithLoadingScreen(kNodeHub, kLoadingPicture);
      }
    } else {
      m_introTalk = false;
      SetAnimationOf(kMainCharacter, 0);
      if (m_startSongAfterIntro) {
        m_startSongAfterIntro = false;
        PlaySong();
      }
    }
  } else if (id == EventId::HelpClosed) {
    const uint32_t now = GameClock::Instance().GetTime();
    if (m_recorder) m_recorder->ResumeClock(now);
    if (m_meter) m_meter->ResumeClock(now);
  }
  ProgressNode::OnSpeechEvent(id, data);
}

// Null for an index of -1, an index past the end, or an empty percussion list.
GameSound* Game3Node::CurrentPercussion() const {
  if (m_percussionIndex < 0 || static_cast<size_t>(m_percussionIndex) >= m_percussion.size()) return nullptr;
  return m_percussion[static_cast<size_t>(m_percussionIndex)];
}

// Only characters off animation 0 have their sounds stopped and are reset.
void Game3Node::SilenceTracksAndPercussion() {
  for (CharacterTrack& track : m_tracks) {
    if (track.character && track.character->GetAnimationId() != 0) {
      Stop(track.oneShot);
      Stop(track.loopSound);
      track.character->SetAnimation(0, 0);
    }
  }
  Stop(CurrentPercussion());
  m_percussionOn = false;
}

// Off during a replay; stop and activation turn them on.
void Game3Node::RestoreClickSounds(bool on) {
  if (Clickable* next = FindClickable("prec_next")) next->SetClickSound(on ? "TM_change_drumbeat" : nullptr);
  if (Clickable* prev = FindClickable("prec_prev")) prev->SetClickSound(on ? "TM_change_drumbeat" : nullptr);
  if (Clickable* random = FindClickable("sets_randomize"))
    random->SetClickSound(on ? "TM_spiral_button_click" : nullptr);
}

// 0 or 1 from the toggle's visible object, or -1 without a toggle.
int32_t Game3Node::PartOf(CharacterTrack& track) {
  return track.loopToggle ? track.loopToggle->GetVisibleIndex() : -1;
}

// Two advances are enough to reach either part of a two-object series. The loop also stops if an
// advance fails.
void Game3Node::StepToggleTo(CharacterTrack& track, int32_t part) {
  if (!track.loopToggle) return;
  for (int step = 0; step < 2 && track.loopToggle->GetVisibleIndex() != part; ++step) {
    if (!track.loopToggle->Advance(track.loopToggle->GetVisible())) break;
  }
}

// After the advance, PartOf gives the new part, and the other part's sound is stopped: new part 0
// stops the loop sound, part 1 the one-shot. True makes OnObjectClicked return before the base
// class.
bool Game3Node::HandleLoopToggle(GenericObject* object) {
  for (CharacterTrack& track : m_tracks) {
    if (!track.loopToggle || track.loopToggle->GetVisible() != object) continue;
    track.loopToggle->Advance(object);
    Stop(PartOf(track) == 0 ? track.loopSound : track.oneShot);
    if (track.character) track.character->SetAnimation(0, 0);
    return true;
  }
  return false;
}

// The recorder and meter clocks pause here; HelpClosed in OnSpeechEvent resumes them. Only the
// first of the three queued lines has first set.
void Game3Node::ClickHelp() {
  const uint32_t now = GameClock::Instance().GetTime();
  if (m_recorder) m_recorder->PauseClock(now);
  if (m_meter) m_meter->PauseClock(now);
  bool first = true;
  for (int i = 0; i < 3; ++i) {
    const int32_t line = m_helpLines.Next();
    int32_t page = 0;
    std::string name;
    for (const HelpPage& entry : kHelpPages) {
      if (entry.line == line) {
        page = entry.page;
        name = std::to_string(line);
      }
    }
    QueueHelpLine(name.c_str(), line, page, first);
    first = false;
  }
  OpenHelpScreen("", kHelpPage);
}

// The number is the name's suffix, and the sprite's animation selects the set. Example:
// "sets_objects03" showing animation 2 plays m_sets[2][3] and shows sparkle 3.
void Game3Node::ClickSetObject(GenericObject* object, const char* name) {
  const int number = std::atoi(name + std::strlen("sets_objects"));
  auto* sprite = dynamic_cast<SpriteObject*>(object);
  const uint32_t set = sprite ? sprite->GetAnimationId() : 0;
  if (number >= 0 && number < kSparkleCount) {
    if (SpriteObject* sparkle = m_sparkles[static_cast<size_t>(number)]) {
      if (sparkle->GetSceneObject()) sparkle->GetSceneObject()->Show();
      sparkle->SetAnimation(0, 0);
    }
  }
  if (set < m_sets.size() && number >= 0 && static_cast<size_t>(number) < m_sets[set].size()) {
    GameSound* sound = m_sets[set][static_cast<size_t>(number)];
    if (sound) {
      sound->Stop();
      sound->Play(false, true);
    }
  }
}

// Walks "sets_objects00", "sets_objects01" and so on until the first name that is missing.
void Game3Node::RandomizeSetObjects() {
  for (int i = 0;; ++i) {
    auto* object = FindSprite(NumberedName("sets_objects%02d", i).c_str());
    if (!object) break;
    const int count = object->GetAnimationCount();
    if (count <= 0) {
      Qel::Trace("WARN: Game3: '%s' has no animations\n", object->GetName());
      continue;
    }
    object->SetAnimation(static_cast<uint32_t>(std::rand() % count), 0);
  }
}

// Stop ends any run and returns to free play. Play and record start only from an idle recorder and
// silence everything first. A recording starts with a captured state.
void Game3Node::ClickRecorderButton(const char* name) {
  const uint32_t now = GameClock::Instance().GetTime();
  if (Is(name, "rec_stop")) {
    if (m_recorder) m_recorder->Stop();
    StopSong();
    m_mode = kFreePlay;
    SilenceTracksAndPercussion();
    if (m_meter) m_meter->SetActive(false);
    RestoreClickSounds(true);
  } else if (Is(name, "rec_play")) {
    if (!m_recorder || !m_recorder->IsIdle()) return;
    // The song and the parts still sounding go quiet before the replay brings its own.
    StopSong();
    SilenceTracksAndPercussion();
    m_mode = kReplaying;
    m_recorder->StartReplay();
    if (m_meter) m_meter->Start(RecordMeter::kReplayBar, now);
    RestoreClickSounds(false);
  } else if (Is(name, "rec_record")) {
    if (!m_recorder || !m_recorder->IsIdle()) return;
    StopSong();
    SilenceTracksAndPercussion();
    m_mode = kRecording;
    m_recorder->StartRecording(CaptureTraceState(0x1F));
    if (m_meter) m_meter->Start(RecordMeter::kRecordBar, now);
  }
}

// kCaptured is always set. Bit i of toggles is set when track i is on part 1; for example, tracks
// 0 and 2 on part 1 give 5.
Game3Node::TraceState Game3Node::CaptureTraceState(uint32_t flags) {
  TraceState state;
  state.flags = flags | TraceState::kCaptured;
  if (flags & TraceState::kToggles) {
    for (int i = 0; i < kTrackCount; ++i) {
      if (PartOf(m_tracks[static_cast<size_t>(i)]) == 1) state.toggles |= 1u << i;
    }
  }
  if (flags & TraceState::kSong) state.songIndex = static_cast<int32_t>(m_songIndex);
  if (flags & TraceState::kPercussion) state.percussionIndex = m_percussionIndex;
  if (flags & TraceState::kSetObjects) {
    for (int i = 0; i < 8; ++i) {
      SpriteObject* object = FindSprite(NumberedName("sets_objects%02d", i).c_str());
      state.setObjects[i] = object ? static_cast<uint8_t>(object->GetAnimationId()) : 0;
    }
  }
  return state;
}

// The song changes only for a valid index that differs from the current one. Percussion and
// toggles are applied only where valid.
void Game3Node::ApplyTraceState(const TraceState& state) {
  if ((state.flags & TraceState::kSong) && state.songIndex >= 0 &&
      static_cast<size_t>(state.songIndex) < m_songs.size() &&
      static_cast<uint32_t>(state.songIndex) != m_songIndex) {
    const int32_t mode = m_mode;
    StopSong();
    m_mode = kFreePlay;
    for (CharacterTrack& track : m_tracks) {
      if (track.character && track.character->GetAnimationId() != 0) {
        Stop(track.oneShot);
        Stop(track.loopSound);
        track.character->SetAnimation(0, 0);
      }
    }
    Stop(CurrentPercussion());
    m_percussionOn = false;
    if (m_meter) m_meter->SetForm(RecordMeter::kReplayBar);
    UnloadSong();
    m_songIndex = static_cast<uint32_t>(state.songIndex);
    LoadSong(m_songs[m_songIndex].c_str());
    if (SpriteObject* trigger = FindSprite("PlaySongTrigger")) trigger->SetAnimation(m_songIndex, 0);
    m_songChangePending = false;
    // The replay goes on in its own mode.
    if (mode == kReplaying) m_mode = kReplaying;
  }
  if (state.flags & TraceState::kSetObjects) {
    for (int i = 0; i < 8; ++i) {
      if (SpriteObject* object = FindSprite(NumberedName("sets_objects%02d", i).c_str()))
        object->SetAnimation(state.setObjects[i], 0);
    }
  }
  if ((state.flags & TraceState::kPercussion) && state.percussionIndex != m_percussionIndex &&
      state.percussionIndex >= 0 && static_cast<size_t>(state.percussionIndex) < m_percussion.size()) {
    m_percussionIndex = state.percussionIndex;
    SetAnimationOf("prec_play", static_cast<uint32_t>(m_percussionIndex));
  }
  if (state.flags & TraceState::kToggles) {
    for (int i = 0; i < kTrackCount; ++i)
      StepToggleTo(m_tracks[static_cast<size_t>(i)], (state.toggles >> i) & 1u ? 1 : 0);
  }
}

// While exiting, or with no object, only the base class sees the click. Clicks on help,
// characters, loop toggles, the trigger, song buttons, set objects, percussion and sets act only
// when the intro talk is over.
void Game3Node::OnObjectClicked(GenericObject* object) {
  const char* name = object ? object->GetName() : "";
  if (m_exiting || !object) {
    ProgressNode::OnObjectClicked(object);
    return;
  }
  const bool free = !m_introTalk;
  const auto startsWith = [name](const char* prefix) { return plat::StartsWithIgnoringCase(name, prefix); };

  if (Is(name, "help")) {
    if (free) ClickHelp();
  } else if (startsWith("char")) {
    if (free && m_mode != kSongPlaying) {
      const int index = game3::TrackOfObjectName(name);
      if (index >= 0) ToggleCharacter(index);
    }
  } else if (startsWith("loopToggle")) {
    if (free && m_mode != kSongPlaying && HandleLoopToggle(object)) return;
  } else if (Is(name, "PlaySongTrigger")) {
    if (!free) return;
    if (m_mode == kSongPlaying) {
      StopSong();
    } else {
      PlaySong();
    }
    return;
  } else if (Is(name, "NextSong") || Is(name, "PrevSong")) {
    if (!free) return;
    // The change happens in Update; the cursor is disabled until ChangeSong re-enables it.
    m_songChangePending = true;
    m_songChangeCounter = 0;
    m_resumeAfterChange = m_mode == kSongPlaying;
    m_songChangeForward = Is(name, "NextSong");
    SetNodeCursorKind(kWaitCursor);
    MouseCursor::Instance().SetCursor(kWaitCursor);
    MouseCursor::Instance().Show();
    MouseCursor::Instance().SetEnabled(false);
    m_percussionOn = false;
    return;
  } else if (startsWith("sets_objects")) {
    if (free) ClickSetObject(object, name);
  } else if (Is(name, "prec_next") || Is(name, "prec_prev")) {
    // Wraps like the songs. Example: 4 beats, index 3 with next gives 0.
    if (free && CurrentPercussion()) {
      if (IsSoundPlaying(CurrentPercussion())) m_percussionRestart = true;
      const auto count = static_cast<int32_t>(m_percussion.size());
      m_percussionIndex =
          Is(name, "prec_next") ? (m_percussionIndex + 1) % count : (m_percussionIndex + count - 1) % count;
      SetAnimationOf("prec_play", static_cast<uint32_t>(m_percussionIndex));
    }
  } else if (Is(name, "prec_play")) {
    if (free) {
      // Both flags flip together on each click.
      m_percussionRestart = !m_percussionRestart;
      m_percussionOn = !m_percussionOn;
    }
  } else if (Is(name, "sets_next") || Is(name, "sets_prev")) {
    if (free && !m_sets.empty()) {
      const auto count = static_cast<int32_t>(m_sets.size());
      m_setIndex = Is(name, "sets_next") ? (m_setIndex + 1) % count : (m_setIndex + count - 1) % count;
    }
  } else if (Is(name, "exit1")) {
    StopSpeech();
    StopSong();
    for (const QueuedLine& line : kExitLines)
      QueueLine(line.speaker, line.name, CCSound::LineNumberOf(line.name));
    if (m_firstVisit)
      QueueLine(kFirstVisitExitLine.speaker, kFirstVisitExitLine.name,
                CCSound::LineNumberOf(kFirstVisitExitLine.name));
    // The exit finishes when this speech stops; see OnSpeechEvent.
    StartSpeech(0, false, true);
    SetAnimationOf(kMainCharacter, 9);
    m_exiting = true;
    MouseCursor::Instance().Hide();
    if (m_recorder) m_recorder->Stop();
  } else if (Is(name, "sets_randomize")) {
    // In a replay the set comes from the recording's snapshot of the one drawn: a replayed shuffle
    // would draw anew, before or after that snapshot as the replay's frames fall.
    if (!m_recorder || !m_recorder->IsReplaying()) {
      RandomizeSetObjects();
      if (m_recorder && m_recorder->IsRecording())
        m_recorder->RecordState(CaptureTraceState(TraceState::kSetObjects | TraceState::kCaptured));
    }
  } else if (startsWith("rec_")) {
    ClickRecorderButton(name);
  }
  ProgressNode::OnObjectClicked(object);
}
