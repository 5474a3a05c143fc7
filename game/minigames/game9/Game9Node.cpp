// The memory card game: set-up, clicks, animation ends, timers, speech and movies.
#include "game9/Game9Node.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/DatabaseManager.h"
#include "framework/app/GameEvents.h"
#include "framework/app/MainApp.h"
#include "framework/app/MoviePlayer.h"
#include "framework/app/NodeId.h"
#include "framework/app/ValueTokenizer.h"
#include "framework/clickables/ActiveGameButton.h"
#include "framework/nodes/GameTimer.h"
#include "framework/nodes/LevelBanner.h"
#include "framework/objects/SpriteObject.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/sound/CCSound.h"
#include "framework/sound/GameSound.h"
#include "framework/sound/MusicManager.h"
#include "game9/Game9Cards.h"
#include "game9/Game9Displays.h"
#include "graphics/scene/SceneObject.h"
#include "platform/win/kernel/AsciiCase.h"
#include "platform/win/kernel/Random.h"
#include "sound/Sound.h"

namespace {

constexpr const char* kDatabase = "Game9";
constexpr const char* kMusic = "Tiki_Sequence_mix22k";
constexpr const char* kEndingMovie = "ConcentrationFMV";
// These are indexed by the won level index, 0 to kPrizeLevels − 1.
constexpr const char* kPrizeMovies[Game9Node::kPrizeLevels] = {"Prize_Conch", "Prize_Sanddollar",
                                                               "Prize_Anchor", "Prize_Ship", "Prize_Pearl"};
// This is the time the level arrows stay locked after a change; it is passed straight to the
// level-change timers.
constexpr int32_t kLevelChangeTime = 300;
constexpr int32_t kButtonCursor = 1;

// Lines after a match (by the draw r = 0 to 12), after a miss (r = 0 to 3), after a won board.
constexpr const char* kMatchLines[] = {"4522", "4521", "4520", "4519", "4518", "4517", "4516",
                                       "4515", "4514", "4511", "4510", "4507", "4506"};
constexpr const char* kMissLines[] = {"4512", "4513", "4508", "4509"};
constexpr const char* kWinLines[] = {"4523", "4524", "4525", "4526"};
// Each of these lines is queued with the number that CCSound::LineNumberOf gives for its name.
constexpr const char* kFirstVisitLines[] = {"4500", "4501", "45012", "4502", "4503", "4504"};

// Indexed by kind. BuildKindLists puts the first kKindCount/2 entries in the easy list and the
// rest in the hard list.
constexpr const char* kKindSprites[Game9Node::kKindCount] = {
    "RockPilo",      "RockTovin",     "RockZelka",     "RockBrago",     "RockOskel",     "RockHumbo",
    "RockOrvel",     "RockPertu",     "RockBlenny",    "RockPiloHard",  "RockTovinHard", "RockZelkaHard",
    "RockBragoHard", "RockOskelHard", "RockHumboHard", "RockOrvelHard", "RockPertuHard", "RockBlennyHard"};

// Listed ones first, matching the PointsDisplay places that count upward from 0.
constexpr const char* kPointsDigits[Game9Node::PointsDisplay::kDigitCount] = {
    "PointsOnesNum", "PointsTensNum", "PointsHundredsNum", "PointsThousandsNum", "PointsTenThousandsNum"};

// Times below 0 are taken as 0, which a timer keeps as its last duration (none yet: it fires at once).
uint32_t Duration(int32_t time) {
  return static_cast<uint32_t>(std::max(time, 0));
}

template <typename Entry>
void ShuffleList(std::vector<Entry>& list) {
  // Each element i is swapped with a random j from 0 to i. For example, at i = 1 the first two
  // entries either stay or trade places.
  for (size_t i = 1; i < list.size(); ++i) {
    const size_t j = static_cast<size_t>(plat::win::rand()) % (i + 1);
    std::swap(list[i], list[j]);
  }
}

template <size_t Count>
void ReadCoordinates(const char* value, std::array<Qel::Point2, Count>& places, bool x) {
  ValueTokenizer tokens(value);
  for (Qel::Point2& place : places) {
    const int32_t coordinate = tokens.NextInt();
    if (x) {
      place.Set(coordinate, place.Y());
    } else {
      place.Set(place.X(), coordinate);
    }
  }
}

}  // namespace

Game9Node::Game9Node() : ProgressNode(kNodeGame9) {}

Game9Node::~Game9Node() = default;

