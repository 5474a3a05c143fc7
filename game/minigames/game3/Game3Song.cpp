// The music game's songs: the text data of the song, setup, script and percussion files, loading and
// unloading a song, and the tick engine that plays the characters' note lists.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/Trace.h"
#include "framework/app/ValueTokenizer.h"
#include "framework/clickables/ButtonSeries.h"
#include "framework/clickables/Clickable.h"
#include "framework/nodes/GameTimer.h"
#include "framework/objects/SpriteObject.h"
#include "framework/sound/GameSound.h"
#include "game3/Game3Clam.h"
#include "game3/Game3Node.h"
#include "game3/Game3Text.h"
#include "platform/win/kernel/AsciiCase.h"
#include "sound/Sound.h"

using game3::Is;

namespace {

void Stop(GameSound* sound) {
  if (sound) sound->Stop();
}

void SetFullVolume(GameSound* sound) {
  if (sound && sound->GetEngineSound()) sound->GetEngineSound()->SetVolume(1.0f);
}

// The order in which a setup key's character prefix is tried.
constexpr int kSetupOrder[] = {0, 1, 6, 3, 4, 2, 5};

}  // namespace

// Dispatches on m_mode, which LoadSong sets before reading each file, so one key name can mean
// different things in different files; keys read in free play or song mode are ignored.
void Game3Node::ReadSongValue(const char* key, const char* value) {
  switch (m_mode) {
    case kReadingSong:
      if (Is(key, "Setup")) {
        m_setupFile = value;
      } else if (Is(key, "Script")) {
        m_scriptFile = value;
      } else if (Is(key, "Precussion")) {
        m_percussionFile = value;
      }
      break;
    // The first character, in kSetupOrder, whose name plus "_" begins the key (case ignored) takes
    // it as a sound key, so that match is tried before the "Head_" and clam keys.
    case kReadingSetup: {
      const std::string_view keyText = key ? key : "";
      for (const int index : kSetupOrder) {
        const std::string prefix = std::string(game3::kCharacterNames[index]) + "_";
        if (plat::StartsWithIgnoringCase(keyText, prefix)) {
          ParseCharacterSound(m_tracks[static_cast<size_t>(index)], key, value, index);
          return;
        }
      }
      if (plat::StartsWithIgnoringCase(keyText, "Head_")) {
        // key + 5 skips the five characters of "Head_"; the rest must name a character, or the key
        // is dropped.
        const int index = game3::TrackOfCharacterName(key + 5);
        if (index < 0) return;
        CharacterTrack& track = m_tracks[static_cast<size_t>(index)];
        if (track.character) {
          Qel::Trace("WARN: Game3: a second head for '%s' was ignored\n", game3::kCharacterNames[index]);
          return;
        }
        const std::string name = "char" + std::to_string(index);
        // The unique_ptr holds the new head until AddObject has taken it; after release the track
        // keeps the pointer, and UnloadSong removes it from the node and deletes it.
        auto character = std::make_unique<Clickable>(name.c_str(), value, 0);
        character->SetZ(10);
        character->SetRolloverCursor(1);
        AddObject(character.get());
        track.character = character.release();
        return;
      }
      // Only five-character keys "clam0" to "clam7" match; for "clam3" the digit gives key[4] -
      // '0' = 3, the fourth clam.
      if (plat::StartsWithIgnoringCase(keyText, "clam") && std::strlen(key) == 5 && key[4] >= '0' &&
          key[4] < '0' + kClamCount) {
        ValueTokenizer tokens(value);
        std::string files[3];
        int count = 0;
        for (; count < 3; ++count) {
          const char* token = tokens.NextToken();
          if (!token) break;
          files[count] = token;
        }
        if (Clam* clam = m_clams[static_cast<size_t>(key[4] - '0')].get()) {
          // A clam gets sounds only from three tokens; fewer clear its sounds, and tokens past the
          // third are never read.
          if (count == 3) {
            clam->SetSounds(files[0].c_str(), files[1].c_str(), files[2].c_str());
          } else {
            clam->SetSounds(nullptr, nullptr, nullptr);
          }
        }
      }
      break;
    }
    case kReadingScript:
      // Any other key that names a character replaces that track's note list, since ParseNotes
      // clears it first.
      if (Is(key, "TickTime")) {
        m_tickSound = GetSound("TickTime", value, false);
      } else if (const int index = game3::TrackOfCharacterName(key); index >= 0) {
        ParseNotes(m_tracks[static_cast<size_t>(index)].notes, value);
      }
      break;
    case kReadingPercussion: {
      // Each key adds one sound in file order, null or not; m_percussionIndex, reset to 0 by
      // LoadSong, picks among them.
      GameSound* sound = GetSound(key, value, false);
      SetFullVolume(sound);
      m_percussion.push_back(sound);
      break;
    }
    default:
      break;
  }
}

