// The shape game's rules.
#include "game4/Level.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/EventManager.h"
#include "core/Trace.h"
#include "framework/app/GameClock.h"
#include "framework/app/GameEvents.h"
#include "framework/app/ThrowErrorText.h"
#include "framework/app/TxtDataManager.h"
#include "framework/app/ValueTokenizer.h"
#include "framework/clickables/Clickable.h"
#include "framework/nodes/GameNode.h"
#include "framework/nodes/MultiTimer.h"
#include "framework/objects/NumberedName.h"
#include "framework/objects/SpriteObject.h"
#include "framework/sound/GameSound.h"
#include "framework/sound/VariantSound.h"
#include "game4/BubbleList.h"
#include "game4/Moonfish.h"
#include "game4/Sequence.h"
#include "game4/SequenceList.h"
#include "game4/ShapeList.h"
#include "game4/TimingMark.h"
#include "platform/win/kernel/AsciiCase.h"
#include "sound/Sound.h"

namespace {

// The four names under which the point sounds are fetched. Index i names slot i of m_pointSounds
// and, in the same order, the sweet, note, shape and none slots of TimingMark::Sounds.
constexpr const char* kPointSoundNames[] = {"sweetPointsSound", "notePointsSound", "shapePointsSound",
                                            "noPointsSound"};
// Prefixes of timer names that OnTimerExpired compares without regard to case, to tell the opening
// of a mark's sweet window from its closing.
constexpr const char* kSweetStart = "sweetspot_start_";
constexpr const char* kSweetStop = "sweetspot_stop_";

// All tokens of a value, so that a value cut short can be told before anything is made of it.
std::vector<std::string> Tokens(const char* value) {
  ValueTokenizer tokenizer(value);
  std::vector<std::string> tokens;
  while (const char* token = tokenizer.NextToken()) tokens.emplace_back(token);
  return tokens;
}

int32_t Decimal(const std::string& token) {
  return ValueTokenizer::DecimalValue(token.c_str());
}

float Variation(const std::string& token) {
  ValueTokenizer tokenizer(token.c_str());
  return static_cast<float>(tokenizer.NextFloat());
}

}  // namespace

// The level listens for game-object events so that timer expiries reach HandleEvent. The timeout
// stays stopped until a demonstration hands the turn to the player.
Game4Node::Level::Level(GameNode& node, LevelListener& listener) : m_node(node), m_listener(listener) {
  m_timeout.Stop(false);
  Qel::EventManager::GetInstance()->AddListener(kEventGameObject, this);
}

Game4Node::Level::~Level() {
  // Removal is skipped when the event manager no longer exists. The owned objects are then
  // dropped, and the marks' shared sounds are cleared so that no mark keeps a pointer into this
  // level.
  if (Qel::EventManager::Exists()) Qel::EventManager::GetInstance()->RemoveListener(this);
  Unload();
  TimingMark::SetSounds({});
}

// Text data.

void Game4Node::Level::ReadFile(const char* name) {
  // The name is kept only while reading, so that RefuseValue can name the file at fault.
  m_reading = name;
  const bool found = TxtDataManager::Instance().LoadTxtData(name, *this);
  // A missing file is only traced. For a level file, the empty sequence list left by LoadLevel
  // then makes CheckPlayable refuse the level.
  if (!found) Qel::Trace("WARN: Text data '%s' missing.\n", name);
  m_reading.clear();
}

void Game4Node::Level::RefuseValue(const char* key) const {
  ThrowErrorText("The value of '%s' in '%s' is cut short\n", key, m_reading.c_str());
}

