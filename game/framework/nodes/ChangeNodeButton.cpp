// The change-node button: a game button whose click asks the node manager for another node.
#include "framework/nodes/ChangeNodeButton.h"

#include <memory>

#include "framework/app/NodeId.h"
#include "framework/nodes/NodeManager.h"
#include "platform/win/kernel/AsciiCase.h"

// Leaves the target as kNodeNone, so a click requests that node until a "targetnode" key sets
// another.
ChangeNodeButton::ChangeNodeButton(const char* objectName, const char* spriteName)
    : GameButton(objectName, spriteName, kClockGame), m_targetNode(kNodeNone) {
  // Only this constructor replaces the base button's click sound.
  ReplaceClickSound(std::make_unique<GameSound>("butdown", "ButtonDown", true, false));
}

ChangeNodeButton::ChangeNodeButton(const char* objectName, const char* spriteName, int32_t targetNode)
    : GameButton(objectName, spriteName, kClockGame), m_targetNode(targetNode) {}

void ChangeNodeButton::SetProperty(const char* key, const char* value) {
  // The base reads its own keys first; "targetnode" is matched without regard to case and read on
  // top of them.
  GameButton::SetProperty(key, value);
  if (plat::EqualsIgnoringCase(key, "targetnode")) m_targetNode = NodeStringToID(value);
}

bool ChangeNodeButton::OnLeftButtonUp(const InputEventInfo& input) {
  const bool clicked = GameButton::OnLeftButtonUp(input);
  // Only a click the base reports as one makes the request, and the result passes back unchanged.
  if (clicked) NodeManager::Instance().RequestNode(m_targetNode);
  return clicked;
}