// The game value holds a 1-based level, because NewBoard writes index + 1. Clamping maps a 0 to
// index 0 and any value above kLevelCount to the last index.
int32_t Game9Node::ResumeIndex() const {
  const auto level = static_cast<int32_t>(Entry().gameValue);
  return std::clamp(level, 1, kLevelCount) - 1;
}

// The per-visit state is reset first, because the node can be activated again after Deactivate.
// m_cardsLeft is set again by NewBoard.
void Game9Node::Activate() {
  ProgressNode::Activate();
  SetQuitAllowed(false);
  m_sandIndex = -1;
  ForgetTurnedCards();
  m_cardsSettling = 0;
  m_matchTimer = nullptr;
  m_winTimer = nullptr;
  m_currentSand = nullptr;
  m_cardsLeft = 12;
  m_endingMoviePending = m_endingLinesPending = m_endingLinesPlaying = m_exiting = false;

  SetName("Concentration");
  // The selector and the display must exist before TakeRequiredObjects, which hands them their
  // digit sprites.
  m_levelSelector = std::make_unique<LevelSelector>(ResumeIndex());
  m_pointsDisplay = std::make_unique<PointsDisplay>();

  Qel::DatabaseManager::GetInstance()->AddDatabase(kDatabase);
  m_databaseAdded = true;
  LoadObjects(kObjectFile);
  LoadRoomData("GAME9_roomdata", "Concentration");
  // The required objects are taken only after the object file and room data are loaded. MakeArrows
  // comes after that so it can keep the digit sprites the selector already holds.
  TakeRequiredObjects();

  MakeArrows();
  MakeExitButton();

  m_guide->SetPosition(0.0f, 0.0f);
  SetSpeaker(0, "Zelka", "Zelka_head", "GAME9_posdata", 1, 0);
  SetSpeaker(1, "blank_head", "blank_head", nullptr, 0, 0);
  PlayGuide(kGuideEntrance);
  m_guideWatching = 0;

  // The text data is read before anything that uses m_settings. The kind lists and sand pictures
  // must exist before NewBoard, and so must the start timer, which NewBoard starts. The match and
  // win timers are still null during this first NewBoard, so it does not stop them.
  LoadTxtData("ConcentrationData");
  BuildKindLists();
  BuildSandBackgrounds();
  m_startTimer = AddTimer("timeFlipped", Duration(m_settings.beginDelayTime));
  NewBoard();
  m_matchTimer = AddTimer("timeDelay", Duration(m_settings.stayFlippedTime));
  m_winTimer = AddTimer("timeWin", Duration(m_settings.showPictureTime));

  MusicManager::Instance().QueueMusic(kMusic, false);
  m_clickSound = GetSound("clickcard", "rock_over", false);
  m_youWinSound = GetSound("youwin", "pick_up_02", false);
  m_poofSound = GetSound("poof", "rock_poof", false);
  GetSound("6002", "6002", false);
  // The first-visit flag is read and then cleared in the entry, so GuideEnded queues the long
  // greeting only on the first recorded visit.
  m_firstVisit = Entry().firstTime != 0;
  Entry().firstTime = 0;
  MusicManager::Instance().PlayNext(false);
}

void Game9Node::TakeRequiredObjects() {
  m_helpButton = RequireObject<GenericObject>("helpButton", kObjectFile);
  m_banner = RequireObject<LevelBanner>("banner", kObjectFile);
  m_guide = RequireObject<SpriteObject>("Zelka", kObjectFile);
  m_guideHead = RequireObject<SpriteObject>("Zelka_head", kObjectFile);
  auto* ones = RequireObject<SpriteObject>("SliderOnesNum", kObjectFile);
  auto* tens = RequireObject<SpriteObject>("SliderTensNum", kObjectFile);
  std::array<SpriteObject*, PointsDisplay::kDigitCount> points{};
  for (size_t place = 0; place < points.size(); ++place)
    points[place] = RequireObject<SpriteObject>(kPointsDigits[place], kObjectFile);
  // No arrows exist yet, so the selector gets null arrows and RefreshDigits does nothing until
  // MakeArrows supplies them.
  m_levelSelector->SetObjects(nullptr, nullptr, ones, tens);
  m_pointsDisplay->SetDigits(points);
  m_pointsDisplay->SetScore(0);
}