void Game4Node::Level::SetTxtValue(const char* key, const char* value) {
  // Null keys or values are ignored, and so are keys not listed below.
  if (!key || !value) return;
  if (plat::EqualsIgnoringCase(key, "settings")) {
    ReadSettings(value);
  } else if (plat::EqualsIgnoringCase(key, "easy_settings")) {
    ReadDifficulty(value, 0);
  } else if (plat::EqualsIgnoringCase(key, "hard_settings")) {
    ReadDifficulty(value, 1);
  } else if (plat::EqualsIgnoringCase(key, "sequences")) {
    ReadSequences(value);
  } else if (plat::EqualsIgnoringCase(key, "metronome")) {
    ValueTokenizer tokens(value);
    const char* file = tokens.NextToken();
    const char* marks = tokens.NextToken();
    // Missing tokens leave empty strings, and empty marks make CheckMetronome accept without
    // probing.
    m_metronomeFile = file ? file : "";
    m_metronomeMarks = marks ? marks : "";
  } else if (plat::EqualsIgnoringCase(key, "timing_mark_sound")) {
    ReadPointSounds(value);
  } else if (plat::EqualsIgnoringCase(key, "sequence_sound")) {
    ValueTokenizer tokens(value);
    // Without a file token, the previous sequence sound stays.
    if (const char* file = tokens.NextToken())
      m_sequenceSound = m_node.GetSound("sequenceSound", file, false);
  } else if (plat::EqualsIgnoringCase(key, "moonfish")) {
    ReadSchool(value);
  } else if (plat::EqualsIgnoringCase(key, "bubbles")) {
    ReadBubbles(value);
  }
}

void Game4Node::Level::ReadSettings(const char* value) {
  ValueTokenizer tokens(value);
  // The count is the number of sequences the player must copy in the level, and it is the divisor
  // of Interpolated.
  m_sequenceCount = tokens.NextInt();
  m_bubbleSteps = tokens.NextInt();
  // The rows may have come first, made with a step count of 1: the level's own count holds.
  if (m_bubbles) {
    m_bubbles->SetStepCount(m_bubbleSteps);
  } else {
    m_bubbles = std::make_unique<BubbleList>(m_bubbleSteps);
  }
  AttachBubbles();
}

void Game4Node::Level::ReadDifficulty(const char* value, int side) {
  ValueTokenizer tokens(value);
  // One integer per setting, in the order window, sweet, shape points, note points, bonus, goes
  // into the easy (0) or hard (1) column.
  for (auto& setting : m_settings) setting[side] = tokens.NextInt();
}

void Game4Node::Level::ReadSequences(const char* value) {
  if (!m_sequences) m_sequences = std::make_unique<SequenceList>();
  // Reading the key again replaces the list. Each sequence gets the rows that exist now, possibly
  // none until AttachBubbles runs.
  m_sequences->DeleteAll();
  for (const std::string& name : Tokens(value)) m_sequences->Add(new Sequence(name.c_str(), m_bubbles.get()));
}

void Game4Node::Level::ReadPointSounds(const char* value) {
  const std::vector<std::string> tokens = Tokens(value);
  TimingMark::Sounds sounds;
  VariantSound** slots[] = {&sounds.sweet, &sounds.note, &sounds.shape, &sounds.none};
  // Tokens come in (file, variation) pairs, and pair i fills slot i. For example, "a 0.1 b" gives
  // sweet a with variation 0.1 and note b with variation 0, and leaves shape and none empty.
  for (size_t i = 0; i < m_pointSounds.size(); ++i) {
    m_pointSounds[i].reset();
    if (2 * i < tokens.size()) {
      GameSound* sound = m_node.GetSound(kPointSoundNames[i], tokens[2 * i].c_str(), false);
      const float variation = 2 * i + 1 < tokens.size() ? Variation(tokens[2 * i + 1]) : 0.0f;
      m_pointSounds[i] = std::make_unique<VariantSound>(sound, variation);
    }
    *slots[i] = m_pointSounds[i].get();
  }
  // The marks must never hold the sounds just replaced.
  TimingMark::SetSounds(sounds);
}

