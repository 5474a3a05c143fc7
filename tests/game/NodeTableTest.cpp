// The node table: every node id the game opens makes a node of its own class, and no other id makes one.
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "NodeTable.h"
#include "framework/app/NodeId.h"
#include "framework/nodes/GameNode.h"
#include "frontend/HubNode.h"
#include "frontend/RoomCredits.h"
#include "frontend/SharkTitleScreen.h"
#include "frontend/SignInScreen.h"
#include "frontend/TitleScreen.h"
#include "frontend/TribalTitleScreen.h"
#include "frontend/UpsellTitleScreen.h"
#include "game3/Game3Node.h"
#include "game4/Game4Node.h"
#include "game5/Game5Node.h"
#include "game6/Game6Node.h"
#include "game7/Game7Node.h"
#include "game8/Game8Node.h"
#include "game9/Game9Node.h"
#include "support/NodeContent.h"

namespace {

// Pairs a node id with the dynamic type NodeTable::CreateNode must build for it; an id missing
// from kNodeClasses must build no node at all.
struct NodeClass {
  int32_t id;
  std::type_index type;
};

// Written from the node ids' names, not from the table: a swapped pair of ids fails here.
const NodeClass kNodeClasses[] = {
    {kNodeTitleScreen, typeid(TitleScreen)},
    {kNodeFrontEnd, typeid(SignInScreen)},
    {kNodeSignIn, typeid(SignInScreen)},
    {kNodeHub, typeid(HubNode)},
    {kNodeGame3, typeid(Game3Node)},
    {kNodeGame4, typeid(Game4Node)},
    {kNodeGame5, typeid(Game5Node)},
    {kNodeGame6, typeid(Game6Node)},
    {kNodeGame7, typeid(Game7Node)},
    {kNodeGame8, typeid(Game8Node)},
    {kNodeGame9, typeid(Game9Node)},
    {kNodeSharkTitleScreen, typeid(SharkTitleScreen)},
    {kNodeTribalTitleScreen, typeid(TribalTitleScreen)},
    {kNodeCreditScreen, typeid(RoomCredits)},
    {kNodeUpsellTitleScreen, typeid(UpsellTitleScreen)},
};

// Linear search of kNodeClasses; nullptr means the id is expected to make nothing, as the test
// expects for every unlisted id in its range.
const NodeClass* ClassOf(int32_t id) {
  for (const NodeClass& entry : kNodeClasses)
    if (entry.id == id) return &entry;
  return nullptr;
}

TEST(NodeTable, EachIdMakesANodeOfItsOwnClassAndNoOtherIdMakesOne) {
  // Sprites are provided before any node is made, so a node that loads sprites as it is built
  // finds them.
  test::ProvideNodeSprites();
  // The range runs from one below kNodeNone to one past kNodeUpsellTitleScreen, so an id just
  // outside each end is checked too, along with any unlisted id between them.
  for (int32_t id = kNodeNone - 1; id <= kNodeUpsellTitleScreen + 1; ++id) {
    SCOPED_TRACE(id);
    const std::unique_ptr<GameNode> node(NodeTable::CreateNode(id));
    const NodeClass* expected = ClassOf(id);
    if (!expected) {
      EXPECT_EQ(node, nullptr);
      continue;
    }
    ASSERT_NE(node, nullptr);
    // The node is dereferenced so that typeid reports the most-derived class; typeid on the
    // pointer would give only its static type.
    const GameNode& made = *node;
    EXPECT_EQ(std::type_index(typeid(made)), expected->type);
  }
}

}  // namespace
