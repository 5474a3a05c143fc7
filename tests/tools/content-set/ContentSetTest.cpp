// The generated content set read through the game's own readers: every sprite loads with the
// animations and end modes the manifest lists, every object file loads with unique names and the
// manifest's objects, every wave opens as one the mixer plays, every text resource and caption file
// loads; and the names the screens' code asks for are there while the code does not define them twice.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/DatabaseManager.h"
#include "core/ResourceAddress.h"
#include "fixture-content/ContentDatabases.h"
#include "fixture-content/SpriteContent.h"
#include "framework/app/GameClock.h"
#include "framework/app/IHasLoadableTxtData.h"
#include "framework/app/MainApp.h"
#include "framework/app/TxtDataManager.h"
#include "framework/clickables/ActiveGameButton.h"
#include "framework/clickables/Clickable.h"
#include "framework/clickables/GameButton.h"
#include "framework/nodes/ChangeNodeButton.h"
#include "framework/nodes/LevelBanner.h"
#include "framework/nodes/ObjectDefinitionLoader.h"
#include "framework/objects/Ambient.h"
#include "framework/objects/Background.h"
#include "framework/objects/GameSpriteLoader.h"
#include "framework/objects/GenericObject.h"
#include "framework/objects/ObjectList.h"
#include "framework/sound/ClosedCaption.h"
#include "game6/Game6Pilo.h"
#include "graphics/sprites/SpriteData.h"
#include "graphics/sprites/SpriteLoader.h"
#include "sound/CWaveStream.h"
#include "support/ObjectStage.h"
#include "support/WindowsPath.h"

namespace {

namespace fs = std::filesystem;

// The generated content folder; SetUp requires manifest.json inside it, and every path below is
// built from it.
const fs::path kContent = QEL_CONTENT_DIR;

// Just enough JSON for the manifest: objects, arrays, strings without escapes other than \" and \\,
// integers and the three words.
struct Json {
  // Only the fields that belong to the kind are filled: text for strings, items for arrays, keys
  // and values for objects.
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  bool boolean = false;
  long long number = 0;
  std::string text;
  std::vector<Json> items;
  // An object's members, in file order.
  std::vector<std::string> keys;
  // Parallel to keys: the member named keys[i] has the value values[i].
  std::vector<Json> values;

  const Json& operator[](const std::string& key) const;
  std::vector<std::pair<std::string, Json>> Members() const;
};

// Searches the keys in order, so with a repeated key the first one wins. A missing key, or any
// lookup on a value that is no object, returns one shared static null Json, so chained lookups
// such as object["next"].number yield 0, empty text and no members instead of failing.
const Json& Json::operator[](const std::string& key) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return values[i];
  }
  static const Json none;
  return none;
}

// Returns copies of each member with its value, so a loop over the result holds its own subtrees.
std::vector<std::pair<std::string, Json>> Json::Members() const {
  std::vector<std::pair<std::string, Json>> members;
  for (size_t i = 0; i < keys.size(); ++i) members.emplace_back(keys[i], values[i]);
  return members;
}

// A recursive-descent reader over the whole text, with m_at as its only cursor; every malformed
// spot it notices throws std::runtime_error.
class JsonReader {
public:
  explicit JsonReader(std::string text) : m_text(std::move(text)) {}

