// Object-definition files from a directory database into an object list: headers, key = value
// lines through every level of each class, line ends, comments, long lines, duplicate names,
// unknown classes and sprites that cannot be loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/clickables/ActiveGameButton.h"
#include "framework/clickables/Character.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/ExitButton.h"
#include "framework/clickables/GameButton.h"
#include "framework/clickables/NPC.h"
#include "framework/clickables/Player.h"
#include "framework/clickables/TalkingHead.h"
#include "framework/nodes/ChangeNodeButton.h"
#include "framework/nodes/ExtraObjectFactory.h"
#include "framework/nodes/GameObjectFactory.h"
#include "framework/nodes/ObjectDefinitionLoader.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/Background.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "framework/objects/SpriteObject.h"
#include "framework/objects/TextObject.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/text/StaticText.h"
#include "graphics/text/WinTextBox.h"
#include "support/ObjectStage.h"

namespace {

// Each test gets a fresh stage holding the sprites "box" and "small" and a list whose objects the
// fixture deletes itself, since the loader only inserts them.
class Definitions : public testing::Test {
protected:
  // Set once for the whole suite, overwriting any value already in the environment.
  static void SetUpTestSuite() { setenv("PILO_TRACE", "1", 1); }

  void SetUp() override {
    ASSERT_TRUE(stage.IsReady());
    // Without a size argument the stage's sprite comes out 40 by 30, the size the tests below
    // expect of objects built on "box".
    stage.AddSprite("box");
    stage.AddSprite("small", test::StageSprite(10, 10));
  }

  void TearDown() override { DeleteAll(); }

  void DeleteAll() {
    // At(0) gives null on an empty list, which ends the loop; each object is taken out of the list
    // before it is deleted so the list never holds a freed pointer.
    while (GenericObject* object = list.At(0)) {
      list.Remove(object);
      delete object;
    }
  }

  // Loads the text as a resource of its own; the text thrown, or empty.
  std::string Load(const std::string& text) {
    // Every call gets a new resource name, defs1, defs2 and so on, so no text overwrites an
    // earlier one; the count starts again with each test's fixture, which the header-tracing test
    // relies on.
    const std::string name = "defs" + std::to_string(++m_files);
    stage.AddText(name, text);
    try {
      // A throw skips this expectation, so a failing load is judged only by the text returned.
      EXPECT_TRUE(ObjectDefinitionLoader::Instance().Load(name.c_str(), list));
    } catch (const char* thrown) {
      return thrown;
    }
    return "";
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Index order is the list's depth order, newest first among equal depths.
    for (int32_t i = 0; i < list.GetCount(); ++i) names.emplace_back(list.At(i)->GetName());
    return names;
  }

  // Fails the test at once when the list has no such sprite object.
  SpriteObject* Object(const char* name) {
    auto* object = dynamic_cast<SpriteObject*>(list.Find(name));
    // An uncaught exception fails the running test, so later lines never dereference a null
    // object.
    if (!object) throw std::runtime_error(std::string("no sprite object ") + name);
    return object;
  }

  test::ObjectStage stage;
  ObjectList list;

private:
  int m_files = 0;
};

}  // namespace

// The header's words are class, object name and sprite name; the lines after it set keys on that
// object until the next header.
TEST_F(Definitions, AHeaderCreatesTheObjectAndTheLinesAfterItSetItsKeys) {
  EXPECT_EQ(Load("[ambient PlayButton box]\nx = 100\ny = 250\n"), "");
  ASSERT_EQ(Names(), std::vector<std::string>({"PlayButton"}));
  SpriteObject* object = Object("PlayButton");
  EXPECT_NE(dynamic_cast<Ambient*>(object), nullptr);
  EXPECT_EQ(object->GetX(), 100.0f);
  EXPECT_EQ(object->GetY(), 250.0f);
  EXPECT_EQ(object->GetSize(), Qel::Point2(40, 30));
}