void Game4Node::Level::ReadSchool(const char* value) {
  const std::vector<std::string> tokens = Tokens(value);
  auto shapes = std::make_unique<ShapeList>();
  size_t at = 0;
  // Groups of four are read while the first token names a sprite; the first token that does not
  // begins the tail of repeat limit and school object. With two shapes there are ten tokens, and
  // indices 8 and 9 form the tail.
  while (at < tokens.size()) {
    auto* sprite = dynamic_cast<SpriteObject*>(m_node.FindObject(tokens[at].c_str()));
    if (!sprite) break;
    // Each shape object needs its three sound files after it.
    if (at + 3 >= tokens.size()) RefuseValue("moonfish");
    const std::string& name = tokens[at];
    // Each sound is registered under the shape object's name with "_fish", "_good" or "_bad"
    // appended.
    GameSound* fish = m_node.GetSound((name + "_fish").c_str(), tokens[at + 1].c_str(), false);
    GameSound* good = m_node.GetSound((name + "_good").c_str(), tokens[at + 2].c_str(), false);
    GameSound* bad = m_node.GetSound((name + "_bad").c_str(), tokens[at + 3].c_str(), false);
    shapes->Add(new Shape(sprite, fish, good, bad));
    at += 4;
  }
  // The tail needs two tokens; running out here refuses the value.
  if (at + 2 > tokens.size()) RefuseValue("moonfish");
  const int32_t repeatLimit = Decimal(tokens[at]);
  auto* school = dynamic_cast<SpriteObject*>(m_node.FindObject(tokens[at + 1].c_str()));
  // Marks of sequences still loaded point at the old shapes.
  if (m_sequences) {
    for (uint32_t i = 0; i < m_sequences->Count(); ++i) {
      TimingMarkList& marks = m_sequences->At(i)->GetLoadedMarks();
      for (uint32_t k = 0; k < marks.Count(); ++k) marks.Peek(k)->SetShape(-1, nullptr);
    }
  }
  // Replacing the school destroys the old one together with its shapes. A school object that is
  // not found leaves a null sprite, which CheckPlayable refuses.
  m_school = std::make_unique<Moonfish>(school, std::move(shapes), repeatLimit);
}

void Game4Node::Level::ReadBubbles(const char* value) {
  const std::vector<std::string> tokens = Tokens(value);
  // The tokens are prefix, an unused token, sound file, variation and count. The pop sound and the
  // blow sound are both made from the same file and variation.
  if (tokens.size() < 5) RefuseValue("bubbles");
  // Rows made before "settings" is read get one step; ReadSettings later sets the level's own
  // count.
  if (!m_bubbles) m_bubbles = std::make_unique<BubbleList>(1);
  // The old bubbles go before the sounds they were given are replaced.
  m_bubbles->RemoveAll();
  const float variation = Variation(tokens[3]);
  m_popSound = std::make_unique<VariantSound>(m_node.GetSound("bubbles_pop_sound", tokens[2].c_str(), false),
                                              variation);
  m_blowSound = std::make_unique<VariantSound>(
      m_node.GetSound("bubbles_blow_sound", tokens[2].c_str(), false), variation);
  // The count is held between 0 and BubbleList::kMaxBubbles.
  const int32_t count = std::clamp<int32_t>(Decimal(tokens[4]), 0, BubbleList::kMaxBubbles);
  for (int32_t i = 0; i < count; ++i) {
    char name[96];
    // Each object name is the prefix plus a two-digit index, such as "bub00" and "bub01". A name
    // that is not found still adds a bubble, with a null sprite.
    std::snprintf(name, sizeof name, "%s%02d", tokens[0].c_str(), i);
    auto* sprite = dynamic_cast<SpriteObject*>(m_node.FindObject(name));
    m_bubbles->Add(std::make_unique<Bubble>(sprite, m_popSound.get(), m_blowSound.get(), nullptr));
  }
  AttachBubbles();
}

void Game4Node::Level::AttachBubbles() {
  // Only sequences still without rows get them, so the call can safely repeat after either key is
  // read.
  if (!m_sequences || !m_bubbles) return;
  for (uint32_t i = 0; i < m_sequences->Count(); ++i) {
    Sequence* sequence = m_sequences->At(i);
    if (!sequence->GetBubbleList()) sequence->SetBubbleList(m_bubbles.get());
  }
}

// Loading and checking a level.

void Game4Node::Level::LoadGlobals() {
  // Globals are read once; a level file read later replaces any key it repeats.
  ReadFile("G4_globals");
}