  // Reads one value starting at m_at after any whitespace and leaves m_at just past it; nested
  // objects and arrays call Read for each member.
  Json Read() {
    Skip();
    Json value;
    const char c = Peek();
    if (c == '{') {
      value.kind = Json::Kind::kObject;
      ++m_at;
      // Members are read until '}'; the comma after each one is consumed if it is there.
      for (Skip(); Peek() != '}'; Skip()) {
        value.keys.push_back(String());
        Expect(':');
        value.values.push_back(Read());
        Skip();
        if (Peek() == ',') ++m_at;
      }
      // Steps past the closing '}', as the array branch does for ']'.
      ++m_at;
    } else if (c == '[') {
      value.kind = Json::Kind::kArray;
      ++m_at;
      for (Skip(); Peek() != ']'; Skip()) {
        value.items.push_back(Read());
        Skip();
        if (Peek() == ',') ++m_at;
      }
      ++m_at;
    } else if (c == '"') {
      value.kind = Json::Kind::kString;
      value.text = String();
    } else if (c == 't' || c == 'f' || c == 'n') {
      // The first letter picks the word and the compare checks the whole of it: "tru" at the end
      // of the text, or "nope", throws.
      const std::string word = c == 't' ? "true" : c == 'f' ? "false" : "null";
      if (m_text.compare(m_at, word.size(), word) != 0) throw std::runtime_error("bad word in the manifest");
      m_at += word.size();
      // null gives kNull with boolean false; only "true" sets boolean.
      value.kind = c == 'n' ? Json::Kind::kNull : Json::Kind::kBool;
      value.boolean = c == 't';
    } else {
      // Anything else is taken as an integer: std::stoll reads at most 24 characters and reports
      // how many it used, e.g. "42," gives 42 and advances 2. A text with no digits there makes
      // std::stoll throw std::invalid_argument.
      size_t used = 0;
      value.kind = Json::Kind::kNumber;
      value.number = std::stoll(m_text.substr(m_at, 24), &used);
      m_at += used;
    }
    return value;
  }

private:
  // Throws at the end of the text, so an unterminated object, array or string fails rather than
  // reading past the end.
  char Peek() const {
    if (m_at >= m_text.size()) throw std::runtime_error("the manifest ends early");
    return m_text[m_at];
  }
  // Stops quietly at the end of the text; it is Peek that reports running out.
  void Skip() {
    while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) ++m_at;
  }
  // Skips whitespace first, so "key" : value parses like "key":value.
  void Expect(char c) {
    Skip();
    if (Peek() != c) throw std::runtime_error(std::string("the manifest lacks '") + c + "'");
    ++m_at;
  }
  // A backslash is dropped and the character after it is taken as it stands: "a\"b" gives a"b and
  // "a\\b" gives a\b; any other escape gives its bare letter.
  std::string String() {
    Expect('"');
    std::string out;
    while (Peek() != '"') {
      if (m_text[m_at] == '\\') ++m_at;
      out += Peek();
      ++m_at;
    }
    // Steps past the closing quote.
    ++m_at;
    return out;
  }

  std::string m_text;
  size_t m_at = 0;
};

// Reads the whole manifest as raw bytes before parsing; a file that cannot be read leaves the text
// empty, and Read then throws that the manifest ends early.
Json ReadManifest() {
  std::ifstream in(kContent / "manifest.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return JsonReader(text.str()).Read();
}

// Lower-cases byte by byte through unsigned char, since std::tolower is undefined for negative
// char values; the tests compare object and sprite names in this folded form.
std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The play mode a sprite file stores for the manifest's end mode.
int16_t PlayModeOf(const std::string& end) {
  // Any end other than these three, e.g. "loop", maps to 2.
  if (end == "stop") return 0;
  if (end == "hold") return 1;
  if (end == "chain") return 3;
  return 2;
}

// Counts each key = value pair the text loader delivers and keeps nothing else, so a load can be
// checked without a real consumer.
class NoKeys : public IHasLoadableTxtData {
public:
  void SetTxtValue(const char*, const char*) override { ++pairs; }
  int pairs = 0;
};

// The content's databases added as the game adds them: from "hdpath", in the language and universal
// folders, Global always and the one a screen adds on top.
class ContentSet : public testing::Test {
protected:
  // The order matters: the fixture's output must exist and the stage be ready before the manifest
  // is parsed and the database manager is initialised on the content folder with "eng_usa" as its
  // language. An ASSERT failing here stops the case before any test body runs.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kContent / "manifest.json")) << "the content fixture did not run";
    ASSERT_TRUE(stage.IsReady());
    manifest = ReadManifest();
    ASSERT_TRUE(Qel::DatabaseManager::GetInstance()->Init("", test::WindowsPathOf(kContent), "eng_usa"));
    Qel::DatabaseManager::GetInstance()->AddDatabase("Global");
    // The object files also name the classes a mini-game teaches the factory when its node starts.
    Game6Node::Game6Pilo::RegisterClass();
  }

  // The databases' names, each once (a database has a language and a universal half).
  std::set<std::string> DatabaseNames() const {
    std::set<std::string> names;
    // A set, so a database listed under two manifest keys (its language and universal halves)
    // appears once.
    for (const auto& [key, database] : manifest["databases"].Members()) names.insert(database["name"].text);
    return names;
  }

  // Runs check with Global and the database added, then takes the database away again.
  template <typename Check>
  void WithDatabase(const std::string& name, Check check) {
    // Global is added in SetUp for every case, so it is neither added again nor removed here.
    Qel::DatabaseManager* databases = Qel::DatabaseManager::GetInstance();
    if (name != "Global") databases->AddDatabase(name);
    // A fatal failure inside check ends the case with an exception, thrown by the fatal-failure
    // listener in the test main, so the removal below runs only when check returns normally.
    check();
    if (name != "Global") databases->RemoveDatabase(name);
    // The sprite loader is renewed after every pass, Global's included, so each database's checks
    // start with a fresh loader.
    RenewSpriteLoader();
  }

  // Built with the fixture, before SetUp checks IsReady.
  test::ObjectStage stage;
  // Filled in SetUp from the content's manifest.json.
  Json manifest;
};