void Game9Node::MakeArrows() {
  struct Arrow {
    const char* name;
    const char* sprite;
    int32_t depth;
    float x, y;
  };
  // Depth 605 is what tells the left arrow's slot from the right one further down, so the two
  // depths must stay distinct.
  constexpr Arrow kArrows[] = {{"Sliderleft", "LevelArrowBack", 605, 102.0f, 558.0f},
                               {"Sliderright", "LevelArrowForward", 606, 206.0f, 554.0f}};
  for (const Arrow& arrow : kArrows) {
    auto button = std::make_unique<ActiveGameButton>(arrow.name, arrow.sprite, SpriteObject::kClockGame);
    button->SetPositionAndZ(arrow.x, arrow.y, arrow.depth);
    button->SetRolloverCursor(kButtonCursor);
    button->SetClickSound("ButtonDown");
    std::unique_ptr<GameButton>& slot = arrow.depth == 605 ? m_leftArrow : m_rightArrow;
    slot = std::move(button);
    AddObject(slot.get());
  }
  m_levelSelector->SetObjects(m_leftArrow.get(), m_rightArrow.get(), m_levelSelector->GetOnes(),
                              m_levelSelector->GetTens());
}

void Game9Node::MakeExitButton() {
  const char* sprite = GetApp().IsAlphaCapable() ? "ActBackArrow" : "ActBackArrow_sdl";
  m_exitButton = std::make_unique<GameButton>("exit1", sprite, SpriteObject::kClockGame);
  m_exitButton->SetPositionAndZ(5.0f, 531.0f, 603);
  m_exitButton->SetClickSound("ButtonDown");
  m_exitButton->SetRolloverCursor(kButtonCursor);
  AddObject(m_exitButton.get());
}

// Each owned object is removed from the room before its unique_ptr is reset, so the room is not
// left holding a pointer to a freed object.
void Game9Node::Deactivate() {
  MusicManager::Instance().StopMusic();
  m_levelSelector.reset();
  m_pointsDisplay.reset();
  m_easyKinds.clear();
  m_allKinds.clear();
  m_hardKinds.clear();
  ForgetTurnedCards();
  m_currentSand = nullptr;
  RemoveOwned(m_leftArrow.get());
  RemoveOwned(m_rightArrow.get());
  m_leftArrow.reset();
  m_rightArrow.reset();
  for (auto& card : m_cards) RemoveOwned(card.get());
  m_cards.clear();
  for (auto& sand : m_sandBackgrounds) RemoveOwned(sand.get());
  m_sandBackgrounds.clear();
  RemoveOwned(m_exitButton.get());
  m_exitButton.reset();
  // The database is removed only when Activate added it, so a second Deactivate does not remove it
  // twice.
  if (m_databaseAdded) Qel::DatabaseManager::GetInstance()->RemoveDatabase(kDatabase);
  m_databaseAdded = false;
  // The loaded objects go with the room's deactivation.
  m_banner = nullptr;
  m_guide = m_guideHead = nullptr;
  m_helpButton = nullptr;
  ProgressNode::Deactivate();
}

void Game9Node::RemoveOwned(GenericObject* object) {
  if (object) RemoveObject(object);
}

void Game9Node::OnChar(uint16_t code) {
  // Keys are handled by the base, with the space key only stopping speech.
  HandleKeys(code, {.spaceOnlyStopsSpeech = true});
}

// ---- Clicks ----

void Game9Node::OnObjectClicked(GenericObject* object) {
  // Once exiting, clicks are no longer acted on here, but the base still receives them.
  if (!m_exiting && object) {
    if (auto* card = dynamic_cast<Cards*>(object)) {
      ClickCard(card);
    } else if (object == m_leftArrow.get()) {
      // The lock covers both arrows, so after a level change neither arrow acts until one of the
      // level-change timers fires.
      if (!m_levelChangeLock && m_levelSelector->GetIndex() > 0) StepLevel(-1, "levelChange1");
    } else if (object == m_rightArrow.get()) {
      if (!m_levelChangeLock && CanRaiseLevel()) StepLevel(1, "levelChange2");
    } else if (object == m_currentSand && m_cardsLeft == -1) {
      ClickWonPicture();
    } else if (object == m_exitButton.get()) {
      ClickExit();
    } else if (object == m_helpButton) {
      ClickHelp();
    }
  }
  ProgressNode::OnObjectClicked(object);
}