void Game3Node::ParseNotes(std::list<Note>& notes, const char* value) {
  notes.clear();
  // Because the list is cleared first, a null value leaves the track with no notes, and a bad
  // token is traced and skipped while the tokens after it still parse.
  if (!value) return;
  ValueTokenizer tokens(value);
  while (const char* token = tokens.NextToken()) {
    if (const std::optional<Note> note = game3::ParseNoteToken(token)) {
      notes.push_back(*note);
    } else {
      Qel::Trace("'%s' is not valid note information.\n", token);
    }
  }
}

void Game3Node::ParseCharacterSound(CharacterTrack& track, const char* key, const char* value,
                                    int32_t index) {
  const size_t length = key ? std::strlen(key) : 0;
  // Only the key's last character picks the part: '0' is the one-shot, any other digit the loop,
  // so "…_0" gives "char2_0" for track 2 and "…_7" gives "char2_1". A later key for the same part
  // overwrites the pointer.
  if (length == 0 || key[length - 1] < '0' || key[length - 1] > '9') {
    Qel::Trace("'%s' is not valid sound file information.\n", key ? key : "");
    return;
  }
  const int part = key[length - 1] == '0' ? 0 : 1;
  const std::string name = "char" + std::to_string(index) + "_" + std::to_string(part);
  GameSound* sound = GetSound(name.c_str(), value, false);
  (part == 0 ? track.oneShot : track.loopSound) = sound;
}

// Only flips a pending request; OnTick's free play applies it and calls this again to clear it, so
// two clicks between ticks cancel out.
void Game3Node::ToggleCharacter(int32_t index) {
  if (index < 0 || index >= kTrackCount) return;
  CharacterTrack& track = m_tracks[static_cast<size_t>(index)];
  track.changeRequested = !track.changeRequested;
}

void Game3Node::LoadSong(const char* fileName) {
  m_mode = kReadingSong;
  m_tickCount = 0;
  Qel::Trace("attempting to load: '%s' song data file.\n", fileName ? fileName : "");
  // Cleared so a song file without one of these keys does not reuse the previous song's file name.
  m_setupFile.clear();
  m_scriptFile.clear();
  m_percussionFile.clear();
  if (!LoadTxtData(fileName)) Qel::Trace("WARN: Game3: no song file '%s'\n", fileName ? fileName : "");
  // The mode is set even when no file is named, so each step leaves m_mode as its own reading mode
  // until free play is restored below.
  const auto read = [this](Mode mode, const std::string& file, const char* what) {
    m_mode = mode;
    if (file.empty()) {
      Qel::Trace("WARN: Game3: the song names no %s file\n", what);
    } else if (!ReadInMode(mode, file.c_str())) {
      Qel::Trace("WARN: Game3: no %s file '%s'\n", what, file.c_str());
    }
  };
  // Setup, script and percussion are read in this order, each after the song file has named them.
  read(kReadingSetup, m_setupFile, "setup");
  read(kReadingScript, m_scriptFile, "script");
  read(kReadingPercussion, m_percussionFile, "percussion");

  m_percussionIndex = 0;
  m_setIndex = 0;
  // Every track starts finished until a played part or note marks it otherwise.
  m_finished.fill(true);
  if (Clickable* character = m_tracks[4].character) character->ClearEnabled();
  if (Clickable* character = m_tracks[3].character) character->SetPosition(0.0f, 10.0f);
  if (SpriteObject* icon = dynamic_cast<SpriteObject*>(FindObject("songIcon")))
    icon->SetAnimation(m_songIndex, 0);
  if (m_tickSound) {
    m_tickSound->Play(true, true);
  } else {
    Qel::Trace("WARN: Game3: the song has no 'TickTime' sound; nothing will play\n");
  }
  m_mode = kFreePlay;
}