TEST_F(ContentSet, EverySpriteLoadsWithTheManifestsAnimationsAndEndModes) {
  size_t sprites = 0;
  for (const auto& [key, database] : manifest["databases"].Members()) {
    // The structured bindings key and database are bound again as init-captures so that the lambda
    // can use them.
    WithDatabase(database["name"].text, [&, &key = key, &database = database] {
      for (const auto& [name, sprite] : database["sprites"].Members()) {
        SCOPED_TRACE(key + "/" + name);
        Qel::SpriteData data;
        // The loaded animations are written into data, which the checks below compare with the
        // manifest.
        const auto loaded =
            GetSpriteLoader().LoadSprite(Qel::NameHash(name.c_str()), GetApp().GetDisplay(), 0,
                                         &GameClock::Instance(), true, false, nullptr, &data);
        // A sprite that fails to load ends the whole case, not just this sprite's checks.
        ASSERT_TRUE(loaded);
        const Json& animations = sprite["animations"];
        // Asserting equal counts first keeps every index a below in range for both the loaded data
        // and the manifest.
        ASSERT_EQ(data.m_animations.size(), animations.items.size());
        for (size_t a = 0; a < animations.items.size(); ++a) {
          const Json& animation = animations.items[a];
          EXPECT_EQ(data.m_animations[a].m_frames.size(), static_cast<size_t>(animation["frames"].number))
              << a;
          EXPECT_EQ(data.m_animations[a].m_playMode, PlayModeOf(animation["end"].text)) << a;
          // Only chained animations carry a next index, and it must name an animation of the same
          // sprite: with 3 animations, next must be 0, 1 or 2.
          if (animation["end"].text == "chain") {
            EXPECT_EQ(data.m_animations[a].m_nextAnimation, animation["next"].number) << a;
            EXPECT_LT(animation["next"].number, static_cast<long long>(animations.items.size())) << a;
          }
        }
        ++sprites;
      }
    });
  }
  // Guards against a manifest so short, or so empty, that the loops above pass with little or
  // nothing checked.
  EXPECT_GT(sprites, 100u);
}

TEST_F(ContentSet, EveryObjectFileLoadsWithUniqueNamesAndTheManifestsObjects) {
  for (const auto& [key, database] : manifest["databases"].Members()) {
    WithDatabase(database["name"].text, [&, &key = key, &database = database] {
      for (const auto& [file, objects] : database["objectFiles"].Members()) {
        SCOPED_TRACE(key + "/" + file);
        ObjectList list;
        std::string thrown;
        // The loader may throw a C string; it is caught so that its text shows in the failure and
        // the remaining checks still run.
        try {
          EXPECT_TRUE(ObjectDefinitionLoader::Instance().Load(file.c_str(), list));
        } catch (const char* text) {
          thrown = text;
        }
        EXPECT_EQ(thrown, "");
        std::set<std::string> names;
        // The loaded count must match the manifest, so an extra or missing object fails even when
        // every listed name is found.
        EXPECT_EQ(list.GetCount(), static_cast<int32_t>(objects.items.size()));
        for (const Json& object : objects.items) {
          // Names are folded first, so two names differing only in case count as a duplicate.
          EXPECT_TRUE(names.insert(Folded(object["name"].text)).second) << object["name"].text;
          GenericObject* loaded = list.Find(object["name"].text.c_str());
          ASSERT_NE(loaded, nullptr) << object["name"].text;
          // Exact float comparison against the manifest's integer coordinates.
          EXPECT_EQ(loaded->GetX(), static_cast<float>(object["x"].number)) << object["name"].text;
          EXPECT_EQ(loaded->GetY(), static_cast<float>(object["y"].number)) << object["name"].text;
          const std::string& kind = object["class"].text;
          // The manifest's class word is compared case-sensitively, as it is written; a class word
          // not listed here leaves classHolds false and fails.
          const bool classHolds = (kind == "ambient" && dynamic_cast<Ambient*>(loaded)) ||
                                  (kind == "background" && dynamic_cast<Background*>(loaded)) ||
                                  (kind == "gamebutton" && dynamic_cast<GameButton*>(loaded)) ||
                                  (kind == "clickable" && dynamic_cast<Clickable*>(loaded)) ||
                                  (kind == "ActiveGameButton" && dynamic_cast<ActiveGameButton*>(loaded)) ||
                                  (kind == "changenodebutton" && dynamic_cast<ChangeNodeButton*>(loaded)) ||
                                  (kind == "LevelBanner" && dynamic_cast<LevelBanner*>(loaded)) ||
                                  (kind == "Game6Pilo" && dynamic_cast<Game6Node::Game6Pilo*>(loaded));
          EXPECT_TRUE(classHolds) << object["name"].text << " is no " << kind;
        }
        // The list's objects are removed from the front and deleted one by one until At(0) gives
        // null.
        while (GenericObject* object = list.At(0)) {
          list.Remove(object);
          delete object;
        }
      }
    });
  }
}