void Game9Node::ClickCard(Cards* card) {
  // Card clicks are ignored while the intro is pending, while the banner shows, and while exiting.
  if (m_introPending || m_bannerShowing || m_exiting) return;
  // A card can be turned only if it is face down, the pointer really lies on it, and fewer than
  // two cards are already turned.
  if (card->GetAnimationId() != kCardDown || !card->IsHit() || m_turnedCount >= 2) return;
  card->SetAnimation(kCardTurningUp, 0);
  // Each click plays at a random frequency from 10000 to 19999.
  const auto frequency = static_cast<uint32_t>(10000 + plat::win::rand() % 10000);
  if (m_clickSound) {
    if (Qel::Sound* sound = m_clickSound->GetEngineSound()) sound->SetFrequency(frequency);
    m_clickSound->Play(false, true);
  }
  // The turned card moves to depth 500 or 501, outside the 400 + k depths used by the layout. Its
  // old depth is kept so it can be restored after a miss or used when the card is parked after a
  // match.
  if (m_turnedCount == 0) {
    m_firstCard = card;
    m_firstCardDepth = card->GetZ();
    card->SetZ(500);
  } else {
    m_secondCard = card;
    m_secondCardDepth = card->GetZ();
    card->SetZ(501);
  }
  // This counts clicks. The flips end later, and only the end of a flip with two cards turned
  // starts the match timer.
  ++m_turnedCount;
}

// The selector clamps the new index. Each direction's timer is created once and reused, and
// OnTimer releases the lock. The score starts again at 0 on the new board.
void Game9Node::StepLevel(int32_t step, const char* timerName) {
  m_levelSelector->SetIndex(m_levelSelector->GetIndex() + step);
  (step < 0 ? m_leftArrow : m_rightArrow)->Disable();
  GameTimer*& timer = m_levelChangeTimers[step < 0 ? 0 : 1];
  if (!timer) timer = AddTimer(timerName, kLevelChangeTime);
  timer->Start(kLevelChangeTime);
  m_levelChangeLock = true;
  m_pointsDisplay->SetScore(0);
  NewBoard();
  ShowBanner();
}

// Only the first kPrizeLevels indices carry prizes. The flag in the entry makes a prize movie play
// only the first time its level is won.
void Game9Node::ClickWonPicture() {
  const int32_t wonIndex = m_levelSelector->GetIndex();
  const bool prizeLevel = wonIndex < kPrizeLevels;
  bool playPrize = false;
  if (prizeLevel) {
    MusicManager::Instance().StopMusic();
    if (m_poofSound && m_poofSound->GetEngineSound() && m_poofSound->GetEngineSound()->IsPlaying())
      m_poofSound->Stop();
    StopSpeech();
    uint8_t& prize = Entry().levelFlags[wonIndex];
    playPrize = prize == 0;
    prize = 1;
  }
  // The next board is laid and recorded before any movie, since a movie that cannot play resumes
  // the game inside the movie player's Play.
  m_levelSelector->SetIndex(wonIndex + 1);
  m_currentSand->SetAnimation(SandBackgrounds::kCovered, 0);
  // The recorded level is never lowered; it only rises when the new one is higher.
  Entry().level = std::max(Entry().level, m_levelSelector->GetLevel());
  NewBoard();
  if (!prizeLevel) {
    ShowBanner();
  } else if (playPrize) {
    // Winning the last prize level also sets the ending movie pending, and Resume plays it after
    // the prize movie.
    if (wonIndex == kPrizeLevels - 1) m_endingMoviePending = true;
    MoviePlayer::Instance().Play(kPrizeMovies[wonIndex]);
  } else {
    // When the prize was already won, no movie plays: the music restarts and the banner shows.
    CarryOn();
  }
}

// The exit line runs as speech. Its SpeechStopped event, with m_exiting set, plays the leaving
// animation, and GuideEnded then goes to the hub.
void Game9Node::ClickExit() {
  m_exitButton->Disable();
  m_exiting = true;
  StopSpeech();
  PlayGuide(kGuideTalk);
  QueueLine(0, "5027", 5027);
  StartSpeech(0, false, true);
}

void Game9Node::ClickHelp() {
  QueueHelpLine("4503", 4503, 1, true);
  QueueHelpLine("4504", 4504, 0, false);
  OpenHelpScreen(kMusic, static_cast<uint32_t>(kNodeGame9));
}

// ---- Animation ends ----

void Game9Node::OnAnimationEnded(GenericObject* object) {
  // The card's current animation id is the one that has just ended, and it picks the next step.
  if (auto* card = dynamic_cast<Cards*>(object)) {
    switch (card->GetAnimationId()) {
      case kCardTurningUp:
        CardTurnedUp(card);
        break;
      case kCardTurningDown:
        CardTurnedDown(card);
        break;
      case kCardVanishing:
        CardVanished(card);
        break;
      default:
        break;
    }
  } else if (object && object == m_guide) {
    GuideEnded(m_guide->GetAnimationId());
  }
  ProgressNode::OnAnimationEnded(object);
}