TEST_F(Definitions, EveryClassIsBuiltWithItsKeysThroughEveryLevel) {
  struct Case {
    const char* className;
    std::function<bool(GenericObject*)> isClass;
  };
  // Mixed-case spellings show that class names are matched without regard to case.
  const Case cases[] = {
      {"ambient", [](GenericObject* o) { return dynamic_cast<Ambient*>(o) != nullptr; }},
      {"AMBIENT", [](GenericObject* o) { return dynamic_cast<Ambient*>(o) != nullptr; }},
      {"background", [](GenericObject* o) { return dynamic_cast<Background*>(o) != nullptr; }},
      {"BackGround", [](GenericObject* o) { return dynamic_cast<Background*>(o) != nullptr; }},
      {"clickable", [](GenericObject* o) { return dynamic_cast<Clickable*>(o) != nullptr; }},
      {"gamebutton", [](GenericObject* o) { return dynamic_cast<GameButton*>(o) != nullptr; }},
      {"ChangeNodeButton", [](GenericObject* o) { return dynamic_cast<ChangeNodeButton*>(o) != nullptr; }},
      {"exitbutton", [](GenericObject* o) { return dynamic_cast<ExitButton*>(o) != nullptr; }},
      {"character", [](GenericObject* o) { return dynamic_cast<Character*>(o) != nullptr; }},
      {"NPC", [](GenericObject* o) { return dynamic_cast<NPC*>(o) != nullptr; }},
      {"player", [](GenericObject* o) { return dynamic_cast<Player*>(o) != nullptr; }},
      {"talkinghead", [](GenericObject* o) { return dynamic_cast<TalkingHead*>(o) != nullptr; }},
      // The second factory's class.
      {"activegamebutton", [](GenericObject* o) { return dynamic_cast<ActiveGameButton*>(o) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    DeleteAll();
    // Every key is given to each class to show the derived classes still pass it down;
    // HOTSPOTHEIGHT shows keys ignore case too.
    EXPECT_EQ(Load(std::string("[") + c.className +
                   " thing box]\nx = 12\ny = 34\nz = 5\nvx = 6\nanchorx = center\ncollision = on\n"
                   "hotspotWidth = 50\nHOTSPOTHEIGHT = 60\nseq = 2\n"),
              "");
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(c.isClass(list.At(0)));
    SpriteObject* object = Object("thing");
    EXPECT_EQ(object->GetSprite()->GetLocalPosition(), Qel::Point3(12, 34, 5));
    EXPECT_EQ(object->GetVelocityX(), 6.0f);
    // On the 40 by 30 box, anchorx = center gives the anchor (20, 15).
    EXPECT_EQ(object->GetAnchor(), Qel::Point2(20, 15));
    EXPECT_TRUE(object->GetSprite()->IsCollisionEnabled());
    EXPECT_EQ(object->GetHotspotSize(), Qel::Point2(50, 60));
    EXPECT_EQ(object->GetAnimationId(), 2u);
  }
}

TEST_F(Definitions, ClassesStillToComeMakeNoObjectAndTheirLinesAreSkipped) {
  const char* pending[] = {"Game6Pilo", "nosuchclass"};
  for (const char* className : pending) {
    SCOPED_TRACE(className);
    DeleteAll();
    // The unknown class writes exactly one line to stderr and throws nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(std::string("[ambient first box]\n[") + className +
                   " named box]\nx = 5\n[ambient second box]\ny = 9\n"),
              "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("GameObjectFactory: Unknown object class name '") + className + "'\n");
    // The unknown header ends "first" as the current object without making one, so x = 5 reaches
    // no object and "first" keeps x at 0.
    EXPECT_EQ(Names(), std::vector<std::string>({"second", "first"}));
    EXPECT_EQ(Object("first")->GetX(), 0.0f);
    EXPECT_EQ(Object("second")->GetY(), 9.0f);
  }
}

// A text needs no sprite word; its keys reach the text box through every level.
TEST_F(Definitions, TextObjectsAreBuiltWithoutASpriteInAnyCase) {
  for (const char* className : {"text", "Text", "TEXT"}) {
    SCOPED_TRACE(className);
    DeleteAll();
    // The text value ends at the comment with its trailing spaces dropped; of "arial narrow" only
    // the first word becomes the font.
    EXPECT_EQ(Load(std::string("[") + className +
                   " label]\nx = 12\ny = 34\ntext = Hello, world (big)   ; a comment\nwidth = 300\n"
                   "height = 40\nsize = 14\nfont = arial narrow\nalign = 2\ncolor = 0xFF00FF00\n"),
              "");
    ASSERT_EQ(list.GetCount(), 1);
    auto* text = dynamic_cast<TextObject*>(list.At(0));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetName(), "label");
    EXPECT_EQ(text->GetTextBox()->GetLocalPosition(), Qel::Point3(12, 34, 0));
    EXPECT_EQ(text->GetText(), "Hello, world (big)");
    const Qel::WinTextBox& box = *text->GetTextBox()->GetTextBox();
    EXPECT_EQ(box.GetWidth(), 300);
    EXPECT_EQ(text->GetTextBox()->GetHeight(), 40);
    EXPECT_EQ(box.GetFontSize(), 14);
    EXPECT_EQ(box.GetFontName(), "arial");
    EXPECT_EQ(box.GetAlignment(), 2);
    // 0xFF00FF00 is expected to read as alpha, red, green, blue, giving opaque green (0, 255, 0,
    // 255).
    EXPECT_FALSE(box.GetColor() != Qel::Color(0, 255, 0, 255));
  }
}