// The objects each screen looks up in its object files, and the names it creates itself (a second
// object of such a name ends the game).
TEST_F(ContentSet, ObjectFilesHoldWhatTheScreensLookUpAndNothingTheyCreate) {
  // An object file and the names a screen looks up in it.
  struct Lookups {
    const char* file;
    std::vector<std::string> names;
  };
  std::vector<Lookups> lookups = {
      {"SignInObjs", {"portrait", "Playbut", "Deletebut", "ccOnOff"}},
      {"SignInObjs_sdl", {"portrait", "Playbut", "Deletebut", "ccOnOff"}},
      {"HubObjs",
       {"dazodorer1", "dazodorer2", "tribal1", "moonfish1", "shellgame1", "feeding1", "concentration1",
        "helpButton"}},
      {"HubObjsLowMem",
       {"dazodorer1", "dazodorer2", "tribal1", "moonfish1", "shellgame1", "feeding1", "concentration1",
        "helpButton"}},
      {"GAME9_Concentration",
       {"helpButton", "banner", "Zelka", "Zelka_head", "blank_head", "SliderOnesNum", "SliderTensNum",
        "PointsOnesNum", "PointsTensNum", "PointsHundredsNum", "PointsThousandsNum",
        "PointsTenThousandsNum"}},
      {"GAME5_Sub", {"banner", "zelka", "zelkahead"}},
      {"creditsobjs", {}},
  };
  // Adds credits1 through credits16 to creditsobjs, the last entry.
  for (int page = 1; page <= 16; ++page) lookups.back().names.push_back("credits" + std::to_string(page));

  // Names the screens create at run time, in folded form; no object file may define one of them.
  std::set<std::string> created = {"fakeportrait",
                                   "exitbtnsi",
                                   "fefloaterfish1",
                                   "sihelpm7tk",
                                   "fenamedisplay",
                                   "kxloadscreenxlm1",
                                   "hubprogress",
                                   "anyname2",
                                   "fmv",
                                   "gm5dismissbox",
                                   "demotitle1",
                                   "demonext1",
                                   "demoexit1",
                                   "tribaltitle1",
                                   "nodecctext",
                                   "nodeccname",
                                   "nodeccbar",
                                   "turtle surf",
                                   "turtle surf wraparound",
                                   "tribal music",
                                   "sub chase",
                                   "dazodorer",
                                   "dazodorer wraparound",
                                   "dazodorer cheat",
                                   "dazodorer cheat wraparound",
                                   "fullmontygame",
                                   "concentrationaghh"};
  // hubbk1 through hubbk5.
  for (int i = 1; i <= 5; ++i) created.insert("hubbk" + std::to_string(i));
  // Names only one node makes: other nodes' files may use them for objects of their own.
  const std::map<std::string, std::string> madeOnlyBy = {{"sliderleft", "GAME9_Concentration"},
                                                         {"sliderright", "GAME9_Concentration"},
                                                         {"exit1", "GAME9_Concentration"},
                                                         {"moonfish", "HubObjs"}};
  // card0 through card17.
  for (int i = 0; i < 18; ++i) created.insert("card" + std::to_string(i));
  for (int i = 0; i < 16; ++i) created.insert("sandbackground" + std::to_string(i));
  for (int i = 0; i < 4; ++i) created.insert("fg" + std::to_string(i));
  for (int i = 0; i < 5; ++i) created.insert("siambbubblestrm" + std::to_string(i));
  for (int i = 0; i < 20; ++i) created.insert("hubambbubble" + std::to_string(i));
  // Eighteen names, char0used through char5unused_sdl.
  for (int i = 0; i < 6; ++i) {
    for (const char* state : {"used", "unused", "unused_sdl"})
      created.insert("char" + std::to_string(i) + state);
  }
  // Twelve names such as pilo_right and zelka_mouth_l.
  for (const char* member : {"pilo", "tovin", "zelka"}) {
    for (const char* part : {"_right", "_left", "_mouth_r", "_mouth_l"})
      created.insert(std::string(member) + part);
  }
  // The submarine ball game's.
  for (const char* name : {"gm5main_bk1", "gm5next1", "gm5navbar3", "gm5helpbtnk8tm", "gm5leftmask1",
                           "gm5rightmask1", "gm5ballpipe", "gm5pilo1", "gm5ball", "gm5garmo",
                           "gm5garmowinlosexl76m", "gm5garmoiconlt44", "levelsliderdn", "levelsliderup"})
    created.insert(name);
  // Three of each prefix, e.g. gm5kelpicon0 through gm5kelpicon2.
  for (int i = 0; i < 3; ++i) {
    for (const char* prefix : {"gm5soliddr5ht", "gm5kelpicon", "gm5balldeflectbubm2l3"})
      created.insert(prefix + std::to_string(i));
  }
  for (int i = 0; i < 5; ++i) created.insert("gm5scoreicon" + std::to_string(i));
  for (int i = 0; i < 2; ++i) created.insert("gm5levelnumicon" + std::to_string(i));
  for (int i = 0; i < 20; ++i) created.insert("gm5ballbubblexm7z" + std::to_string(i));
  for (int i = 0; i < 6; ++i) created.insert("gm5jellyfishtyr" + std::to_string(i));

  // Each object file's folded names, merged across databases when two of them hold a file of the
  // same name.
  std::map<std::string, std::set<std::string>> files;
  for (const auto& [key, database] : manifest["databases"].Members()) {
    for (const auto& [file, objects] : database["objectFiles"].Members()) {
      for (const Json& object : objects.items) {
        files[file].insert(Folded(object["name"].text));
        const std::string name = Folded(object["name"].text);
        const auto only = madeOnlyBy.find(name);
        // A name in madeOnlyBy counts as created only in files whose name begins with that node's
        // file: "exit1" fails in GAME9_Concentration but passes in HubObjs, and "moonfish" fails
        // in both HubObjs and HubObjsLowMem, since rfind(prefix, 0) == 0 is a prefix test. Any
        // other name fails wherever the created set holds it.
        const bool made =
            only == madeOnlyBy.end() ? created.count(name) != 0 : file.rfind(only->second, 0) == 0;
        EXPECT_FALSE(made) << file << " defines " << object["name"].text;
      }
    }
  }
  // The file must appear in some database (a map count is 0 or 1), and each looked-up name,
  // folded, must be among its objects.
  for (const Lookups& lookup : lookups) {
    ASSERT_EQ(files.count(lookup.file), 1u) << lookup.file;
    for (const std::string& name : lookup.names)
      EXPECT_EQ(files[lookup.file].count(Folded(name)), 1u) << lookup.file << " lacks " << name;
  }
}

