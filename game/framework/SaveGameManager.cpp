// The save slots.
#include "framework/SaveGameManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "core/FileUtilities.h"
#include "core/Trace.h"
#include "core/WinFileSpec.h"
#include "framework/CurrentPlayer.h"
#include "framework/SaveInputStream.h"
#include "framework/SaveOutputStream.h"

namespace {

// Indexed by slot number; both SlotFileName and FileName check the slot against kSlotCount before
// indexing here.
constexpr const char* kSlotFileNames[SaveGameManager::kSlotCount] = {
    "SaveGame0.sav", "SaveGame1.sav", "SaveGame2.sav", "SaveGame3.sav",
    "SaveGame4.sav", "SaveGame5.sav", "SaveGame6.sav", "SaveGame7.sav",
};

// Null, with the refusal on the trace, for a slot that does not exist.
const char* SlotFileName(uint32_t slot, const char* operation) {
  // The slot is unsigned, so a negative number from a caller arrives as a large value and is
  // refused by this same test.
  if (slot < SaveGameManager::kSlotCount) return kSlotFileNames[slot];
  Qel::Trace("ERROR: SaveGameManager: %s: there is no save slot %d\n", operation, static_cast<int>(slot));
  return nullptr;
}

// What the exception being handled says.
std::string ExceptionText() {
  try {
    // Rethrows the exception currently being handled, so this must only be called from inside a
    // catch handler; called anywhere else it ends the program.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

void TraceException(const char* operation, const char* name) {
  Qel::Trace("ERROR: SaveGameManager: %s %s failed: %s\n", operation, name, ExceptionText().c_str());
}

// A line for the player, on stderr whether or not the trace is on, as the missing sound device is
// told: progress that is not kept, or a player who cannot be played, must not pass in silence.
void Tell(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

SaveGameManager& SaveGameManager::Instance() {
  static SaveGameManager instance;
  return instance;
}

// The same bound as SlotFileName, but silent: an unknown slot only gives null, with nothing on the
// trace.
const char* SaveGameManager::FileName(uint32_t slot) {
  return slot < kSlotCount ? kSlotFileNames[slot] : nullptr;
}

bool SaveGameManager::SaveCurrentSlot() {
  // No signed-in player is an ordinary case, so it is only traced, never told to the player.
  if (m_currentSlot == kNoSlot) {
    Qel::Trace("INFO: SaveGameManager: no player is signed in; nothing is saved\n");
    return false;
  }
  const char* name = SlotFileName(m_currentSlot, "save");
  if (!name) return false;
  std::string failure;
  // Any exception from opening, writing the player or closing becomes the failure text, so saving
  // reports false instead of throwing.
  try {
    SaveOutputStream out;
    if (out.Open(name)) {
      CurrentPlayer::Instance().Write(out);
      // Only a successful Close counts as saved; a failed Open or Close falls through to the
      // stream's own failure text.
      if (out.Close()) return true;
    }
    failure = out.GetFailure();
  } catch (...) {
    failure = ExceptionText();
  }
  try {
    Tell("ERROR: The game could not be saved: " + failure + "; " + ShownSavePath(name) +
         " is left as it was.\n");
  } catch (...) {
    // No memory for the line: the save's own failure is what counts.
  }
  return false;
}

bool SaveGameManager::LoadSlot(uint32_t slot) {
  return Load(slot, false);
}

bool SaveGameManager::LoadSlotToPlay(uint32_t slot) {
  return Load(slot, true);
}

// With tell false (LoadSlot) failures go only to the trace; with tell true (LoadSlotToPlay) the
// player gets a line on stderr.
bool SaveGameManager::Load(uint32_t slot, bool tell) {
  const char* name = SlotFileName(slot, "load");
  if (!name) return false;
  std::string failure;
  try {
    SaveInputStream in;
    // Cleared so that an error left by an earlier call is not blamed on this Open; when Open
    // leaves errno at 0, the message gets no parenthesis.
    errno = 0;
    if (!in.Open(name)) {
      const int error = errno;
      if (!tell) {
        Qel::Trace("WARN: SaveGameManager: %s cannot be opened\n", name);
        return false;
      }
      failure =
          std::string("it cannot be opened") + (error ? std::string(" (") + std::strerror(error) + ")" : "");
    } else if (!CurrentPlayer::Instance().Read(in)) {
      if (!tell) {
        Qel::Trace("ERROR: SaveGameManager: %s is shorter than a save (%u bytes); it is not loaded\n", name,
                   CurrentPlayer::kFileSize);
        return false;
      }
      failure = "it is shorter than a save (" + std::to_string(CurrentPlayer::kFileSize) + " bytes)";
    } else {
      return true;
    }
    Tell("ERROR: The saved game " + ShownSavePath(name) + " cannot be played: " + failure +
         "; the file is kept as it is.\n");
    return false;
  } catch (...) {
    // Exceptions here, including one from building or telling the message, are only traced.
    TraceException("loading", name);
    return false;
  }
}

bool SaveGameManager::SlotExists(uint32_t slot) {
  const char* name = SlotFileName(slot, "probe");
  if (!name) return false;
  try {
    SaveInputStream in;
    // A slot exists when its file opens; a file too short to load still counts.
    return in.Open(name);
  } catch (...) {
    TraceException("probing", name);
    return false;
  }
}

void SaveGameManager::DeleteSlot(uint32_t slot) {
  const char* name = SlotFileName(slot, "delete");
  if (!name) return;
  try {
    std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
    if (!spec) return;
    spec->SetPath(name);
    Qel::DeleteFileSpec(spec);
  } catch (...) {
    TraceException("deleting", name);
  }
}
