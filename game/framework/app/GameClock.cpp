// The game clock.
#include "framework/app/GameClock.h"

#include "framework/app/ApplicationClock.h"

GameClock& GameClock::Instance() {
  static GameClock instance;
  return instance;
}

// Reading the application clock means a background period stops the game clock as well.
GameClock::GameClock() : Qel::Clock(&ApplicationClock::Instance()) {}

GameClock::~GameClock() = default;