// The sprites each screen's code names, with the database it adds (Global is always there).
TEST_F(ContentSet, SpritesTheScreensNameLoad) {
  // Sprites the code asks for from Global, which every screen has.
  std::vector<std::string> global = {
      "Cursor",         "ccBar",         "blank",           "DialogBox",         "DialogBox_2",
      "Pilo_yes",       "Pilo_No",       "ActBackArrow",    "ActBackArrow_sdl",  "HelpButton",
      "loading_gen1",   "loading_gen2",  "help_bkg",        "help_overlay",      "replayMovieBK",
      "actback_blank",  "replayUpArrow", "replayDownArrow", "replayUpArrow_sdl", "replayDownArrow_sdl",
      "replay_mov_but", "prog_main",     "prog_gametitle",  "prog_turtle",       "prog_moon",
      "prog_shark",     "prog_monty",    "prog_conc",       "prog_numbers",      "prog_supertitle",
      "prog_trophys",   "prog_superopen"};
  // ProgIcon0 through ProgIcon5.
  for (int i = 0; i < 6; ++i) global.push_back("ProgIcon" + std::to_string(i));
  std::vector<std::string> signIn = {"SignIn_fishAmbients", "Catch_bubblestream", "Catch_bubblestream2"};
  // Char0Used through Char5UnUsed_sdl, eighteen names.
  for (int i = 0; i < 6; ++i) {
    for (const char* state : {"Used", "UnUsed", "UnUsed_sdl"})
      signIn.push_back("Char" + std::to_string(i) + state);
  }
  std::vector<std::string> hub = {"BubbleRise",     "ReplayMovie",  "SSBut",        "loading_turtl",
                                  "loading_tribal", "loading_moon", "loading_feed", "loading_super",
                                  "loading_monty",  "loading_conc"};
  // Hub_1 to Hub_4, sdl_Hub_bkg1 to sdl_Hub_bkg4 and Fore_Hub1 to Fore_Hub4.
  for (int i = 1; i <= 4; ++i) {
    for (const char* prefix : {"Hub_", "sdl_Hub_bkg", "Fore_Hub"}) hub.push_back(prefix + std::to_string(i));
  }
  // For each member and side, e.g. Pilo_Hub_R and Hub_Pilo_Talk_R: twelve names.
  for (const char* member : {"Pilo", "Tovin", "Zelka"}) {
    for (const char* side : {"R", "L"}) {
      hub.push_back(std::string(member) + "_Hub_" + side);
      hub.push_back("Hub_" + std::string(member) + "_Talk_" + side);
    }
  }
  // Each screen's database and the sprites it names; the Global entry runs with Global alone,
  // since WithDatabase adds nothing for it.
  const std::vector<std::pair<std::string, std::vector<std::string>>> screens = {
      {"Global", global},
      {"SignIn", signIn},
      {"HUB", hub},
      {"SharkDemo", {"Main_title", "ForwardArrow"}},
      {"UpsellDemo", {"Main_title", "ForwardArrow"}},
      {"TribalDemo", {"loading_tribal", "SignInPlayBut"}},
      {"Game9",
       {"RockPilo", "RockBlennyHard", "CardBackground1", "CardBackground16", "LevelArrowBack",
        "LevelArrowForward", "ActBackArrow", "ActBackArrow_sdl", "loading_gen1"}},
      {"GAME5",
       {"FF_Background",
        "ActNavBackground",
        "ActNavBackground_sdl",
        "FF_Front_left",
        "FF_Front_right",
        "feeding_Frenzy_Pipe",
        "FeedingFrenzy_Pilo",
        "KelpBall",
        "FeedingFrenzy_Garmo",
        "FF_left_door",
        "FF_midl_door",
        "FF_rght_door",
        "GarmoKelp",
        "GarmoKelp_sdl",
        "smNumbers",
        "Chances",
        "LevelNumbers",
        "LevelArrowBack",
        "LevelArrowForward",
        "BubbleRise",
        "DeflectBubble",
        "FF_JellyFish_Back",
        "FF_JellyFish_Front"}},
  };
  for (const auto& [database, sprites] : screens) {
    WithDatabase(database, [&, &database = database, &sprites = sprites] {
      for (const std::string& name : sprites) {
        // No data out-parameter here: only whether the sprite loads is checked, as each miss is
        // reported with its database and name.
        EXPECT_TRUE(GetSpriteLoader().LoadSprite(Qel::NameHash(name.c_str()), GetApp().GetDisplay(), 0,
                                                 &GameClock::Instance(), true, true, nullptr, nullptr))
            << database << ": " << name;
      }
    });
  }
}

