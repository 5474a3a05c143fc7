// The ride's talk: the spoken intro with Brago, Zelka and Tovin, the families of lines that comment
// on play, the good-bye line and the help narration.
#include <iterator>
#include <memory>

#include "framework/app/MainApp.h"
#include "framework/clickables/GameButton.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/Background.h"
#include "framework/objects/SpriteObject.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/GameSound.h"
#include "framework/sound/MusicManager.h"
#include "game7/Game7LevelProgress.h"
#include "game7/Game7LevelSelector.h"
#include "game7/Game7Node.h"
#include "game7/Game7Objects.h"
#include "platform/win/kernel/AsciiCase.h"
#include "platform/win/kernel/Random.h"

namespace {

// Handed to SetSpeaker for each of the three intro speakers.
constexpr const char* kPosData = "GAME7_posdata";
// The good-bye line's sound name, whatever file is drawn for it; PlayExitLine passes this same
// name to FinishFlowLine when the line does not start, so the flow step is keyed on the name, not
// on the file.
constexpr const char* kExitLineName = "endLevelDialog";
// Matched case-insensitively against each effect's name in StopEffectSounds, where stopping this
// one sets m_vortexSoundCut.
constexpr const char* kVortexSound = "VortexOnScreen";
// The page OpenHelp asks OpenHelpScreen for.
constexpr uint32_t kHelpPage = 13;

// Brago's opening animation, the cast's talking pose, and Brago's listening pose after the speech.
constexpr uint32_t kBragoOpening = 5;
// Set on a speaker's head just before each of that speaker's intro lines is queued.
constexpr uint32_t kCastTalking = 4;
constexpr uint32_t kBragoAfterSpeech = 6;

// Indexed by speaker, 0 to 2, in the same order as m_introHeads and m_introTalkies and the
// IntroLine speaker values.
constexpr const char* kIntroHeads[] = {"introBragoHead", "introZelkaHead", "introTovinHead"};
constexpr const char* kIntroTalkies[] = {"introBragoTalkie", "introZelkaTalkie", "introTovinTalkie"};

// speaker indexes m_introHeads; line serves as both the queued line's name and the source of its
// line number.
struct IntroLine {
  uint32_t speaker;
  const char* line;
};
// Queued only while the entry's firstTime is 1; OnIntroAnimationEnded clears it, so later visits
// get the shorter script below.
constexpr IntroLine kFirstVisitIntro[] = {{0, "3230"}, {2, "3240"}, {0, "3250"}, {2, "3260"},
                                          {0, "3270"}, {1, "3490"}, {0, "3330"}};
constexpr IntroLine kLaterVisitIntro[] = {{0, "3320"}, {2, "3451"}};
constexpr const char* kVortexIntroLine = "3591";
constexpr const char* kKidIntroLine = "3502";

// Walked in order by Next through m_chatterNext; an entry listed twice is spoken twice in each
// pass.
constexpr const char* kChatterLines[] = {"3540", "3640", "3533", "3456", "3470", "3493", "3560", "3435",
                                         "3441", "3450", "3434", "3437", "3510", "3440", "3430", "3443",
                                         "3460", "3458", "3432", "3491", "3536", "3438", "3432", "3492",
                                         "3451", "3620", "3550", "3495", "3445"};
// Walked in order like the chatter lines; entries listed twice come round twice in a row.
constexpr const char* kHitLines[] = {"3390", "3455", "3500", "3500", "3503", "3503",
                                     "3447", "3400", "3400", "3420", "3444"};
constexpr const char* kKnockoutLines[] = {"3449", "3421", "3448"};
constexpr const char* kVortexLines[] = {"3501", "3520", "3453", "3507"};
constexpr const char* kMissedLines[] = {"3505", "3454", "3504"};
constexpr const char* kLevelStartLines[] = {"3360", "3590", "3280", "3480", "3800", "3494", "3410", "3422"};
constexpr const char* kExitLines[] = {"3801", "3810", "3431", "3311"};

// pageSequence goes to QueueHelpLine with the line.
struct HelpEntry {
  const char* line;
  int32_t pageSequence;
};
// One entry per help press, in order, through m_helpNext.
constexpr HelpEntry kHelpEntries[] = {{"3301", 0}, {"3380", 2}, {"3340", 0}, {"3350", 4},
                                      {"3350", 5}, {"3310", 0}, {"3506", 1}, {"3390", 5},
                                      {"3291", 0}, {"3370", 3}, {"3390", 5}};

// The family's next entry; the counter wraps to the first after the last.
template <size_t N>
const char* Next(const char* const (&family)[N], int32_t& counter) {
  // A counter outside 0 to N-1 restarts the walk at the first entry rather than reading past the
  // array.
  if (counter < 0 || static_cast<size_t>(counter) >= N) counter = 0;
  const char* line = family[counter];
  // For N = 3 and counter 2: family[2] is returned and counter becomes 0, so the fourth call
  // starts over.
  counter = static_cast<size_t>(counter) + 1 < N ? counter + 1 : 0;
  return line;
}

// The object runs on the game clock at (x, y) and the given depth; the caller keeps it and must
// add it to the node itself.
std::unique_ptr<Ambient> MakeAmbient(const char* name, const char* sprite, float x, float y, uint32_t depth) {
  auto object = std::make_unique<Ambient>(name, sprite, SpriteObject::kClockGame);
  object->SetPosition(x, y);
  object->SetZ(depth);
  return object;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The intro

std::array<GenericObject*, 7> Game7Node::PlayScreenObjects() const {
  // Dereferences the level progress and the selector, so it needs both to exist; SetUpIntro hides
  // these seven and EndIntro shows the same seven.
  return {m_navBar,
          m_levelProgress->GetBar(),
          m_levelSelector->GetLeftArrow(),
          m_levelSelector->GetRightArrow(),
          m_livesMeter,
          m_exitButton,
          m_helpButton};
}

void Game7Node::SetUpIntro() {
  m_introVortexShown = false;
  for (GenericObject* object : PlayScreenObjects()) SetShown(object, false);
  // The alpha-capable screen reads the heads and talkies from the main object file, any other
  // screen from the SDL one.
  const char* objectFile = GetApp().IsAlphaCapable() ? kObjectFile : kObjectFileSdl;
  m_introBackground = std::make_unique<Background>("introbk", "turt_intro_bkg");
  AddObject(m_introBackground.get());
  for (size_t speaker = 0; speaker < m_introHeads.size(); ++speaker) {
    m_introHeads[speaker] = RequireObject<SpriteObject>(kIntroHeads[speaker], objectFile);
    m_introTalkies[speaker] = RequireObject<SpriteObject>(kIntroTalkies[speaker], objectFile);
  }
  m_introBody = MakeAmbient("introBragoBdy", "turtles_bragobody", 0.0f, 0.0f, 101);
  m_introFinRight = MakeAmbient("introBragoRFin", "turtles_bragofinR", 0.0f, 0.0f, 102);
  m_introFinLeft = MakeAmbient("introBragoLFin", "turtles_bragofinL", 0.0f, 0.0f, 103);
  for (Ambient* part : {m_introBody.get(), m_introFinRight.get(), m_introFinLeft.get()}) AddObject(part);
  for (size_t speaker = 0; speaker < m_introHeads.size(); ++speaker) {
    // Zelka's and Tovin's heads are reset to animation 0; Brago's gets the opening below, and the
    // end of that opening is what starts the speech.
    if (speaker > 0) m_introHeads[speaker]->SetAnimation(0, 0);
    SetSpeaker(static_cast<int32_t>(speaker), kIntroHeads[speaker], kIntroTalkies[speaker], kPosData, 1, 0);
  }
  m_introHeads[0]->SetAnimation(kBragoOpening, 0);
}

void Game7Node::OnIntroAnimationEnded(GenericObject* object) {
  if (!object) return;
  // The animation id tells the opening's end from the ends of the talking and listening poses that
  // Brago's head shows later.
  if (object == m_introHeads[0] && m_introHeads[0]->GetAnimationId() == kBragoOpening) {
    // The speech starts once: Brago's head shows other animations from here on.
    const bool firstVisit = Entry().firstTime == 1;
    if (firstVisit) Entry().firstTime = 0;
    auto queue = [&](const IntroLine& line) {
      m_introHeads[line.speaker]->SetAnimation(kCastTalking, 0);
      // The speaker's head is set to the talking pose as each line is queued, before the speech is
      // started.
      QueueLine(line.speaker, line.line, CCSound::LineNumberOf(line.line));
    };
    if (firstVisit) {
      for (const IntroLine& line : kFirstVisitIntro) queue(line);
    } else {
      for (const IntroLine& line : kLaterVisitIntro) queue(line);
    }
    StartSpeech(0, false, true);
  } else if (m_introKid && object == m_introKid.get()) {
    PlayCommentLine(kKidIntroLine);
    if (m_introVortex) m_introVortex->SetAnimation(1, 0);
  } else if (m_introVortex && object == m_introVortex.get() && m_introVortex->GetAnimationId() == 1) {
    EndIntro();
  }
}

void Game7Node::OnIntroSpeechStopped() {
  // The flag makes this run once, so a second stop of the speech adds no second vortex or kid.
  if (m_introVortexShown) return;
  m_introVortexShown = true;
  // The vortex starts off screen at x 800 and moves toward x 700.
  m_introVortex = MakeAmbient("vortexintro", GetApp().IsAlphaCapable() ? "Introvortex" : "Introvortex_sdl",
                              800.0f, 0.0f, 140);
  AddObject(m_introVortex.get());
  m_introVortex->MoveToward(700.0f, 0.0f, 200.0f);
  m_introKid = MakeAmbient("introKid", "turtles_kidswim2", 0.0f, 0.0f, 150);
  AddObject(m_introKid.get());
  // Spoken through the comment line, so any chatter or comment line is cut first.
  PlayCommentLine(kVortexIntroLine);
  m_introHeads[0]->SetAnimation(kBragoAfterSpeech, 0);
}

void Game7Node::EndIntro() {
  // The intro's music stops and the play music starts before the screen is rebuilt.
  MusicManager::Instance().StopMusic();
  PlayMusic(kPlayMusic);
  for (std::unique_ptr<Ambient>* part : {&m_introBody, &m_introFinRight, &m_introFinLeft, &m_introKid}) {
    if (*part) RemoveObject(part->get());
    part->reset();
  }
  if (m_introBackground) RemoveObject(m_introBackground.get());
  m_introBackground.reset();
  for (size_t speaker = 0; speaker < m_introHeads.size(); ++speaker) {
    for (SpriteObject* object : {m_introHeads[speaker], m_introTalkies[speaker]}) {
      // Heads and talkies are parked and taken off the node's list but not freed: the node does
      // not own them.
      game7::Park(object);
      RemoveObject(object);
    }
  }
  // Kept until deactivation: an end of its animation may still be on its way.
  if (m_introVortex) {
    game7::Park(m_introVortex.get());
    SetShown(m_introVortex.get(), false);
    RemoveObject(m_introVortex.get());
  }
  // The play screen comes back, and fresh background strips replace any earlier ones: the top one
  // at y 0 with animation 0, the middle one at y 80 with animation 2.
  for (GenericObject* object : PlayScreenObjects()) SetShown(object, true);
  m_backgroundTop = MakeAmbient("bkTop", "turtbkg_all", 0.0f, 0.0f, 0);
  m_backgroundTop->SetAnimation(0, 0);
  m_backgroundMiddle = MakeAmbient("bkMiddle", "turtbkg_all", 0.0f, 80.0f, 0);
  m_backgroundMiddle->SetAnimation(2, 0);
  AddObject(m_backgroundTop.get());
  AddObject(m_backgroundMiddle.get());
  // The level starts only after the play screen is back.
  StartLevel();
}

void Game7Node::SkipIntroForTesting() {
  // Outside INTRO this does nothing, so it cannot restart a level in play.
  if (GetState() != INTRO) return;
  // The queued speech is stopped first so that intro lines do not go on over play.
  StopSpeech();
  EndIntro();
}

void Game7Node::DeleteIntroObjects() {
  // Unlike EndIntro, this also frees the vortex; heads and talkies are not touched here.
  for (std::unique_ptr<Ambient>* part :
       {&m_introBody, &m_introFinRight, &m_introFinLeft, &m_introKid, &m_introVortex}) {
    if (*part) RemoveObject(part->get());
    part->reset();
  }
  if (m_introBackground) RemoveObject(m_introBackground.get());
  m_introBackground.reset();
}

// ---------------------------------------------------------------------------------------------
// Spoken lines

CCSound* Game7Node::MakeLine(const char* soundName, const char* file) {
  // soundName names the sound, and file supplies both the file and its line number; the good-bye
  // line uses a fixed name with a drawn file.
  return GetCCSound(soundName, file, CCSound::LineNumberOf(file), false);
}

void Game7Node::DropSpokenLines() {
  // Each line is stopped before it is released and then set to null, so later playing checks see
  // no line; the exit line is left alone.
  for (CCSound** line : {&m_chatterLine, &m_commentLine}) {
    if (!*line) continue;
    (*line)->Stop();
    ReleaseSound(*line);
    *line = nullptr;
  }
}

void Game7Node::PlayCommentLine(const char* line) {
  // A comment line always interrupts, cutting both the chatter and any earlier comment. If
  // MakeLine gives no sound, the comment line stays null.
  DropSpokenLines();
  m_commentLine = MakeLine(line, line);
  if (m_commentLine) m_commentLine->Play(false, true);
}

void Game7Node::PlayChatterLine() {
  const int32_t state = GetState();
  // Chatter gives way: nothing is said during a hit or a knock-out or while either line plays, and
  // the counter advances only when a line is spoken.
  if (state == HIT || state == KNOCKED_OUT || IsSoundPlaying(m_commentLine) || IsSoundPlaying(m_chatterLine))
    return;
  if (m_chatterLine) ReleaseSound(m_chatterLine);
  const char* line = Next(kChatterLines, m_chatterNext);
  m_chatterLine = MakeLine(line, line);
  if (m_chatterLine) m_chatterLine->Play(false, true);
}

void Game7Node::PlayHitLine() {
  // A comment still playing wins: the hit line is skipped and m_hitNext does not advance. Any
  // chatter is cut either way.
  if (IsSoundPlaying(m_commentLine)) return;
  if (m_chatterLine) {
    m_chatterLine->Stop();
    ReleaseSound(m_chatterLine);
    m_chatterLine = nullptr;
  }
  if (m_commentLine) ReleaseSound(m_commentLine);
  const char* line = Next(kHitLines, m_hitNext);
  m_commentLine = MakeLine(line, line);
  if (m_commentLine) m_commentLine->Play(false, true);
}

void Game7Node::PlayKnockoutLine() {
  // Knock-out, vortex, missed and level-start lines all go through PlayCommentLine, so each cuts
  // whatever is being said.
  PlayCommentLine(Next(kKnockoutLines, m_knockoutNext));
}

void Game7Node::PlayVortexLine() {
  PlayCommentLine(Next(kVortexLines, m_vortexLineNext));
}

void Game7Node::PlayVortexMissedLine() {
  PlayCommentLine(Next(kMissedLines, m_missedNext));
}

void Game7Node::PlayLevelStartLine() {
  PlayCommentLine(Next(kLevelStartLines, m_levelStartNext));
}

void Game7Node::PlayExitLine() {
  // Set before the line is made, so the node counts as leaving even when the line fails.
  m_leaving = true;
  // Drawn at random from the four files rather than taken in turn.
  const char* line = kExitLines[plat::win::rand() % static_cast<int32_t>(std::size(kExitLines))];
  DropSpokenLines();
  m_exitLine = MakeLine(kExitLineName, line);
  if (m_exitLine) m_exitLine->Play(false, true);
  // The way to the hub waits for the line's end, and a line that never starts never ends.
  if (!IsSoundPlaying(m_exitLine)) FinishFlowLine(kExitLineName);
}

void Game7Node::SpeakForTesting(LineFamily family) {
  switch (family) {
    case LineFamily::kChatter:
      PlayChatterLine();
      break;
    case LineFamily::kHit:
      PlayHitLine();
      break;
    case LineFamily::kKnockout:
      PlayKnockoutLine();
      break;
    case LineFamily::kVortex:
      PlayVortexLine();
      break;
    case LineFamily::kVortexMissed:
      PlayVortexMissedLine();
      break;
    case LineFamily::kLevelStart:
      PlayLevelStartLine();
      break;
  }
}

void Game7Node::StopVoiceLines() {
  // Stops the lines but keeps them, unlike DropSpokenLines, which also releases them.
  for (CCSound* line : {m_chatterLine, m_commentLine}) {
    if (IsSoundPlaying(line)) line->Stop();
  }
}

void Game7Node::StopEffectSounds() {
  for (const Effect& effect : m_effects) {
    // Only sounds that are playing are stopped, so the vortex flag marks a sound actually cut
    // short.
    if (!IsSoundPlaying(effect.sound)) continue;
    if (plat::EqualsIgnoringCase(effect.name, kVortexSound)) m_vortexSoundCut = true;
    effect.sound->Stop();
  }
}

// ---------------------------------------------------------------------------------------------
// Help

void Game7Node::OpenHelp() {
  // Narration starts over silence: voice lines and effects are stopped first.
  StopVoiceLines();
  StopEffectSounds();
  // The same wrap as Next: after the eleventh entry, index 10, the counter goes back to 0.
  if (m_helpNext < 0 || static_cast<size_t>(m_helpNext) >= std::size(kHelpEntries)) m_helpNext = 0;
  const HelpEntry& entry = kHelpEntries[m_helpNext];
  m_helpNext = static_cast<size_t>(m_helpNext) + 1 < std::size(kHelpEntries) ? m_helpNext + 1 : 0;
  QueueHelpLine(entry.line, static_cast<int32_t>(CCSound::LineNumberOf(entry.line)), entry.pageSequence,
                true);
  OpenHelpScreen(kPlayMusic, kHelpPage);
}