void Game3Node::UnloadSong() {
  m_mode = kFreePlay;
  Qel::Trace("beginning unload of '%s'.\n", m_songIndex < m_songs.size() ? m_songs[m_songIndex].c_str() : "");
  // The files may name one sound in two roles (a percussion key "TickTime"): each is let go once, and
  // none that the shells or the node itself still use.
  std::vector<GameSound*> released;
  const auto release = [this, &released](GameSound*& sound) {
    if (!sound || std::find(released.begin(), released.end(), sound) != released.end()) {
      sound = nullptr;
      return;
    }
    sound->Stop();
    // A sound still used by the intro, the click or any shell set is stopped and its pointer
    // cleared, but it is not released.
    bool keep = sound == m_introSound || sound == GetClickSound();
    for (const std::vector<GameSound*>& set : m_sets)
      keep = keep || std::find(set.begin(), set.end(), sound) != set.end();
    if (!keep) {
      released.push_back(sound);
      ReleaseSound(sound);
    }
    sound = nullptr;
  };
  for (CharacterTrack& track : m_tracks) {
    release(track.loopSound);
    release(track.oneShot);
    if (track.character) {
      // Removed from the node before deletion so the node keeps no pointer to the freed head.
      RemoveObject(track.character);
      delete track.character;
      track.character = nullptr;
    }
    track.notes.clear();
    track.noteIndex = -1;
  }
  m_setupFile.clear();
  m_scriptFile.clear();
  m_percussionFile.clear();
  for (GameSound*& sound : m_percussion) release(sound);
  m_percussion.clear();
  // Stopped first: a sound that still plays is not released, and the next song would find the old
  // tick by its name and keep its tempo.
  release(m_tickSound);
  for (auto& clam : m_clams) {
    if (clam) clam->SetSounds(nullptr, nullptr, nullptr);
  }
}

// Every track restarts at note 0 with an end of 0; since OnTick counts before playing, the first
// tick is 1, which is past 0, so note 0 starts at once.
void Game3Node::PlaySong() {
  for (CharacterTrack& track : m_tracks) {
    Stop(track.oneShot);
    Stop(track.loopSound);
    track.changeRequested = false;
    track.noteIndex = 0;
    track.noteStart = 0;
    track.noteEnd = 0;
    track.loopCount = 0;
  }
  m_mainTimer->Stop(false);
  m_tickCount = 0;
  m_mode = kSongPlaying;
}

// Only acts while a song plays; the characters go back to animation 0 and the mode to free play.
void Game3Node::StopSong() {
  if (m_mode != kSongPlaying) return;
  GameSound* percussion = CurrentPercussion();
  if (IsSoundPlaying(percussion)) percussion->Stop();
  m_percussionOn = false;
  for (CharacterTrack& track : m_tracks) {
    Stop(track.oneShot);
    Stop(track.loopSound);
    if (track.character) track.character->SetAnimation(0, 0);
  }
  m_mode = kFreePlay;
}