// Each wave is opened straight from its file under the manifest key's folder, not through the
// databases.
TEST_F(ContentSet, EveryWaveOpensAsTheMixerPlaysItWithTheManifestsLength) {
  size_t sounds = 0;
  for (const auto& [key, database] : manifest["databases"].Members()) {
    for (const auto& [name, sound] : database["sounds"].Members()) {
      SCOPED_TRACE(key + "/" + name);
      Qel::CWaveStream wave;
      const std::string path = test::WindowsPathOf(kContent / key / (name + ".wav"));
      // Open reports success with 0; without an open stream and a format, the checks below have
      // nothing to read.
      ASSERT_EQ(wave.Open(path.c_str(), nullptr, Qel::CWaveStream::kRead), 0);
      ASSERT_NE(wave.GetFormat(), nullptr);
      EXPECT_EQ(wave.GetFormat()->nSamplesPerSec, static_cast<uint32_t>(sound["rate"].number));
      EXPECT_EQ(wave.GetFormat()->nChannels, 1);
      EXPECT_EQ(wave.GetFormat()->wBitsPerSample, 16);
      // A mono 16-bit frame takes 2 bytes, so the data size is twice the frame count: 22050 frames
      // give 44100 bytes.
      EXPECT_EQ(wave.GetSize(), static_cast<uint32_t>(sound["frames"].number) * 2);
      // The manifest's length in milliseconds is only required to be positive.
      EXPECT_GT(sound["ms"].number, 0);
      ++sounds;
    }
  }
  // At least 8 sounds, so an empty manifest cannot pass.
  EXPECT_GE(sounds, 8u);
}

// Every text resource reads as key = value data, and every file of a language folder as captions
// whose entries match its lines.
TEST_F(ContentSet, EveryTextResourceAndCaptionFileLoads) {
  size_t files = 0;
  for (const auto& [key, database] : manifest["databases"].Members()) {
    const fs::path folder = kContent / key;
    // A manifest key with no folder under the content has no files to check.
    if (!fs::is_directory(folder)) continue;
    WithDatabase(database["name"].text, [&, &key = key] {
      for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(key + "/" + name);
        NoKeys sink;
        // Loaded by name through the databases just added, not from the path the directory listing
        // gave.
        EXPECT_TRUE(TxtDataManager::Instance().LoadTxtData(name.c_str(), sink));
        // Only files of the eng_usa language folders are also read as captions.
        if (key.rfind("eng_usa/", 0) == 0) {
          ClosedCaption caption(nullptr, nullptr, nullptr, true);
          EXPECT_TRUE(caption.Load(name.c_str()));
          std::ifstream in(entry.path());
          size_t lines = 0;
          // Blank lines and lines starting with ';' are not entries: a file with a ';' header, one
          // blank line and three caption lines must load with 3 entries.
          for (std::string line; std::getline(in, line);) lines += !line.empty() && line[0] != ';' ? 1 : 0;
          EXPECT_EQ(caption.GetEntryCount(), lines);
        }
        ++files;
      }
    });
  }
  // More than 10 files across all folders, so a listing that finds nothing fails.
  EXPECT_GT(files, 10u);
}

