// The node factory: builds the node of a node id.
#include "framework/nodes/NodeFactory.h"

#include "framework/app/NodeId.h"

namespace {
// Null until SetNodeTable runs; while null, every id except none and nogame throws.
NodeFactory::NodeTable gNodeTable = nullptr;
}

void NodeFactory::SetNodeTable(NodeTable table) {
  gNodeTable = table;
}

NodeFactory::NodeTable NodeFactory::GetNodeTable() {
  return gNodeTable;
}

GameNode* NodeFactory::CreateNode(int32_t id) {
  switch (id) {
    case kNodeNone:
    case kNodeNoGame:
      return nullptr;
    default:
      break;
  }
  if (gNodeTable != nullptr) {
    // A table that returns null falls through to the throw, as a missing table does.
    if (GameNode* node = gNodeTable(id)) return node;
  }
  throw "Invalid node ID in NodeFactory::CreateNode()";
}