void Game4Node::Level::LoadLevel(int32_t n) {
  // A fresh list means a level file without "sequences" is refused, rather than playing the
  // previous level's sequences.
  m_sequences = std::make_unique<SequenceList>();
  m_levelIndex = n - 1;
  // Level 3 reads "level03_".
  const std::string name = NumberedName("level%02d_", n);
  ReadFile(name.c_str());
  // CheckPlayable throws before any play state is reset.
  CheckPlayable(name.c_str());
  m_sequenceIndex = 0;
  m_points = 0;
  m_sequences->SetCurrentIndex(0);
  m_success = true;
  SetSchoolAnimation(Moonfish::kRestAnimation);
  m_phase = kWaiting;
  m_timeout.Stop(false);
  PrepareCurrent(true);
  // Index -1 ticks no box, so all five boxes show empty.
  SetCheckBoxes(-1);
}

void Game4Node::Level::CheckPlayable(const char* levelName) {
  if (!m_sequences || m_sequences->IsEmpty())
    ThrowErrorText("Level file '%s' is missing or names no sequence\n", levelName);
  // The difficulty is interpolated over the count.
  if (m_sequenceCount < 1) ThrowErrorText("Level file '%s' gives a sequence count below 1\n", levelName);
  if (!m_school) ThrowErrorText("No moonfish school for '%s'\n", levelName);
  if (!m_school->GetSprite()) ThrowErrorText("The moonfish school of '%s' names no object\n", levelName);
  if (m_school->GetShapeCount() != kShapeCount)
    ThrowErrorText("The moonfish school of '%s' has not five shapes\n", levelName);
  // LoadAll loads every timing file and hands back the first sequence whose file is missing.
  if (const Sequence* missing = m_sequences->LoadAll())
    ThrowErrorText("Timing file '%s' missing\n", missing->GetName().c_str());
  for (uint32_t i = 0; i < m_sequences->Count(); ++i) {
    Sequence* sequence = m_sequences->At(i);
    const int32_t marks = static_cast<int32_t>(sequence->GetMarkCount());
    if (marks < kMinMarks || marks > kMaxMarks)
      ThrowErrorText("Timing file '%s' must hold 3 to 12 marks\n", sequence->GetName().c_str());
    // The weak mark second to last ends the demonstration.
    if (sequence->PeekMark(static_cast<uint32_t>(marks - 2))->IsStrong())
      ThrowErrorText("Timing file '%s' has a strong mark second to last\n", sequence->GetName().c_str());
  }
  CheckMetronome();
}

void Game4Node::Level::CheckMetronome() {
  if (m_metronomeMarks.empty()) return;
  // Read as the metronome itself will read them.
  MultiTimer probe("metronome check", nullptr, m_metronomeMarks.c_str());
  // A mark list that yields no mark is accepted.
  if (probe.IsEmpty()) return;
  uint32_t last = 0;
  // For example, marks at 0, 500 and 1000 with a wrap of 800 are refused.
  for (uint32_t i = 0; i < probe.Count(); ++i) last = std::max(last, probe.At(i));
  // A cycle that ends before its last mark makes the next beat wait for ever.
  if (probe.GetWrap() < last)
    ThrowErrorText("Metronome marks '%s' wrap before their last mark\n", m_metronomeMarks.c_str());
}

// Sequences.

Game4Node::Sequence* Game4Node::Level::GetCurrentSequence() const {
  // This is null after the last sequence of a level is copied, because the list is then dropped,
  // and it stays null until the next LoadLevel.
  return m_sequences ? m_sequences->Current() : nullptr;
}

int32_t Game4Node::Level::MarkCount() const {
  Sequence* sequence = GetCurrentSequence();
  return sequence ? static_cast<int32_t>(sequence->GetMarkCount()) : 0;
}