// The lines that flows wait for are in the tables, with their captions where the rooms look for them.
TEST(ContentTables, LinesThatFlowsWaitForHaveCaptions) {
  // A line name is unique within its database; games share names ("6000"), each in its own folder.
  std::map<std::string, std::set<std::string>> captionFilesOf;
  // Maps each line name to every caption file that holds it, over all databases.
  for (const fixture::DatabaseSpec& database : fixture::AllDatabases()) {
    std::set<std::string> names;
    for (const fixture::SpokenLineSpec& line : database.m_spokenLines) {
      // A name may repeat across databases but not within one.
      EXPECT_TRUE(names.insert(line.m_name).second) << line.m_name << " twice in " << database.m_name;
      captionFilesOf[line.m_name].insert(line.m_captionFile);
      EXPECT_FALSE(line.m_caption.empty()) << line.m_name;
    }
  }
  // Line names with the caption file each one must be captioned in.
  const std::vector<std::pair<const char*, const char*>> waited = {
      {"5089", "SignIn"},    {"0120", "SignIn"},    {"0100", "SignIn"}, {"0010", "SignIn"},
      {"0012", "SignIn"},    {"0091", "SignIn"},    {"0121", "SignIn"}, {"5083", "SignIn"},
      {"4440", "FMVScreen"}, {"4442", "FMVScreen"}, {"0180", "Hub"},    {"0304", "Hub"},
      {"1271", "Hub"},       {"1930", "Hub"}};
  // Indexing an unknown line name yields an empty set, so a line missing from every table fails
  // with a count of 0.
  for (const auto& [line, file] : waited) EXPECT_EQ(captionFilesOf[line].count(file), 1u) << line;
}

