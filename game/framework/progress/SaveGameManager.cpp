// The save slots.
#include "framework/progress/SaveGameManager.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "core/FileUtilities.h"
#include "core/Trace.h"
#include "core/WinFileSpec.h"
#include "framework/app/MainApp.h"
#include "framework/app/TellPlayer.h"
#include "framework/progress/CurrentPlayer.h"
#include "framework/progress/SaveInputStream.h"
#include "framework/progress/SaveOutputStream.h"
#include "platform/win/kernel/Files.h"

namespace {

constexpr const char* kSlotFileNames[SaveGameManager::kSlotCount] = {
    "SaveGame0.sav", "SaveGame1.sav", "SaveGame2.sav", "SaveGame3.sav",
    "SaveGame4.sav", "SaveGame5.sav", "SaveGame6.sav", "SaveGame7.sav",
};

// The lead of the line on stderr that tells a failed save, and the caption of its box.
constexpr const char* kFailureCaption = "ERROR";
// The plain opening of that line, by whether a save of the player stands in the slot.
constexpr const char* kUnsavedOverSave = "This game's progress is not being kept; the earlier save is safe.";
constexpr const char* kUnsaved = "This game's progress is not being kept.";

// Null, with the refusal on the trace, for a slot that does not exist.
const char* SlotFileName(uint32_t slot, const char* operation) {
  if (slot < SaveGameManager::kSlotCount) return kSlotFileNames[slot];
  Qel::Trace("ERROR: SaveGameManager: %s: there is no save slot %d\n", operation, static_cast<int>(slot));
  return nullptr;
}

// What the exception being handled says.
std::string ExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

std::shared_ptr<Qel::IFileSpec> SlotSpec(const char* name) {
  std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
  if (spec) spec->SetPath(name);
  return spec;
}

// Why the slot's file did not open, as the file layer sees it; error is what the open left in errno,
// told only where the file layer finds no obstacle of its own.
std::string WhyNotOpened(const char* name, int error) {
  const std::string why = Qel::WhyNotOpened(SlotSpec(name));
  if (why != "it cannot be read" || !error) return why;
  return why + " (" + std::strerror(error) + ")";
}

void TraceException(const char* operation, const char* name) {
  Qel::Trace("ERROR: SaveGameManager: %s %s failed: %s\n", operation, name, ExceptionText().c_str());
}

}  // namespace

SaveGameManager& SaveGameManager::Instance() {
  static SaveGameManager instance;
  return instance;
}

const char* SaveGameManager::FileName(uint32_t slot) {
  return slot < kSlotCount ? kSlotFileNames[slot] : nullptr;
}

bool SaveGameManager::SaveCurrentSlot() {
  if (m_currentSlot == kNoSlot) {
    Qel::Trace("INFO: SaveGameManager: no player is signed in; nothing is saved\n");
    return false;
  }
  const char* name = SlotFileName(m_currentSlot, "save");
  if (!name) return false;
  std::string failure;
  try {
    SaveOutputStream out;
    if (out.Open(name)) {
      CurrentPlayer::Instance().Write(out);
      if (out.Close()) return true;
    }
    failure = out.GetFailure();
  } catch (...) {
    failure = ExceptionText();
  }
  try {
    // A parent reading the box first learns what it means for the child's play; the paths and the
    // system's reason after it are for whoever mends the folder.
    const std::string text = std::string(SlotExists(m_currentSlot) ? kUnsavedOverSave : kUnsaved) +
                             " The game could not be saved: " + failure + "; " + ShownSavePath(name) +
                             " is left as it was.";
    // The player may have no terminal (the game runs full screen), so the first failure of the run is
    // also shown in the game's box, whose line on stderr is the same "ERROR: " line; later ones would
    // only interrupt play again with what the player knows.
    if (!m_failureShown && GetApp().ShowMessageOverGame(kFailureCaption, text.c_str())) {
      m_failureShown = true;
    } else {
      TellPlayer(std::string(kFailureCaption) + ": " + text + "\n");
    }
  } catch (...) {
    // No memory for the line: the save's own failure is what counts.
  }
  return false;
}

void SaveGameManager::ResetForTesting() {
  m_currentSlot = kNoSlot;
  m_failureShown = false;
}

bool SaveGameManager::LoadSlot(uint32_t slot) {
  return Load(slot, false);
}

bool SaveGameManager::LoadSlotToPlay(uint32_t slot) {
  return Load(slot, true);
}

bool SaveGameManager::Load(uint32_t slot, bool tell) {
  const char* name = SlotFileName(slot, "load");
  if (!name) return false;
  std::string failure;
  try {
    SaveInputStream in;
    errno = 0;
    if (!in.Open(name)) {
      const int error = errno;
      failure = WhyNotOpened(name, error);
      if (!tell) {
        Qel::Trace("WARN: SaveGameManager: %s cannot be opened: %s\n", name, failure.c_str());
        return false;
      }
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
    TellPlayer("ERROR: The saved game " + ShownSavePath(name) + " cannot be played: " + failure +
               "; the file is kept as it is.\n");
    return false;
  } catch (...) {
    TraceException("loading", name);
    return false;
  }
}

bool SaveGameManager::SlotExists(uint32_t slot) {
  const char* name = SlotFileName(slot, "probe");
  if (!name) return false;
  try {
    // A file that is there but cannot be read is a player all the same: taken for an empty slot, it
    // would be replaced by a new player's first save. A folder is never a save.
    const std::shared_ptr<Qel::IFileSpec> spec = SlotSpec(name);
    if (!spec) return false;
    const plat::win::ReadObstacle obstacle = plat::win::WhyFileCannotBeRead(spec->GetPath().c_str());
    return obstacle != plat::win::ReadObstacle::kMissing && obstacle != plat::win::ReadObstacle::kFolder;
  } catch (...) {
    TraceException("probing", name);
    return false;
  }
}

void SaveGameManager::DeleteSlot(uint32_t slot) {
  const char* name = SlotFileName(slot, "delete");
  if (!name) return;
  try {
    const std::shared_ptr<Qel::IFileSpec> spec = SlotSpec(name);
    if (spec) Qel::DeleteFileSpec(spec);
  } catch (...) {
    TraceException("deleting", name);
  }
}
