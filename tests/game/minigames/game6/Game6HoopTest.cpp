// The swim game's hoop on its own: where its layout puts the four parts and at which depths, the left
// part that never collides, and which side the side test answers for each place of the fish.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Game6PieceStage.h"
#include "framework/objects/Ambient.h"
#include "game6/Game6Hoop.h"
#include "graphics/scene/SceneObject.h"
#include "graphics/scene/SceneWorld.h"

namespace {

using Hoop = Game6Node::CHoop;

// An arch at (500, 300): its parts stand 50 to the left of that, at (450, 300), each moved by its
// offset; with centred anchors the boxes are the bars x 400..500 at y 230..250 (top) and 350..370
// (bottom), and the sides y 230..370 at x 400..420 (left) and 480..500 (right).
constexpr std::array<Qel::Point2, Hoop::kPartCount> kOffsets = {
    {Qel::Point2(0, -60), Qel::Point2(-40, 0), Qel::Point2(0, 60), Qel::Point2(40, 0)}};
constexpr std::array<Qel::Point2, Hoop::kPartCount> kAnchors = {
    {Qel::Point2(50, 10), Qel::Point2(10, 70), Qel::Point2(50, 10), Qel::Point2(10, 70)}};

class HoopPiece : public test::Game6PieceStage {
protected:
  void SetUp() override {
    Game6PieceStage::SetUp();
    m_objects.AddSprite("bar", test::CountedSprite(1, 100, 20));
    m_objects.AddSprite("side", test::CountedSprite(1, 20, 140));
    m_objects.AddSprite("fish", test::CountedSprite(1, 20, 20));
    m_objects.AddSprite("eel", test::CountedSprite(1, 20, 160));
    m_hoop = std::make_unique<Hoop>("Hoop 3", "bar", "side", "bar", "side");
    for (int32_t part = 0; part < Hoop::kPartCount; ++part) {
      m_hoop->SetPartOffset(part, kOffsets[static_cast<size_t>(part)]);
      m_hoop->SetPartAnchor(part, kAnchors[static_cast<size_t>(part)]);
      m_hoop->GetPart(part)->AttachToGroup(m_world);
    }
    m_hoop->SetPosition(Qel::Point2(500, 300));
    m_hoop->Layout();
  }

  // A fish of the sprite given, centred on (x, y), drawn in front of everything as after a knock.
  std::unique_ptr<Ambient> FishAt(const char* sprite, float x, float y) {
    auto fish = std::make_unique<Ambient>("fish", sprite, 0);
    fish->CenterAnchor();
    fish->EnableCollision();
    fish->SetPosition(x, y);
    fish->SetZ(10);
    fish->AttachToGroup(m_world);
    return fish;
  }

  std::shared_ptr<Qel::SceneWorld> m_world = std::make_shared<Qel::SceneWorld>();
  std::unique_ptr<Hoop> m_hoop;
};

TEST_F(HoopPiece, TheLayoutNamesPlacesAndStacksThePartsAndOnlyTheLeftOneNeverCollides) {
  const char* names[] = {"Hoop 3 - top", "Hoop 3 - left", "Hoop 3 - bottom", "Hoop 3 - right"};
  const int32_t depths[] = {2, 1, 2, 3};
  for (int32_t part = 0; part < Hoop::kPartCount; ++part) {
    SCOPED_TRACE(part);
    const Ambient* ambient = m_hoop->GetPart(part);
    const Qel::Point2& offset = kOffsets[static_cast<size_t>(part)];
    EXPECT_EQ(std::string(ambient->GetName()), names[part]);
    EXPECT_EQ(ambient->GetX(), static_cast<float>(500 - 50 + offset.X()));
    EXPECT_EQ(ambient->GetY(), static_cast<float>(300 + offset.Y()));
    EXPECT_EQ(ambient->GetAnchor(), kAnchors[static_cast<size_t>(part)]);
    EXPECT_EQ(ambient->GetZ(), depths[part]);
  }
  // A probe laid on each part at its depth meets every part but the left one.
  Ambient probe("probe", "bar", 0);
  probe.AttachToGroup(m_world);
  probe.CenterAnchor();
  probe.EnableCollision();
  for (int32_t part = 0; part < Hoop::kPartCount; ++part) {
    SCOPED_TRACE(part);
    Ambient& ambient = *m_hoop->GetPart(part);
    probe.SetZ(ambient.GetZ());
    probe.SetPosition(ambient.GetX(), ambient.GetY());
    EXPECT_EQ(probe.CollidesWith(ambient), part != Hoop::kLeft);
  }
}

// The side test takes top, then bottom, then right, whatever depth the fish is drawn at, and puts
// every depth back, but for the right part's, which it leaves at 2.
TEST_F(HoopPiece, TheSideTestAnswersTheFirstOfTopBottomAndRightThatTheFishTouches) {
  const struct Case {
    const char* where;
    const char* sprite;
    float x, y;
    int32_t side;
  } cases[] = {
      {"inside the arch", "fish", 450, 300, Hoop::kNone},
      {"on the top", "fish", 450, 240, Hoop::kHitTop},
      {"on the top and the right", "fish", 495, 240, Hoop::kHitTop},
      {"across top and bottom", "eel", 450, 300, Hoop::kHitTop},
      {"on the bottom", "fish", 450, 360, Hoop::kHitBottom},
      {"on the bottom and the right", "fish", 495, 360, Hoop::kHitBottom},
      {"on the right", "fish", 495, 300, Hoop::kHitRight},
      {"on the left", "fish", 405, 300, Hoop::kNone},
      {"clear of the arch", "fish", 530, 300, Hoop::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    std::unique_ptr<Ambient> fish = FishAt(c.sprite, c.x, c.y);
    EXPECT_EQ(m_hoop->HitSide(*fish), c.side);
    EXPECT_EQ(fish->GetZ(), 10);
    EXPECT_EQ(m_hoop->GetPart(Hoop::kTop)->GetZ(), 2);
    EXPECT_EQ(m_hoop->GetPart(Hoop::kLeft)->GetZ(), 1);
    EXPECT_EQ(m_hoop->GetPart(Hoop::kBottom)->GetZ(), 2);
    EXPECT_EQ(m_hoop->GetPart(Hoop::kRight)->GetZ(), 2);
  }
}

}  // namespace