// Every picture that takes a click carries an outline along its edges, as the README promises, so
// that a player can tell from the screen alone what to click: the pictures of the object files'
// clickable objects (an invisible hit area excepted: its picture below is outlined) and those the
// screens' code makes clickable.
TEST(ContentTables, EveryPictureThatTakesAClickIsOutlinedAlongItsEdges) {
  const std::vector<fixture::DatabaseSpec> databases = fixture::AllDatabases();
  // Looks in the named database and in Global, comparing folded names. The first match is kept
  // unless a later one lies in the named database, so a sprite of the screen's own database wins
  // over a Global one of the same name.
  const auto find = [&databases](const std::string& database, const std::string& sprite) {
    const fixture::SpriteSpec* found = nullptr;
    for (const fixture::DatabaseSpec& spec : databases) {
      if (spec.m_name != database && spec.m_name != "Global") continue;
      for (const fixture::SpriteSpec& candidate : spec.m_sprites) {
        if (Folded(candidate.m_name) == Folded(sprite) && (!found || spec.m_name == database))
          found = &candidate;
      }
    }
    return found;
  };
  // Only an outline covering the whole picture counts: from (0, 0) at the sprite's full width and
  // height; an outline of part of it does not.
  const auto outlined = [](const fixture::SpriteSpec& sprite) {
    for (const fixture::OutlineSpec& area : sprite.m_outlines) {
      if (area.m_x == 0 && area.m_y == 0 && area.m_width == sprite.m_width &&
          area.m_height == sprite.m_height)
        return true;
    }
    return false;
  };
  // Object classes that take a click; objects of any other class in the object files are not
  // checked.
  const std::set<std::string> clickable = {"gamebutton", "clickable", "changenodebutton", "ActiveGameButton"};
  size_t checked = 0;
  for (const fixture::DatabaseSpec& database : databases) {
    for (const fixture::ObjectFileSpec& file : database.m_objectFiles) {
      for (const fixture::ObjectSpec& object : file.m_objects) {
        if (!clickable.count(object.m_class)) continue;
        SCOPED_TRACE(database.m_name + "/" + file.m_name + "/" + object.m_name);
        const fixture::SpriteSpec* sprite = find(database.m_name, object.m_sprite);
        ASSERT_NE(sprite, nullptr) << object.m_sprite;
        // Transparent pictures are skipped and not counted.
        if (sprite->m_transparent) continue;
        EXPECT_TRUE(outlined(*sprite)) << object.m_sprite;
        ++checked;
      }
    }
  }
  // More than 40 clickable pictures checked, so a narrowed class set or an empty table fails.
  EXPECT_GT(checked, 40u);

  // Pictures the screens' code makes clickable, each with the database it is sought in.
  std::vector<std::pair<std::string, std::string>> made = {{"Global", "ActBackArrow"},
                                                           {"Global", "ActBackArrow_sdl"},
                                                           {"Global", "HelpButton"},
                                                           {"Global", "Pilo_yes"},
                                                           {"Global", "Pilo_no"},
                                                           {"Global", "replay_mov_but"},
                                                           {"Global", "replayUpArrow"},
                                                           {"Global", "replayDownArrow_sdl"},
                                                           {"SignIn", "SignIn_portrait"},
                                                           {"HUB", "ReplayMovie"},
                                                           {"HUB", "SSBut"},
                                                           {"SharkDemo", "ForwardArrow"},
                                                           {"UpsellDemo", "ForwardArrow"},
                                                           {"TribalDemo", "SignInPlayBut"},
                                                           {"GAME3", "TM_clam"},
                                                           {"GAME5", "LevelArrowBack"},
                                                           {"GAME5", "LevelArrowForward"},
                                                           {"Game9", "LevelArrowBack"},
                                                           {"Game9", "RockPilo"},
                                                           {"Game9", "RockBlennyHard"},
                                                           {"Game9", "CardBackground1"},
                                                           {"Game9", "CardBackground16"}};
  // ProgIcon0 to ProgIcon5 in Global, and Char0Used to Char5UnUsed_sdl in SignIn.
  for (int i = 0; i < 6; ++i) {
    made.emplace_back("Global", "ProgIcon" + std::to_string(i));
    for (const char* state : {"Used", "UnUsed", "UnUsed_sdl"})
      made.emplace_back("SignIn", "Char" + std::to_string(i) + state);
  }
  // TM_head_tesh and TM_head_humbo in GAME3.
  for (const char* character : {"tesh", "humbo"})
    made.emplace_back("GAME3", std::string("TM_head_") + character);
  for (const auto& [database, name] : made) {
    SCOPED_TRACE(database + "/" + name);
    const fixture::SpriteSpec* sprite = find(database, name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(outlined(*sprite));
  }
}

// The ball waits in its pipe where the fish takes it: while the pipe loads, a block in the colour of
// the ball at rest stands over the mouth (712, 550), on the part of the pipe that the navigation bar
// (from y 533) leaves in view; the resting pipe holds none. The game puts the pipe's object at
// (-10, 48).
TEST(ContentTables, TheLoadingPipeShowsTheBallAboveItsMouth) {
  // Read from the fixture's own table for GAME5, not from the generated files.
  const fixture::DatabaseSpec game5 = fixture::Game5Database();
  const fixture::SpriteSpec* pipe = nullptr;
  // An exact, case-sensitive name match; with several matches the last one is kept.
  for (const fixture::SpriteSpec& sprite : game5.m_sprites) {
    if (sprite.m_name == "feeding_Frenzy_Pipe") pipe = &sprite;
  }
  ASSERT_NE(pipe, nullptr);
  // Animation 0, the loading pipe, carries the one inset; animation 1, the resting pipe, must
  // carry none.
  ASSERT_EQ(pipe->m_animations.size(), 2u);
  EXPECT_TRUE(pipe->m_animations[1].m_insets.empty());
  ASSERT_EQ(pipe->m_animations[0].m_insets.size(), 1u);
  const fixture::InsetSpec& ball = pipe->m_animations[0].m_insets[0];
  // The inset's colour must equal what fixture::AnimationColour gives for KelpBall's animation 4.
  EXPECT_EQ(ball.m_colour, fixture::AnimationColour("KelpBall", 4));
  // The pipe's screen position is the object's place plus the sprite's origin values.
  const int32_t left = -10 + pipe->m_originX, top = 48 + pipe->m_originY;
  // Together with the next check, this makes the inset span x 712: left + x <= 712 < left + x +
  // width.
  EXPECT_LE(left + ball.m_x, 712);
  EXPECT_GT(left + ball.m_x + ball.m_width, 712);
  // The whole pipe must end at or above y 533.
  EXPECT_LE(top + pipe->m_height, 533);
  // The inset keeps clear of the outline band: at least kOutlineWidth in from the left edge and
  // kOutlineWidth above the bottom.
  EXPECT_GE(ball.m_x, fixture::kOutlineWidth);
  EXPECT_LE(ball.m_y + ball.m_height, pipe->m_height - fixture::kOutlineWidth);
  // At least 16 wide.
  EXPECT_GE(ball.m_width, 16);
}

}  // namespace