void Game3Node::OnTick() {
  ++m_tickCount;
  if (m_mode == kSongPlaying) {
    // A track with an empty list or past its last note counts as finished; when all seven are, the
    // song restarts, which with no notes at all happens on every tick.
    int finished = 0;
    for (CharacterTrack& track : m_tracks) {
      if (track.noteIndex >= 0 && static_cast<size_t>(track.noteIndex) < track.notes.size()) {
        PlayNote(track, *std::next(track.notes.begin(), track.noteIndex));
      } else {
        ++finished;
      }
    }
    if (finished == kTrackCount) {
      StopSong();
      PlaySong();
    }
  } else {
    Qel::Trace("=> tick %u.\n", static_cast<unsigned>(m_tickCount));
    // Free play applies requests here, so a clicked part starts or stops on a tick: a playing loop
    // stops, an idle loop starts, and a one-shot plays once.
    for (int i = 0; i < kTrackCount; ++i) {
      CharacterTrack& track = m_tracks[static_cast<size_t>(i)];
      if (!track.changeRequested) continue;
      ToggleCharacter(i);
      const bool looping = PartOf(track) == 1;
      if (looping && IsSoundPlaying(track.loopSound)) {
        track.loopSound->Stop();
        m_finished[static_cast<size_t>(i)] = true;
        if (track.character) track.character->SetAnimation(0, 0);
      } else if (looping) {
        if (track.loopSound) track.loopSound->Play(true, true);
        m_finished[static_cast<size_t>(i)] = false;
        if (track.character) track.character->SetAnimation(3, 0);
      } else {
        if (track.oneShot) track.oneShot->Play(false, true);
        m_finished[static_cast<size_t>(i)] = false;
        if (track.character) track.character->SetAnimation(4, 0);
      }
    }
  }

  // Works in both modes: a playing current percussion is stopped; otherwise every percussion sound
  // is stopped and the current one loops.
  if (m_percussionRestart) {
    m_percussionRestart = false;
    GameSound* current = CurrentPercussion();
    if (IsSoundPlaying(current)) {
      current->Stop();
    } else if (current) {
      for (GameSound* sound : m_percussion) Stop(sound);
      current->Play(true, true);
    } else {
      Qel::Trace("WARN: Game3: the song has no percussion to play\n");
    }
  }
}

// A note of length 4 starting at tick 1 gets noteEnd 5; ticks 2 to 4 return early, tick 5 moves
// the index on, and tick 6 starts the next note, so a note of length L takes L + 1 ticks.
void Game3Node::PlayNote(CharacterTrack& track, const Note& note) {
  const uint32_t now = m_tickCount;
  const size_t index = static_cast<size_t>(&track - m_tracks.data());
  // At a note's end tick the index moves on; past the last note the track falls silent.
  const auto endNote = [&track] {
    ++track.noteIndex;
    if (static_cast<size_t>(track.noteIndex) == track.notes.size()) {
      Stop(track.oneShot);
      Stop(track.loopSound);
      if (track.character) track.character->SetAnimation(0, 0);
    }
  };
  if (now <= track.noteEnd) {
    if (now != 0 && now == track.noteEnd) endNote();
    return;
  }
  Stop(track.oneShot);
  Stop(track.loopSound);
  // A letter value above 0 rests: the sounds stopped above stay silent and the character idles,
  // while 0 plays the part the loop flag picks.
  if (note.letter > 0) {
    if (track.character) track.character->SetAnimation(0, 0);
  } else {
    // Moves the loop toggle to show the part this note plays.
    StepToggleTo(track, note.loop ? 1 : 0);
    GameSound* percussion = CurrentPercussion();
    // A one-shot note silences the percussion; a looping note starts the current percussion once,
    // not looped, if it is not already playing.
    if (!note.loop) {
      if (IsSoundPlaying(percussion)) percussion->Stop();
      m_percussionOn = false;
      if (track.oneShot) track.oneShot->Play(false, true);
      if (track.character) track.character->SetAnimation(4, 0);
    } else {
      if (percussion && !IsSoundPlaying(percussion)) {
        percussion->Play(false, true);
        m_percussionOn = true;
      }
      if (track.loopSound) track.loopSound->Play(true, true);
      if (track.character) track.character->SetAnimation(3, 0);
    }
    m_finished[index] = false;
  }
  track.noteStart = now;
  track.noteEnd = now + static_cast<uint32_t>(note.length);
  // A note of length 0 ends at the tick it starts, so the next one starts at the next tick, as
  // after any note, instead of this one starting again.
  if (note.length == 0) endNote();
}