TEST_F(Definitions, ANameTakenInAnyCaseThrowsWithTheNewNameAndKeepsTheObjectsBefore) {
  for (const char* second : {"Door", "door", "DOOR"}) {
    SCOPED_TRACE(second);
    DeleteAll();
    // The thrown text carries the new header's spelling, and x = 5 after the refused header
    // reaches no object.
    EXPECT_EQ(Load(std::string("[ambient Door box]\n[background ") + second + " small]\nx = 5\n"),
              std::string("Error: Object with duplicate name '") + second + "'\n");
    EXPECT_EQ(Names(), std::vector<std::string>({"Door"}));
    EXPECT_EQ(Object("Door")->GetSize(), Qel::Point2(40, 30));
    EXPECT_EQ(Object("Door")->GetX(), 0.0f);
  }
  // A second file into the same list meets the names of the first.
  EXPECT_EQ(Load("[ambient other box]\n[ambient DOOR box]\n"), "Error: Object with duplicate name 'DOOR'\n");
  // "other" was listed before the throw and stays, in front of "Door".
  EXPECT_EQ(Names(), std::vector<std::string>({"other", "Door"}));
}

TEST_F(Definitions, ASpriteThatCannotBeLoadedThrowsAndTheLoaderStartsCleanAfterwards) {
  // The throw stops the file, but "door", built before it, stays listed.
  EXPECT_EQ(Load("[ambient door box]\n[ambient window nothere]\nx = 5\n"),
            "Failed to load sprite 'nothere'\n");
  EXPECT_EQ(Names(), std::vector<std::string>({"door"}));
  // No object is current when the next file begins.
  EXPECT_EQ(Load("x = 5\n[ambient window box]\n"), "");
  EXPECT_EQ(Object("door")->GetX(), 0.0f);
  EXPECT_EQ(Names(), std::vector<std::string>({"window", "door"}));
  // A header without a sprite word names the empty sprite.
  EXPECT_EQ(Load("[ambient onlyname]\n"), "Failed to load sprite ''\n");
}

// A header that lost its sprite word (its closing bracket is missing too, as often as not) throws the
// sprite's text, which can only name the empty sprite: the file and the header's line, counted as the
// parse counts them (CR LF one line end), are traced first.
TEST_F(Definitions, AHeaderWithoutASpriteWordIsTracedWithItsFileAndLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* header;  // as traced, or null for no line
    unsigned line;
  };
  const Case cases[] = {
      {"no closing bracket", "[ambient broken\n", "[ambient broken", 1},
      {"closed", "; doors\n\n[ambient door box]\nx = 5\n  [ambient broken]\n", "[ambient broken]", 5},
      {"after CR LF, CR and zero",
       std::string("[ambient door box]\r\nx = 1\ry = 2\0\r\n[ambient broken ; box]\n", 57),
       "[ambient broken ", 5},
      {"a text object needs none", "[text label\n", nullptr, 0},
      {"a sprite that is not there", "[ambient broken nothere\n", nullptr, 0},
  };
  // Mirrors the fixture's private counter, which numbers this test's files from 1.
  int files = 0;  // Load names each file "defs" and its number in the test
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    const std::string thrown = Load(c.text);
    const std::string trace = testing::internal::GetCapturedStderr();
    const std::string file = "defs" + std::to_string(++files) + ".txt";
    const std::string line = "ERROR: Object file " + (stage.Folder() / file).string() + ", line ";
    if (c.header) {
      EXPECT_EQ(thrown, "Failed to load sprite ''\n");
      EXPECT_NE(
          trace.find(line + std::to_string(c.line) + ": the header \"" + c.header + "\" names no sprite.\n"),
          std::string::npos)
          << trace;
    } else {
      // Neither a text header nor a header whose sprite word is present but missing is traced as
      // naming no sprite.
      EXPECT_EQ(trace.find("ERROR: Object file"), std::string::npos) << trace;
    }
    DeleteAll();
  }
}