void Game9Node::CardTurnedUp(Cards* card) {
  card->SetAnimation(kCardUp, 0);
  // A timer started with 0 keeps the duration it was added with, StayFlippedTime here. The pair
  // stays face up for that long before CheckPair runs.
  if (m_turnedCount == 2 && m_matchTimer) m_matchTimer->Start(0);
}

// m_cardsSettling is 2 only for a checked pair, so the count and depths reset only after both
// cards have ended. Cards that NewBoard turned down are ignored.
void Game9Node::CardTurnedDown(Cards* card) {
  card->SetAnimation(kCardDown, 0);
  if (m_cardsSettling == 0 || (card != m_firstCard && card != m_secondCard)) return;
  if (--m_cardsSettling > 0) return;
  m_turnedCount = 0;
  RestoreTurnedDepths();
  // Roughly one miss in five draws a sigh, and only while the guide is silent.
  if (IsGuideSilent() && plat::win::rand() % 5 == 0) PlayGuide(kGuideSigh);
}

// The vanished card is parked back at its old depth. m_cardsLeft counts cards, not pairs, so each
// vanished card lowers it by one.
void Game9Node::CardVanished(Cards* card) {
  if (m_cardsSettling == 0 || (card != m_firstCard && card != m_secondCard)) return;
  card->SetPositionAndZ(kParked, kParked, card == m_firstCard ? m_firstCardDepth : m_secondCardDepth);
  --m_cardsLeft;
  if (--m_cardsSettling > 0) return;
  m_turnedCount = 0;
  // When no cards are left, the sand picture is revealed and enabled, the win sound plays, and the
  // win timer leads to BoardWon. Otherwise a big cheer comes in about one case in four.
  if (m_cardsLeft <= 0) {
    m_cardsLeft = 0;
    if (m_currentSand) {
      m_currentSand->SetAnimation(SandBackgrounds::kRevealed, 0);
      m_currentSand->Enable();
    }
    if (m_youWinSound) m_youWinSound->Play(false, true);
    if (m_winTimer) m_winTimer->Start(0);
  } else if (IsGuideSilent()) {
    PlayGuide(plat::win::rand() % 4 == 0 ? kGuideBigCheer : kGuideCheer);
  }
  m_guideWatching = 0;
}

void Game9Node::GuideEnded(uint32_t animation) {
  if (animation == kGuideEntrance) {
    PlayGuide(kGuideTalk);
    if (m_guideHead) m_guideHead->SetPosition(0.0f, 0.0f);
    if (m_firstVisit) {
      for (const char* line : kFirstVisitLines) QueueLine(0, line, CCSound::LineNumberOf(line));
    } else {
      QueueLine(0, "4505", 4505);
    }
    StartSpeech(0, false, true);
  } else if (animation == kGuideLeaving) {
    ChangeNodeWithLoadingScreen(kNodeHub, "loading_gen1");
  } else if (animation == kGuideRest && m_guideWatching == 0) {
    if (m_turnedCount == 1) {
      PlayGuide(kGuideStartWatching);
      m_guideWatching = 1;
      return;
    }
    const int r = plat::win::rand() % 50;
    PlayGuide(r <= 9 ? kGuideIdle1 : r <= 13 ? kGuideIdle6 : kGuideRest);
  } else if (animation == kGuideWatching && m_guideWatching == 1) {
    // With none or two cards turned, the guide stops watching. Otherwise r runs from 0 to 6: 0–1
    // plays Watching10, 2 plays Watching11, and 3–6 plays the plain watching loop.
    if (m_turnedCount == 0 || m_turnedCount == 2) {
      PlayGuide(kGuideStopWatching);
      m_guideWatching = 0;
      return;
    }
    const int r = plat::win::rand() % 7;
    PlayGuide(r <= 1 ? kGuideWatching10 : r == 2 ? kGuideWatching11 : kGuideWatching);
  }
}

// ---- Timers ----

void Game9Node::OnTimer(GameTimer* timer) {
  if (!timer) return;
  if (timer == m_matchTimer) {
    CheckPair();
  } else if (timer == m_winTimer) {
    if (!m_exiting) BoardWon();
  } else if (timer == m_startTimer) {
    // The start timer's end enables every card on the current board.
    for (auto& card : m_cards) card->Enable();
  } else if (timer == m_levelChangeTimers[0] || timer == m_levelChangeTimers[1]) {
    m_levelChangeLock = false;
  }
  ProgressNode::OnTimer(timer);
}

