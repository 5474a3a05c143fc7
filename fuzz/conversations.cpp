// Fuzz target: arbitrary bytes as a node's conversation text data, then every conversation's
// speakers set up and its lines queued on a node that checks what it is handed.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzInput.h"
#include "FuzzRequire.h"
#include "framework/app/TxtDataManager.h"
#include "frontend/ConversationNode.h"
#include "frontend/Conversations.h"
#include "frontend/Dialogue.h"
#include "frontend/DialogueList.h"

using fuzzcheck::Require;

namespace {

// Stands in for the node the dialogue lists drive, checking every speaker and line they hand over
// and giving no sound for any name, so any breach aborts the run.
class CheckingNode : public ConversationNode {
public:
  void SetSpeaker(uint32_t speaker, const char* bodyName, const char* headName, const char* dataName,
                  uint8_t flag) override {
    Require(speaker <= 8 && flag <= 1);
    Require(bodyName && headName && dataName);
    // The three names together must stay shorter than the text-data reader's longest line.
    Require(std::strlen(bodyName) + std::strlen(headName) + std::strlen(dataName) <
            TxtDataManager::kMaxLineLength);
  }
  void QueueLine(uint32_t speaker, const char* soundFile, uint32_t) override {
    Require(speaker <= 8 && soundFile && *soundFile != '\0');
    // Counts the lines queued so that the total can be compared with the sum of the lists' counts.
    ++queued;
  }
  GameSound* FindSound(const char*) override { return nullptr; }

  uint32_t queued = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  Conversations conversations;
  // The parser must accept any bytes at all; a refusal counts as a failure.
  Require(TxtDataManager::Instance().ParseStream(fuzzinput::StreamOver(data, size), conversations));
  CheckingNode node;
  uint32_t lines = 0;
  for (uint32_t i = 0; i < conversations.Count(); ++i) {
    DialogueList* list = conversations.At(i);
    Require(list != nullptr);
    list->SetUpSpeakers(node);
    list->QueueLines(node);
    lines += list->Count();
    // Once a list's lines are queued, its current index rests on its last line: three lines leave
    // it at 2.
    if (!list->IsEmpty()) Require(list->GetCurrentIndex() == list->Count() - 1);
  }
  // Each line of each list is queued once, no more and no fewer.
  Require(node.queued == lines);
  return 0;
}