TEST_F(Definitions, LinesEndAtCrLfCrLfOrZeroAndALastLineWithoutAnEndIsNotRead) {
  struct Case {
    const char* what;
    std::string text;
    float y;
  };
  // Lengths are given so the embedded zeros stay in the string.
  const Case cases[] = {
      {"LF", "[ambient a box]\nx = 5\ny = 6\n", 6.0f},
      {"CR", "[ambient a box]\rx = 5\ry = 6\r", 6.0f},
      {"CR LF", "[ambient a box]\r\nx = 5\r\ny = 6\r\n", 6.0f},
      {"zero", std::string("[ambient a box]\0x = 5\0y = 6\0", 29), 6.0f},
      {"mixed", "[ambient a box]\r\n\nx = 5\r\r\ny = 6\n", 6.0f},
      {"no last end", "[ambient a box]\nx = 5\ny = 6", 0.0f},
      {"CR LF, no last end", "[ambient a box]\r\nx = 5\r\ny = 6", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteAll();
    EXPECT_EQ(Load(c.text), "");
    EXPECT_EQ(Object("a")->GetX(), 5.0f);
    EXPECT_EQ(Object("a")->GetY(), c.y);
  }
  DeleteAll();
  // An unended header is not read, so no object is made; an empty text loads and makes nothing.
  EXPECT_EQ(Load("[ambient a box]"), "");
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(Load(""), "");
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(Definitions, CommentsBlankLinesAndLinesWithoutKeyOrValueChangeNothing) {
  // Lines before any header, text around the brackets, empty values, missing keys, lines without
  // '=' and unknown keys are all passed over without a throw.
  EXPECT_EQ(Load("; the objects of a room\n"
                 "x = 1 ; before any header\n"
                 "\n  \t\n"
                 "  junk before [ambient\tdoor\tbox]\tand after ; the door\n"
                 "x = 5 ; left edge\n"
                 "y=7;\n"
                 "z = ; nothing\n"
                 " = 9\n"
                 "vx\n"
                 "; vy = 4\n"
                 "anchorx   \t=   3 \t \n"
                 "anchory extra words = 4\n"
                 "unknownkey = 12\n"),
            "");
  ASSERT_EQ(Names(), std::vector<std::string>({"door"}));
  SpriteObject* door = Object("door");
  EXPECT_EQ(door->GetX(), 5.0f);
  EXPECT_EQ(door->GetY(), 7.0f);
  EXPECT_EQ(door->GetZ(), 0);
  EXPECT_EQ(door->GetVelocityX(), 0.0f);
  EXPECT_EQ(door->GetVelocityY(), 0.0f);
  // "anchory extra words = 4" still sets anchor y, so the extra words before '=' do not stop the
  // key.
  EXPECT_EQ(door->GetAnchor(), Qel::Point2(3, 4));
}

TEST_F(Definitions, ABracketAnywhereMakesAHeaderEvenInsideAValue) {
  // The bracket inside x's value starts header "b", so "a" keeps x at 0 and y = 3 goes to "b"; a
  // doubled bracket and extra spaces still parse as header "c".
  EXPECT_EQ(Load("[ambient a box]\nx = [ambient b small]\ny = 3\n[[  background   c  box ]\n"), "");
  EXPECT_EQ(Names(), std::vector<std::string>({"c", "b", "a"}));
  EXPECT_EQ(Object("a")->GetX(), 0.0f);
  EXPECT_EQ(Object("b")->GetY(), 3.0f);
  EXPECT_NE(dynamic_cast<Background*>(list.Find("c")), nullptr);
}

TEST_F(Definitions, ALongLineKeepsItsFirst255CharactersAndDropsTheRest) {
  // 6 characters of key and value plus 249 spaces fill the 255 kept, so the header that follows on
  // the same line is dropped.
  const std::string kept = "x = 12" + std::string(249, ' ');
  ASSERT_EQ(kept.size(), 255u);
  // 252 spaces plus "y =" reach 255 characters, leaving the 8 beyond the kept part.
  const std::string cut = std::string(252, ' ') + "y = 8";
  EXPECT_EQ(Load("[ambient a box]\n" + kept + "[ambient dropped box]\n" + cut + "\nz = 3\n"), "");
  EXPECT_EQ(Names(), std::vector<std::string>({"a"}));
  EXPECT_EQ(Object("a")->GetX(), 12.0f);
  EXPECT_EQ(Object("a")->GetY(), 0.0f);  // its value fell beyond the 255th character
  EXPECT_EQ(Object("a")->GetZ(), 3);
}

TEST_F(Definitions, AMissingResourceLeavesTheListAlone) {
  Load("[ambient a box]\n");
  // A missing resource and a null name both return false without touching the list.
  EXPECT_FALSE(ObjectDefinitionLoader::Instance().Load("nosuchfile", list));
  EXPECT_FALSE(ObjectDefinitionLoader::Instance().Load(nullptr, list));
  EXPECT_EQ(Names(), std::vector<std::string>({"a"}));
}

TEST_F(Definitions, TheFactoryComparesClassNamesWithoutRegardToCaseAndKnowsNoNullName) {
  testing::internal::CaptureStderr();
  // The factory is called directly here; a null class name is reported on stderr as the empty name
  // and builds nothing.
  GenericObject* object = GameObjectFactory("bAcKgRoUnD", "x", "box");
  EXPECT_NE(dynamic_cast<Background*>(object), nullptr);
  delete object;
  EXPECT_EQ(GameObjectFactory(nullptr, "x", "box"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "GameObjectFactory: Unknown object class name ''\n");
}

namespace {

// A class of the game above the framework: its maker counts the objects it built.
class RegisteredFish : public Character {
public:
  // The constructor counts builds so the test can tell whether a later registration replaced this
  // maker.
  RegisteredFish(const char* objectName, const char* spriteName) : Character(objectName, spriteName) {
    ++built;
  }
  // Inline static, so the count is shared by every test in the process.
  static inline int built = 0;
};

class OtherFish : public Character {
public:
  using Character::Character;
};

}  // namespace

TEST_F(Definitions, AClassTheGameRegisteredIsBuiltFromTheFileAndALaterMakerOfTheNameWins) {
  // Registered in mixed case, found from a lowercase header.
  RegisterExtraObjectClass("SwimmingFish", ObjectClass::Make<RegisteredFish>);
  EXPECT_EQ(Load("[swimmingfish fish box]\nx = 7\n"), "");
  auto* fish = dynamic_cast<RegisteredFish*>(Object("fish"));
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->GetX(), 7.0f);
  EXPECT_EQ(RegisteredFish::built, 1);

  // Registering the same name in another case replaces the maker; the null name and null maker
  // registered after it leave OtherFish in place and build no RegisteredFish.
  RegisterExtraObjectClass("SWIMMINGFISH", ObjectClass::Make<OtherFish>);
  RegisterExtraObjectClass(nullptr, ObjectClass::Make<RegisteredFish>);
  RegisterExtraObjectClass("SwimmingFish", nullptr);
  EXPECT_EQ(Load("[SwimmingFish other box]\n"), "");
  EXPECT_NE(dynamic_cast<OtherFish*>(Object("other")), nullptr);
  EXPECT_EQ(RegisteredFish::built, 1);
  // The framework's own class is still found before the registered ones.
  GenericObject* button = ExtraObjectFactory("activegamebutton", "b", "box");
  EXPECT_NE(dynamic_cast<ActiveGameButton*>(button), nullptr);
  delete button;
}

// A file of more headers than any screen has objects is refused before the first object is made, by
// the headers the parse would meet: a header in a comment, past the part of a long line that is
// kept, or on an unended last line is none.
TEST_F(Definitions, AFileOfMoreObjectsThanTheLimitIsRefusedBeforeAnyIsMade) {
  // One header plus kMaxObjects - 1 more makes exactly the limit; the unknown-class headers
  // alternate CR LF, CR and zero line ends and build nothing.
  std::string atLimit = "[ambient first box]\n";
  for (size_t i = 1; i < ObjectDefinitionLoader::kMaxObjects; ++i) {
    atLimit += i % 3 == 0   ? "[NoSuchClass x]\r\n"
               : i % 3 == 1 ? "[NoSuchClass y]\r"
                            : std::string("[NoSuchClass z]\0", 16);
  }
  // The commented header, the header past the kept part of the long line and the header on the
  // unended last line are not counted, so the file stays at the limit.
  atLimit += "; [ambient commented box]\n" + std::string(ObjectDefinitionLoader::kLineCapacity - 1, 'x') +
             "[ambient long box]\n[ambient unended box]";
  // Loads without a throw, and only "first" is built.
  EXPECT_EQ(Load(atLimit), "");
  EXPECT_EQ(Names(), std::vector<std::string>({"first"}));
  DeleteAll();

  // One more header puts the file one over the limit.
  stage.AddText("toomany", "[ambient second box]\n" + atLimit);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ObjectDefinitionLoader::Instance().Load("toomany", list));
  const std::string trace = testing::internal::GetCapturedStderr();
  // Refused before any object is made, so not even "second" or "first" is listed.
  EXPECT_EQ(list.GetCount(), 0);
  // The counts in the warning show a limit of 4096 and this file's 4097 headers.
  EXPECT_EQ(trace, "WARN: Object file " + (stage.Folder() / "toomany.txt").string() +
                       " refused: it holds 4097 object headers; the limit is 4096.\n");
}