// Computes easy + (hard - easy) * k / n in 64 bits with truncation, then clamps the result to
// int32; k = 0 gives easy and k = n gives hard. With easy 400, hard 200, n 5 and k 2, the result
// is (2000 - 400) / 5 = 320.
int32_t Game4Node::Level::Interpolated(Setting setting, int32_t k) const {
  const int64_t n = m_sequenceCount;
  // A zero count gives the easy value; CheckPlayable refuses such a count for a loaded level.
  if (n == 0) return m_settings[setting][0];
  const int64_t easy = m_settings[setting][0];
  const int64_t hard = m_settings[setting][1];
  const int64_t value = (easy * n + (hard - easy) * k) / n;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void Game4Node::Level::StartSequence() {
  if (!GetCurrentSequence()) return;
  // A sequence is completed when no press scored zero and exactly marks minus two presses were
  // made; five marks need three presses.
  const bool completed = m_success && m_presses == MarkCount() - 2;
  m_points = 0;
  if (completed) {
    ++m_sequenceIndex;
    m_sequences->Next();
  } else {
    // A retry keeps the same sequence and shapes and sets the school at rest.
    SetSchoolAnimation(Moonfish::kRestAnimation);
  }
  PrepareCurrent(completed);
  Qel::Trace("INFO: Game4 sequence %d of %d starts (%s).\n", m_sequenceIndex + 1, m_sequenceCount,
             completed ? "new shapes" : "again");
}

void Game4Node::Level::PrepareCurrent(bool newShapes) {
  Sequence* sequence = GetCurrentSequence();
  if (!sequence) return;
  sequence->SetCurrentMarkIndex(0);
  m_presses = 0;
  m_success = true;
  // A copy takes one press per mark, except for the last two marks.
  sequence->Prepare(static_cast<int32_t>(sequence->GetMarkCount()) - 2);
  // Only a new sequence draws shapes from the school, so a retry shows the same shapes.
  if (newShapes && m_school) sequence->AssignShapes(*m_school);
  TimingMark::Sounds sounds{m_pointSounds[0].get(), m_pointSounds[1].get(), m_pointSounds[2].get(),
                            m_pointSounds[3].get()};
  TimingMark::SetSounds(sounds);
  // Windows and points move from their easy values toward their hard values as the sequence index
  // grows.
  TimingMark::SetWindows(Interpolated(kWindow, m_sequenceIndex), Interpolated(kSweet, m_sequenceIndex));
  TimingMark::SetPoints(Interpolated(kNotePoints, m_sequenceIndex),
                        Interpolated(kShapePoints, m_sequenceIndex));
  m_phase = kWaiting;
}

// The clock.

void Game4Node::Level::Update(int32_t nodeState) {
  Sequence* sequence = GetCurrentSequence();
  const uint32_t now = GameClock::Instance().GetTime();
  // In the demonstration state, a waiting sequence becomes ready once IsReady returns true, and
  // OnMark starts it on the next beat; after that its marks are polled.
  if (sequence && nodeState == kStateDemonstration) {
    if (m_phase == kWaiting && sequence->IsReady()) {
      m_phase = kReady;
    } else if (m_phase == kDemonstrating) {
      sequence->PollAll(now);
    }
  } else if (sequence && nodeState == kStateCopying) {
    // The first update in the copying state arms the marks and stops the timeout, because the copy
    // has begun.
    if (m_phase == kWaiting) {
      m_phase = kCopying;
      sequence->ArmAll();
      m_timeout.Stop(false);
    } else if (m_phase == kCopying) {
      sequence->PollAll(now);
    }
  }
  // The timeout is polled in every state, so that it can expire while the player has not started.
  m_timeout.PollAt(now);
}

void Game4Node::Level::OnMark(MultiTimer*) {
  Sequence* sequence = GetCurrentSequence();
  // Only a ready sequence starts, so each demonstration begins on a metronome beat.
  if (m_phase != kReady || !sequence) return;
  m_phase = kDemonstrating;
  TimingMark::SetOffset(1);
  sequence->ArmAll();
  sequence->PollAll(GameClock::Instance().GetTime());
  m_presses = 0;
}

void Game4Node::Level::HandleEvent(int kind, int id, void* data) {
  // Only timer expiries that carry a timer are handled.
  if (kind == kEventGameObject && id == kEventTimerExpired && data)
    OnTimerExpired(static_cast<GameTimer*>(data));
}

void Game4Node::Level::OnTimerExpired(GameTimer* timer) {
  const std::string_view name = timer->GetName();
  Sequence* sequence = GetCurrentSequence();
  // The player did not begin within kTimeout of game-clock time after the demonstration, and this
  // is reported as a timed-out failure.
  if (timer == &m_timeout) {
    ShapesToNormal();
    SetSchoolAnimation(Moonfish::kRestAnimation);
    m_listener.OnSequenceResult(false, true);
    DisableShapes();
  } else if (sequence && plat::StartsWithIgnoringCase(name, kSweetStart)) {
    TimingMark* mark = sequence->CurrentMark();
    const int32_t index = static_cast<int32_t>(sequence->GetCurrentMarkIndex());
    const int32_t marks = MarkCount();
    if (!mark) return;
    // During the demonstration, a strong mark forms its shape when its sweet window opens.
    if (m_phase == kDemonstrating && mark->IsStrong()) {
      if (m_school) m_school->FormShape(mark->GetShapeIndex(), mark->GetShape());
    } else if (m_phase == kDemonstrating && index == marks - 2) {
      m_listener.OnPlayersTurn();
      m_phase = kWaiting;
      m_timeout.Start(kTimeout);
    } else if (m_phase == kCopying && index == marks - 1) {
      ShapesToNormal();
      if (!m_success) {
        m_listener.OnSequenceResult(false, false);
      } else if (sequence->CountMissed() != 0) {
        m_listener.OnSequenceResult(false, true);
      }
      DisableShapes();
    }
  } else if (sequence && plat::StartsWithIgnoringCase(name, kSweetStop)) {
    // When a window closes, a strong mark releases its shape during the demonstration. In every
    // phase, the sequence then moves to its next mark.
    TimingMark* mark = sequence->CurrentMark();
    if (m_phase == kDemonstrating && mark && mark->IsStrong()) {
      if (m_school) m_school->ReleaseShape(mark->GetShapeIndex(), mark->GetShape());
    }
    sequence->NextMark();
  } else {
    // Timers with other names are left running.
    return;
  }
  timer->Stop(false);
}

// Presses.

void Game4Node::Level::OnShapePressed(int32_t i) {
  // The shape is passed as null so that no fish sound plays here; GetShapePoints plays it.
  if (m_school) m_school->FormShape(i, nullptr);
}

int32_t Game4Node::Level::GetShapePoints(int32_t i) {
  Sequence* sequence = GetCurrentSequence();
  if (!sequence || !m_school) return 0;
  if (Shape* shape = m_school->GetShape(i)) shape->PlayFish();
  const int32_t marks = MarkCount();
  const int32_t previous = m_presses;
  m_presses = previous + 1;
  // Presses beyond those a copy takes score 0. With five marks, the fourth press finds previous
  // equal to 3, sets the index to 3 and stops the timers of the last two marks.
  if (previous >= marks - 2) {
    sequence->SetCurrentMarkIndex(static_cast<uint32_t>(marks - 2));
    if (TimingMark* mark = sequence->PeekMark(static_cast<uint32_t>(marks - 2))) mark->StopTimers(true);
    if (TimingMark* mark = sequence->PeekMark(static_cast<uint32_t>(marks - 1))) mark->StopTimers(true);
    return 0;
  }
  const uint32_t mark = sequence->GetCurrentMarkIndex();
  // t is the game-clock time since the press that began the copy, as the node reports it.
  const int64_t t = static_cast<int64_t>(GameClock::Instance().GetTime() - m_listener.GetPressTime());
  int64_t points = sequence->Score(t, i);
  // One zero-scored press fails the sequence, although later presses still score points.
  if (points == 0) m_success = false;
  // On the final press, the timers of the last two marks are stopped so they cannot end the copy.
  // The bonus is added only when every press scored.
  if (m_presses == marks - 2) {
    sequence->SetCurrentMarkIndex(static_cast<uint32_t>(marks - 3));
    if (TimingMark* next = sequence->PeekMark(static_cast<uint32_t>(marks - 2))) next->StopTimers(true);
    if (TimingMark* next = sequence->PeekMark(static_cast<uint32_t>(marks - 1))) next->StopTimers(true);
    if (m_success) points += Interpolated(kBonus, m_sequenceIndex);
  }
  // Both the points of the press and the running total are clamped to int32.
  const int32_t scored = static_cast<int32_t>(std::clamp<int64_t>(points, INT32_MIN, INT32_MAX));
  m_points = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_points} + scored, INT32_MIN, INT32_MAX));
  Qel::Trace("INFO: Game4 press of shape %d at mark %u, t %lld: %d points.\n", i, mark,
             static_cast<long long>(t), scored);
  return scored;
}