void Game9Node::CheckPair() {
  if (!m_firstCard || !m_secondCard) return;
  // Setting 2 makes the two animation ends count down together in CardTurnedDown or CardVanished.
  m_cardsSettling = 2;
  if (m_firstCard->GetKind() == m_secondCard->GetKind()) {
    m_firstCard->SetAnimation(kCardVanishing, 0);
    m_secondCard->SetAnimation(kCardVanishing, 0);
    m_pointsDisplay->Add(10);
    m_pointsDisplay->Refresh();
    if (m_poofSound) m_poofSound->Play(false, true);
    const uint32_t pose = m_guide ? m_guide->GetAnimationId() : kGuideRest;
    // m_cardsLeft has not yet dropped for this pair, so the last pair, with 2 left, gets no match
    // line before the win line. r from 0 to 13 plays a line in 13 of 14 draws.
    if (IsGuideSilent() && pose != kGuideBigCheer && pose != kGuideTalk2 && m_cardsLeft > 2) {
      const int r = plat::win::rand() % 14;
      if (r <= 12) PlayGuideLine(kMatchLines[r]);
    }
  } else {
    m_firstCard->SetAnimation(kCardTurningDown, 0);
    m_secondCard->SetAnimation(kCardTurningDown, 0);
    if (IsGuideSilent()) {
      // After a miss, r from 0 to 11 plays a line only for 0–3, about one miss in three.
      const int r = plat::win::rand() % 12;
      if (r <= 3) PlayGuideLine(kMissLines[r]);
    }
  }
}

void Game9Node::BoardWon() {
  // -1 marks a won board whose picture waits for a click. Each won board adds a 25-point bonus.
  m_cardsLeft = -1;
  m_pointsDisplay->Add(25);
  m_pointsDisplay->Refresh();
  const int32_t score = m_pointsDisplay->GetScore();
  // The comparison is done in 64 bits, so a stored high score above the int32 range still compares
  // correctly against the int score.
  if (static_cast<int64_t>(Entry().highScore) < score) {
    Entry().highScore = static_cast<uint32_t>(score);
    ActivePlayerData.newResult = 1;
  }
  if (m_currentSand) m_currentSand->SetRolloverCursor(kButtonCursor);
  PlayGuideLine(kWinLines[plat::win::rand() % 4]);
}

// ---- Speech and movies ----

void Game9Node::OnSpeechEvent(int id, void* data) {
  // Exiting is checked first, so an exit during the intro skips the banner. After that come the
  // intro, the ending lines and the ordinary return to rest.
  if (id == EventId::SpeechStopped) {
    if (m_exiting) {
      // Also when the exit came during the entrance: the leaving animation's end leads to the hub.
      m_introPending = false;
      PlayGuide(kGuideLeaving);
      ParkGuideHead();
    } else if (m_introPending) {
      PlayGuide(kGuideRest);
      ParkGuideHead();
      ShowBanner();
      m_introPending = false;
    } else if (m_endingLinesPlaying) {
      m_endingLinesPlaying = false;
      CarryOn();
    } else {
      PlayGuide(kGuideRest);
      ParkGuideHead();
    }
  } else if (id == EventId::BannerDone) {
    // Clearing this flag lets card clicks through again.
    m_bannerShowing = false;
  }
  ProgressNode::OnSpeechEvent(id, data);
}

void Game9Node::Resume(void* data) {
  ProgressNode::Resume(data);
  // There are three paths. After the ending movie, speaker 1's closing lines play. After any other
  // return with no ending movie pending, the game carries on. With the ending movie pending, that
  // movie plays next.
  if (m_endingLinesPending) {
    QueueLine(1, "6000", 6000);
    QueueLine(1, "6001", 6001);
    m_endingLinesPending = false;
    m_endingLinesPlaying = true;
    StartSpeech(0, false, true);
  } else if (!m_endingMoviePending) {
    StopSpeech();
    CarryOn();
  } else {
    // Both flags change first: an ending movie that cannot play resumes the game inside Play.
    m_endingMoviePending = false;
    m_endingLinesPending = true;
    MoviePlayer::Instance().Play(kEndingMovie);
  }
}

void Game9Node::CarryOn() {
  RestartMusic();
  ShowBanner();
}

void Game9Node::RestartMusic() {
  MusicManager::Instance().QueueMusic(kMusic, false);
  MusicManager::Instance().PlayNext(false);
}

void Game9Node::ShowBanner() {
  if (m_banner) m_banner->Show(m_levelSelector->GetLevel());
  m_bannerShowing = true;
}

