// Fuzz target: arbitrary bytes as a save slot's file, loaded into the saved record. A file of a
// whole record loads into exactly the fields its bytes hold; any shorter file is refused and leaves
// the record as it was. What the game derives from the record (the overall level, the hub's buttons,
// the progress screen's figures and line) is then made from it, for any words it holds. It writes
// "SaveGame0.sav" into its working folder: run it in a folder of its own (test.sh does).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "FuzzRequire.h"
#include "framework/app/NodeId.h"
#include "framework/progress/CurrentPlayer.h"
#include "framework/progress/SaveGameManager.h"
#include "frontend/HubNode.h"
#include "frontend/ProgressDialog.h"

using fuzzcheck::Require;

namespace {

constexpr const char* kSlotFile = "SaveGame0.sav";
constexpr size_t kRecordSize = 542;

uint32_t Word(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Every field in file order, read from the record.
std::vector<uint32_t> Fields(const CurrentPlayer& record) {
  std::vector<uint32_t> fields{record.signedIn, record.hubCounter, record.newResult, record.saveSlot,
                               record.galleryFlag};
  for (const GameProgress& game : record.games) {
    fields.insert(fields.end(), {game.firstTime, static_cast<uint32_t>(game.level), game.gameFlag,
                                 game.highScore, game.gameValue, game.gameValue2});
    fields.insert(fields.end(), std::begin(game.levelFlags), std::end(game.levelFlags));
  }
  fields.insert(fields.end(), {record.captionsOn, record.freshProfile});
  return fields;
}

// The same fields decoded from the file's bytes by its layout.
std::vector<uint32_t> FieldsOf(const uint8_t* data) {
  std::vector<uint32_t> fields{data[0], Word(data + 1), data[5], Word(data + 6), data[10]};
  for (size_t i = 0; i < PlayerData::kGameCount; ++i) {
    const uint8_t* entry = data + 11 + 23 * i;
    fields.insert(fields.end(),
                  {entry[0], Word(entry + 1), entry[5], Word(entry + 6), Word(entry + 10), Word(entry + 14)});
    fields.insert(fields.end(), entry + 18, entry + 23);
  }
  fields.insert(fields.end(), {data[540], data[541]});
  return fields;
}

bool WriteSlotFile(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(kSlotFile, "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

void RemoveSlotFile() {
  std::remove(kSlotFile);
}

// The overall level is the lowest of its games' levels, at most 6, less 2, or the lowest int where
// that is below it; a level of 6 in one of them or a visit to the music game shows the movies; the
// progress screen's figures stay within their pictures.
void Derive(const PlayerData& record) {
  int64_t lowest = 6;
  for (const uint32_t id : PlayerData::kOverallLevelGames)
    lowest = std::min<int64_t>(lowest, record.games[id].level);
  const int32_t overall = record.GetOverallLevel();
  Require(overall == std::max<int64_t>(lowest - 2, std::numeric_limits<int32_t>::min()));

  // The cheat mode only adds buttons.
  for (int32_t row = 0; row < HubNode::kGameButtonRows; ++row)
    Require(!HubNode::IsRowCreated(row, record, false) || HubNode::IsRowCreated(row, record, true));
  const bool gameDone =
      std::any_of(std::begin(PlayerData::kOverallLevelGames), std::end(PlayerData::kOverallLevelGames),
                  [&](uint32_t id) { return record.games[id].level >= 6; });
  Require(HubNode::UnlocksMovies(record) == (gameDone || record.games[kNodeGame3].firstTime == 0));

  std::array<int32_t, ProgressDialog::kRowCount> success{};
  for (int row = 0; row < ProgressDialog::kRowCount; ++row) {
    const int32_t picture = ProgressDialog::SuccessPicture(record.games[ProgressDialog::kRowGames[row]]);
    Require(picture >= 0 && picture <= ProgressDialog::kTopSuccess);
    success[static_cast<size_t>(row)] = picture;
  }
  const std::array<int32_t, ProgressDialog::kTopSuccess> counts = ProgressDialog::CountSuccess(success);
  for (size_t at = 0; at < counts.size(); ++at) {
    Require(counts[at] >= 0 && counts[at] <= ProgressDialog::kRowCount);
    Require(at == 0 || counts[at] <= counts[at - 1]);
  }
  const int32_t picture = ProgressDialog::OverallLevelPicture(record);
  Require(picture >= -1 && picture <= 4);
  const char* line = ProgressDialog::ChooseLine(record, counts);
  Require(!line || std::strlen(line) == 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(RemoveSlotFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Require(WriteSlotFile(data, size));
  SaveGameManager& saves = SaveGameManager::Instance();
  CurrentPlayer& record = CurrentPlayer::Instance();
  Require(saves.SlotExists(0));
  const std::vector<uint32_t> before = Fields(record);
  const bool loaded = saves.LoadSlot(0);
  Require(loaded == (size >= kRecordSize));
  Require(Fields(record) == (loaded ? FieldsOf(data) : before));
  // Refused slots stay refused whatever was loaded.
  Require(!saves.LoadSlot(record.saveSlot < SaveGameManager::kSlotCount ? 8 : record.saveSlot));
  Require(Fields(record) == (loaded ? FieldsOf(data) : before));
  Derive(record);
  return 0;
}