void Game4Node::Level::OnShapeReleased(int32_t i) {
  if (m_school) m_school->ReleaseShape(i, nullptr);
  // Only the release after the final press judges the copy. Later presses push m_presses past
  // marks minus two, so their releases do not judge again.
  if (!GetCurrentSequence() || m_presses != MarkCount() - 2) return;
  ShapesToNormal();
  if (m_success) {
    if (m_sequenceSound) m_sequenceSound->Play(false, true);
    if (m_school) m_school->FormShape(Moonfish::kSuccessFigure, nullptr);
    // Boxes 0 up to the sequence index are ticked; at index 2, three boxes are ticked.
    SetCheckBoxes(m_sequenceIndex);
    if (m_sequenceIndex + 1 < m_sequenceCount) {
      m_listener.OnSequenceResult(true, false);
    } else {
      // After the last sequence, the list and the metronome data are dropped. GetCurrentSequence
      // is then null, and Update and StartSequence do nothing until the next LoadLevel.
      m_listener.OnLevelComplete();
      m_sequences.reset();
      m_metronomeFile.clear();
      m_metronomeMarks.clear();
    }
  } else {
    SetSchoolAnimation(Moonfish::kRestAnimation);
    m_listener.OnSequenceResult(false, false);
  }
  DisableShapes();
}

