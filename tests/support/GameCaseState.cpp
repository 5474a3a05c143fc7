// The game's process-wide state put back after each case: the application object, the node, music
// managers, the cursor, the clocks, the player and save slot, the object classes the game registered, and the
// counters that name sounds and particles. The application goes first, since shutting it down uses the
// others.
#include "core/DatabaseManager.h"
#include "core/ResourceManager.h"
#include "framework/app/ApplicationClock.h"
#include "framework/app/GameClock.h"
#include "framework/app/MouseCursor.h"
#include "framework/app/RunSeams.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/EmitterClickPoint.h"
#include "framework/clickables/MultiStateClickPoint.h"
#include "framework/nodes/ExtraObjectFactory.h"
#include "framework/nodes/NodeManager.h"
#include "framework/progress/ActivePlayerData.h"
#include "framework/progress/CurrentPlayer.h"
#include "framework/progress/PlayerData.h"
#include "framework/progress/SaveGameManager.h"
#include "framework/progress/SaveOutputStream.h"
#include "framework/shell/WinApp.h"
#include "framework/sound/MusicManager.h"
#include "support/CaseState.h"

namespace {

[[maybe_unused]] const bool kRegistered = test::ResetAfterEachCase(test::CaseLayer::kGame, [] {
  GetWinApp().ResetForTesting();
  // Databases a case added by hand (a logging node's content folder, say) would otherwise answer
  // the next case's loads and hide that its data folders hold nothing.
  Qel::DatabaseManager::DestroyInstance();
  Qel::ResourceManager::DestroyInstance();
  NodeManager::Instance().ResetForTesting();
  MusicManager::Instance().ResetForTesting();
  MouseCursor::Instance().ResetForTesting();
  for (Qel::Clock* clock : {static_cast<Qel::Clock*>(&ApplicationClock::Instance()),
                            static_cast<Qel::Clock*>(&GameClock::Instance())}) {
    clock->Pause(false);
    clock->SetTime(0);
  }
  ResetFrameTimeForTesting();
  ActivePlayerData = PlayerData();
  CurrentPlayer::Instance().Reset();
  SaveGameManager::Instance().ResetForTesting();
  SaveOutputStream::SetStreamHookForTesting(nullptr);
  ForgetExtraObjectClassesForTesting();
  Clickable::RestartClickSoundNamesForTesting();
  EmitterClickPoint::RestartParticleNamesForTesting();
  MultiStateClickPoint::RestartStateSoundNamesForTesting();
});

}  // namespace