// Any speech already running is stopped, so the new line replaces it instead of queueing behind
// it.
void Game9Node::PlayGuideLine(const char* line) {
  StopSpeech();
  QueueLine(0, line, CCSound::LineNumberOf(line));
  StartSpeech(0, false, true);
}

bool Game9Node::IsGuideSilent() const {
  return !IsSpeakerTalking(0);
}

void Game9Node::PlayGuide(uint32_t animation) {
  if (m_guide) m_guide->SetAnimation(animation, 0);
}

void Game9Node::ParkGuideHead() {
  if (m_guideHead) m_guideHead->SetPosition(kParked, kParked);
}

// ---- Text data ----

void Game9Node::SetTxtValue(const char* key, const char* value) {
  ReadSetting(m_settings, key, value);
  ProgressNode::SetTxtValue(key, value);
}

void Game9Node::ReadSetting(Settings& settings, const char* key, const char* value) {
  // Each key is compared without case and checked on its own; keys that match none of them are
  // left to the base.
  if (!key || !value) return;
  if (plat::EqualsIgnoringCase(key, "StayFlippedTime"))
    settings.stayFlippedTime = ValueTokenizer(value).NextInt();
  if (plat::EqualsIgnoringCase(key, "ShowPictureTime"))
    settings.showPictureTime = ValueTokenizer(value).NextInt();
  if (plat::EqualsIgnoringCase(key, "BeginDelayTime"))
    settings.beginDelayTime = ValueTokenizer(value).NextInt();
  if (plat::EqualsIgnoringCase(key, "EasycardPlacementX"))
    ReadCoordinates(value, settings.easyPlacements, true);
  if (plat::EqualsIgnoringCase(key, "EasycardPlacementY"))
    ReadCoordinates(value, settings.easyPlacements, false);
  if (plat::EqualsIgnoringCase(key, "HardcardPlacementX"))
    ReadCoordinates(value, settings.hardPlacements, true);
  if (plat::EqualsIgnoringCase(key, "HardcardPlacementY"))
    ReadCoordinates(value, settings.hardPlacements, false);
}

// ---- The board ----

bool Game9Node::CanRaiseLevel() const {
  // For example, with a recorded level of 3, index 1 can rise (2 < 3) but index 2 cannot (3 < 3
  // fails).
  const int32_t index = m_levelSelector ? m_levelSelector->GetIndex() : 0;
  // The saved level is any int a save holds: the index (0 to the last) is what moves.
  return index + 1 < Entry().level && index < LevelSelector::kLastIndex;
}

void Game9Node::Shuffle(std::vector<int32_t>& list) {
  ShuffleList(list);
}

void Game9Node::BuildKindLists() {
  m_easyKinds.clear();
  m_allKinds.clear();
  m_hardKinds.clear();
  for (int32_t kind = 0; kind < kKindCount; ++kind) {
    // Every kind goes into the full list, and each also goes into exactly one of the easy and hard
    // lists, split at kKindCount/2.
    m_allKinds.push_back(kind);
    (kind < kKindCount / 2 ? m_easyKinds : m_hardKinds).push_back(kind);
  }
}

void Game9Node::BuildSandBackgrounds() {
  for (int32_t i = 0; i < kSandCount; ++i) {
    char name[32];
    char sprite[32];
    // Names are 0-based and sprites 1-based, so SandBackground0 shows CardBackground1. Each
    // picture stays hidden and parked at depth 100 + i until NewBoard picks it.
    std::snprintf(name, sizeof name, "SandBackground%d", static_cast<int>(i));
    std::snprintf(sprite, sizeof sprite, "CardBackground%d", static_cast<int>(i + 1));
    m_sandBackgrounds.push_back(std::make_unique<SandBackgrounds>(name, sprite, SpriteObject::kClockGame));
    SandBackgrounds* sand = m_sandBackgrounds.back().get();
    SetShown(sand, false);
    sand->SetPosition(kParked, kParked);
    sand->SetDepth(100 + i);
    AddObject(sand);
  }
}