void Game4Node::Level::OnSoundFinished(GameSound* sound) {
  // A finished sound is only traced.
  if (sound && sound->GetEngineSound())
    Qel::Trace("INFO: Game4 sound '%s' finished.\n", sound->GetEngineSound()->GetId().c_str());
}

bool Game4Node::Level::IsSequenceSoundPlaying() const {
  return m_sequenceSound && m_sequenceSound->GetEngineSound() &&
         m_sequenceSound->GetEngineSound()->IsPlaying();
}

void Game4Node::Level::Unload() {
  // Each owner goes before what it points into: sequences before the school and the rows, and the
  // rows before their pop and blow sounds. The marks' shared sounds are cleared as the sounds'
  // owners go.
  m_sequences.reset();
  for (auto& sound : m_pointSounds) sound.reset();
  TimingMark::SetSounds({});
  m_school.reset();
  m_bubbles.reset();
  m_popSound.reset();
  m_blowSound.reset();
  m_metronomeFile.clear();
  m_metronomeMarks.clear();
}

// The node's objects.

void Game4Node::Level::SetSchoolAnimation(uint32_t animation) {
  if (m_school && m_school->GetSprite()) m_school->GetSprite()->SetAnimation(animation, 0);
}

void Game4Node::Level::ShapesToNormal() {
  if (!m_school) return;
  for (int32_t k = 0; k < kShapeCount; ++k) {
    // Indices the school lacks are skipped.
    if (Shape* shape = m_school->GetShape(k)) shape->NormalLook();
  }
}

void Game4Node::Level::DisableShapes() {
  for (int32_t k = 0; k < kShapeCount; ++k) {
    // The shape buttons are the clickables named "shape0" to "shape4".
    if (auto* shape = dynamic_cast<Clickable*>(m_node.FindObject(NumberedName("shape%d", k).c_str())))
      shape->ClearEnabled();
  }
}

void Game4Node::Level::SetCheckBoxes(int32_t tickedUpTo) {
  for (int32_t k = 0; k < kCheckBoxCount; ++k) {
    // Boxes "CheckBox_0" to "CheckBox_4" show animation 1 up to tickedUpTo and animation 0 after
    // it.
    if (auto* box = dynamic_cast<SpriteObject*>(m_node.FindObject(NumberedName("CheckBox_%d", k).c_str())))
      box->SetAnimation(k <= tickedUpTo ? 1 : 0, 0);
  }
}
