// The factory of the game-object classes that object-definition files name.
#include "framework/nodes/GameObjectFactory.h"

#include <initializer_list>

#include "core/Trace.h"
#include "framework/clickables/Character.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/EmitterClickPoint.h"
#include "framework/clickables/ExitButton.h"
#include "framework/clickables/GameButton.h"
#include "framework/clickables/MultiStateClickPoint.h"
#include "framework/clickables/NPC.h"
#include "framework/clickables/Player.h"
#include "framework/clickables/SimpleClickPoint.h"
#include "framework/clickables/TalkingHead.h"
#include "framework/clickables/VanishingClickPoint.h"
#include "framework/nodes/ChangeNodeButton.h"
#include "framework/nodes/ExtraObjectFactory.h"
#include "framework/nodes/LevelBanner.h"
#include "framework/nodes/ObjectClassTable.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/Background.h"
#include "framework/objects/TextObject.h"

namespace {

// Text boxes of definition files start in the debug face and are set by their keys; a text needs
// no sprite.
GenericObject* MakeText(const char* objectName, const char* /*spriteName*/) {
  return new TextObject(objectName, "courier", 10);
}

// Every class an object-definition file may name, in the order they are compared. A class joins
// the game by a row here (or in ExtraObjectFactory's table) and its header above.
constexpr std::initializer_list<ObjectClass> kClasses = {
    {"text", MakeText},
    {"ambient", ObjectClass::MakeOnGameClock<Ambient>},
    {"background", ObjectClass::Make<Background>},
    {"changenodebutton", ObjectClass::Make<ChangeNodeButton>},
    {"exitbutton", ObjectClass::Make<ExitButton>},
    {"gamebutton", ObjectClass::MakeOnGameClock<GameButton>},
    {"clickable", ObjectClass::MakeOnGameClock<Clickable>},
    {"character", ObjectClass::Make<Character>},
    {"npc", ObjectClass::Make<NPC>},
    {"player", ObjectClass::Make<Player>},
    {"talkinghead", ObjectClass::Make<TalkingHead>},
    {"simpleclickpoint", ObjectClass::MakeOnGameClock<SimpleClickPoint>},
    {"vanishingclickpoint", ObjectClass::MakeOnGameClock<VanishingClickPoint>},
    {"multistateclickpoint", ObjectClass::MakeOnGameClock<MultiStateClickPoint>},
    {"emitterclickpoint", ObjectClass::MakeOnGameClock<EmitterClickPoint>},
    {"LevelBanner", ObjectClass::MakeOnGameClock<LevelBanner>},
};

}  // namespace

GenericObject* GameObjectFactory(const char* className, const char* objectName, const char* spriteName) {
  if (GenericObject* object = ObjectClass::CreateFrom(kClasses, className, objectName, spriteName))
    return object;
  if (GenericObject* object = ExtraObjectFactory(className, objectName, spriteName)) return object;
  Qel::Trace("GameObjectFactory: Unknown object class name '%s'\n", className ? className : "");
  return nullptr;
}