void Game9Node::NewBoard() {
  const int32_t index = m_levelSelector->GetIndex();
  // From index 9 on, the board uses the hard placement count and coordinates.
  m_cardsLeft = index >= 9 ? kHardPlaceCount : kEasyPlaceCount;
  if (m_matchTimer) m_matchTimer->Stop(false);
  if (m_winTimer) m_winTimer->Stop(false);
  // Turned cards are put face down at once, and settling goes back to 0, so animation ends from
  // the old board are ignored.
  if (m_firstCard) m_firstCard->SetAnimation(kCardDown, 0);
  if (m_secondCard) m_secondCard->SetAnimation(kCardDown, 0);
  ForgetTurnedCards();
  m_cardsSettling = 0;

  m_levelSelector->Refresh(CanRaiseLevel());
  // The index is stored 1-based, which ResumeIndex reads back on the next visit.
  Entry().gameValue = static_cast<uint32_t>(index + 1);

  if (m_currentSand) {
    SetShown(m_currentSand, false);
    m_currentSand->SetPosition(kParked, kParked);
    m_currentSand->SetRolloverCursor(0);
    m_currentSand->SetAnimation(SandBackgrounds::kCovered, 0);
  }
  if (!m_sandBackgrounds.empty()) {
    // The pictures cycle: -1 gives 0 on the first board, then one more on each new board, wrapping
    // at the end.
    m_sandIndex = (m_sandIndex + 1) % static_cast<int32_t>(m_sandBackgrounds.size());
    m_currentSand = m_sandBackgrounds[static_cast<size_t>(m_sandIndex)].get();
    SetShown(m_currentSand, true);
    m_currentSand->SetPositionAndZ(kSandX, kSandY, m_currentSand->GetDepth());
    m_currentSand->ClearEnabled();
  }
  m_pointsDisplay->Refresh();
  BuildBoard();
  LayOutCards();
  // Started with 0, the start timer uses its BeginDelayTime duration before the cards are enabled.
  if (m_startTimer) m_startTimer->Start(0);
}

void Game9Node::BuildBoard() {
  for (auto& card : m_cards) RemoveObject(card.get());
  m_cards.clear();
  const int32_t index = m_levelSelector->GetIndex();
  std::vector<int32_t> kinds;
  // Indices 0–5 take 6 shuffled easy kinds. Indices 6–8 take 6 kinds from all of them, and 9–11
  // take 9. Index 12 and above use every hard kind. Each kind gets two cards, named Card0, Card1
  // and so on.
  if (index <= 5) {
    Shuffle(m_easyKinds);
    kinds.assign(m_easyKinds.begin(), m_easyKinds.begin() + std::min<size_t>(6, m_easyKinds.size()));
  } else if (index <= 11) {
    Shuffle(m_allKinds);
    const size_t used = index <= 8 ? 6 : 9;
    kinds.assign(m_allKinds.begin(), m_allKinds.begin() + std::min(used, m_allKinds.size()));
  } else {
    kinds = m_hardKinds;
  }
  for (const int32_t kind : kinds) {
    for (int copy = 0; copy < 2; ++copy) {
      char name[32];
      std::snprintf(name, sizeof name, "Card%d", static_cast<int>(m_cards.size()));
      m_cards.push_back(std::make_unique<Cards>(name, kKindSprites[kind], SpriteObject::kClockGame));
      Cards* card = m_cards.back().get();
      AddObject(card);
      SetShown(card, false);
      card->SetRolloverCursor(kButtonCursor);
      card->SetKind(kind);
    }
  }
}

void Game9Node::LayOutCards() {
  // The card order is shuffled and card k takes placement k. A card past the placement count keeps
  // a default-built Point2, and card depths run 400 + k.
  ShuffleList(m_cards);
  const bool hard = m_levelSelector->GetIndex() >= 9;
  for (size_t k = 0; k < m_cards.size(); ++k) {
    Qel::Point2 place;
    if (hard && k < m_settings.hardPlacements.size()) place = m_settings.hardPlacements[k];
    if (!hard && k < m_settings.easyPlacements.size()) place = m_settings.easyPlacements[k];
    Cards* card = m_cards[k].get();
    card->SetPositionAndZ(static_cast<float>(place.X()), static_cast<float>(place.Y()),
                          400 + static_cast<int32_t>(k));
    SetShown(card, true);
    card->ClearEnabled();
    card->SetAnimation(kCardDown, 0);
  }
  // The turned count resets because every card of the new board starts face down.
  m_turnedCount = 0;
}

// Called once both cards of a miss are back down, so turned cards return to their layout depth.
void Game9Node::RestoreTurnedDepths() {
  if (m_firstCard) m_firstCard->SetZ(m_firstCardDepth);
  if (m_secondCard) m_secondCard->SetZ(m_secondCardDepth);
}

void Game9Node::ForgetTurnedCards() {
  m_firstCard = nullptr;
  m_secondCard = nullptr;
}

void Game9Node::NewBoardForTesting(int32_t index) {
  m_levelSelector->SetIndex(index);
  NewBoard();
}

void Game9Node::SetScoreForTesting(int32_t score) {
  m_pointsDisplay->SetScore(score);
  m_pointsDisplay->Refresh();
}
