// The node manager: owns the one current node and switches to a requested node at a frame start.
#include "framework/nodes/NodeManager.h"

#include <memory>

#include "core/Trace.h"
#include "framework/app/MainApp.h"
#include "framework/app/MouseCursor.h"
#include "framework/app/NodeId.h"
#include "framework/nodes/GameNode.h"
#include "framework/nodes/NodeFactory.h"

NodeManager& NodeManager::Instance() {
  static NodeManager manager;
  return manager;
}

NodeManager::NodeManager() : m_createNode(&NodeFactory::CreateNode) {}

NodeManager::~NodeManager() {
  // A node still here was not shut down by the quit, so the process ends some other way (a library's
  // exit: Xlib's when the display goes away), and the static objects go in whatever order is left.
  // Deactivating the node would stop its music and post its events, and deleting it would take the
  // cursor out of its scene and stop its sounds, each through another static object that may be gone
  // already: the node is left to the end of the process, still reachable from here.
}

void NodeManager::RequestNode(int32_t id) {
  if (id == m_currentId) return;
  m_requestedId = id;
  m_pending = true;
  MouseCursor::Instance().Hide();
}

void NodeManager::SwitchNode() {
  m_previousId = m_currentId;
  Shutdown();
  m_node = m_createNode(m_requestedId);
  m_currentId = m_requestedId;
  if (m_node) {
    m_node->Activate();
    // After the activation, which names the node.
    Qel::Trace("INFO: Node %d (%s) active\n", static_cast<int>(m_currentId), m_node->GetName());
  }
  m_pending = false;
}

void NodeManager::Update() {
  if (!m_node) return;
  if (!GetApp().IsPaused()) m_node->Update();
  m_node->UpdateAlways();
}

void NodeManager::Draw() {
  if (m_node) m_node->Draw();
}

void NodeManager::Shutdown() {
  // Cleared first, so that nothing reached from the node finds it half gone.
  std::unique_ptr<GameNode> node(m_node);
  m_node = nullptr;
  if (node) node->Deactivate();
  // No node stands for the id any more, so that a later request for it, after the application's
  // shut-down and a new start-up, builds it again.
  m_currentId = kNodeNone;
}

const char* NodeManager::GetCurrentNodeName() const {
  return m_node ? m_node->GetName() : "No cur node";
}

void NodeManager::SetNodeFactoryForTesting(CreateNodeFn factory) {
  m_createNode = factory ? factory : &NodeFactory::CreateNode;
}

void NodeManager::ResetForTesting() {
  Shutdown();
  m_currentId = 0;
  m_requestedId = 0;
  m_previousId = 0;
  m_pending = false;
  m_createNode = &NodeFactory::CreateNode;
}
