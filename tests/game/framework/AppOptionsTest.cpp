// The settings: defaults, every key through the text-data reader, pass phrase, over-long texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "core/FileUtilities.h"
#include "core/IFile.h"
#include "core/MemStream.h"
#include "core/MemoryBlock.h"
#include "core/WinFileSpec.h"
#include "framework/app/AppOptions.h"
#include "framework/app/TxtDataManager.h"
#include "support/TempDir.h"

namespace {

// Reads settings the way start-up does. The text is copied into a memory block, wrapped in a
// memory stream and parsed by the shared TxtDataManager into freshly defaulted options. A failed
// parse is reported but the options are still returned, so a case can check what stayed at its
// default.
AppOptions ReadSettings(const std::string& text) {
  auto block = std::make_shared<Qel::MemoryBlock>();
  EXPECT_TRUE(block->Allocate(static_cast<uint32_t>(text.size())));
  // Empty text copies nothing, but the zero-size block must still be allocated.
  if (!text.empty()) std::memcpy(block->GetData(), text.data(), text.size());
  auto stream = std::make_shared<Qel::MemStream>();
  stream->SetMemoryBlock(block);
  AppOptions options;
  EXPECT_TRUE(TxtDataManager::Instance().ParseStream(stream, options));
  return options;
}

}  // namespace

// Other tests lean on these defaults: graphics 3, hdpath "resources", cdpath empty and language
// "eng_usa" are what a refused or missing value leaves in place.
TEST(AppOptions, StartsWithTheDefaults) {
  const AppOptions options;
  EXPECT_STREQ(options.GetCdPath(), "");
  EXPECT_STREQ(options.GetHdPath(), "resources");
  EXPECT_STREQ(options.GetLanguage(), "eng_usa");
  EXPECT_FALSE(options.IsWindowed());
  EXPECT_FALSE(options.ShowFrameRate());
  EXPECT_FALSE(options.ShowDebugInfo());
  EXPECT_EQ(options.GetGraphicsLevel(), 3);
  EXPECT_FALSE(options.IsCheatMode());
  EXPECT_TRUE(options.StreamMusic());
  EXPECT_FALSE(options.AreCaptionsOn());
  EXPECT_EQ(options.GetCpuMhz(), 0);
  EXPECT_EQ(options.GetMemoryMb(), 0);
}

TEST(AppOptions, ReadsEveryKeyOfASettingsFile) {
  const AppOptions options = ReadSettings(
      "; written by hand\r\n"
      "CDPath = E:\\\r\n"
      "hdpath = D:\\Pilo\\Resources\r\n"
      "language=FRA_FRA\r\n"
      "windowed = TRUE\r\n"
      "showframerate = 1\r\n"
      "showdebuginfo = true\r\n"
      "cheatmode = kElPiSpUrPlE\r\n"
      "ccon = 1\r\n"
      "[Config]\r\n"
      "graphics=0x2\r\n"
      "streammusic=0\r\n"
      "cpu=450\r\n"
      "mem=64");
  EXPECT_STREQ(options.GetCdPath(), "e:\\");
  EXPECT_STREQ(options.GetHdPath(), "d:\\pilo\\resources");
  EXPECT_STREQ(options.GetLanguage(), "fra_fra");
  EXPECT_TRUE(options.IsWindowed());
  EXPECT_TRUE(options.ShowFrameRate());
  EXPECT_TRUE(options.ShowDebugInfo());
  EXPECT_EQ(options.GetGraphicsLevel(), 2);
  EXPECT_TRUE(options.IsCheatMode());
  EXPECT_FALSE(options.StreamMusic());
  EXPECT_TRUE(options.AreCaptionsOn());
  EXPECT_EQ(options.GetCpuMhz(), 450);
  EXPECT_EQ(options.GetMemoryMb(), 64);
}

TEST(AppOptions, AppliesSingleLines) {
  // 259 characters is the longest path kept: a 259-character hdpath is taken, while 260 is refused
  // and leaves "resources".
  const std::string path259(259, 'p');
  // Each case pairs a text with a check on only the settings it concerns. The cases show the
  // rules: a ; ends the value, a later line wins, a non-numeric number reads as 0, a key with no
  // value leaves the default, and an overflowing cpu is clamped to the int32 maximum. A
  // parenthesised list gives its first number, and a key with a space inside is not recognised.
  // Once the pass phrase has turned the cheat mode on, a later line does not turn it off.
  const struct {
    std::string text;
    std::function<bool(const AppOptions&)> holds;
  } cases[] = {
      {"graphics = 2 ; two is enough\n", [](auto& o) { return o.GetGraphicsLevel() == 2; }},
      {"graphics = 0x10", [](auto& o) { return o.GetGraphicsLevel() == 16; }},
      {"graphics = 1\ngraphics = 0\n", [](auto& o) { return o.GetGraphicsLevel() == 0; }},
      {"graphics = low\n", [](auto& o) { return o.GetGraphicsLevel() == 0; }},
      {"graphics\n", [](auto& o) { return o.GetGraphicsLevel() == 3; }},
      {"graphics =\n", [](auto& o) { return o.GetGraphicsLevel() == 3; }},
      {"cpu = 99999999999\n", [](auto& o) { return o.GetCpuMhz() == std::numeric_limits<int32_t>::max(); }},
      {"mem = (128, 64)\n", [](auto& o) { return o.GetMemoryMb() == 128; }},
      {"show frame = 1\n", [](auto& o) { return !o.ShowFrameRate(); }},
      {"streammusic = no\n", [](auto& o) { return !o.StreamMusic(); }},
      {"windowed = false\nwindowed = 1", [](auto& o) { return o.IsWindowed(); }},
      {"unknown = 1\n", [](auto& o) { return o.GetGraphicsLevel() == 3 && !o.IsWindowed(); }},
      {"hdpath = My Games\\Pilo ; where\n",
       [](auto& o) { return std::strcmp(o.GetHdPath(), "my games\\pilo") == 0; }},
      {"cheatmode = KelpIsPurple\n", [](auto& o) { return o.IsCheatMode(); }},
      {"cheatmode = KELPISPURPLE now\n", [](auto& o) { return o.IsCheatMode(); }},
      {"cheatmode = kelpispurpl\n", [](auto& o) { return !o.IsCheatMode(); }},
      {"cheatmode = 1\n", [](auto& o) { return !o.IsCheatMode(); }},
      {"cheatmode =\n", [](auto& o) { return !o.IsCheatMode(); }},
      // a wrong phrase later does not take the cheat mode back
      {"cheatmode = kelpispurple\ncheatmode = off\n", [](auto& o) { return o.IsCheatMode(); }},
      {"hdpath = " + path259, [&](auto& o) { return o.GetHdPath() == path259; }},
      // too long for the field: refused, the default stays
      {"hdpath = " + path259 + "p", [](auto& o) { return std::strcmp(o.GetHdPath(), "resources") == 0; }},
      {"cdpath = " + std::string(900, 'c'), [](auto& o) { return std::strcmp(o.GetCdPath(), "") == 0; }},
      {"language = " + std::string(31, 'l'), [](auto& o) { return std::strlen(o.GetLanguage()) == 31; }},
      {"language = " + std::string(32, 'l'),
       [](auto& o) { return std::strcmp(o.GetLanguage(), "eng_usa") == 0; }},
  };
  // Each case parses into fresh options, so none inherits another's settings. The failure message
  // shows only the first 60 characters, enough to tell the long cases apart.
  for (const auto& c : cases) {
    EXPECT_TRUE(c.holds(ReadSettings(c.text))) << c.text.substr(0, 60);
  }
}

// SetTxtValue skips the file reader. Keys still match in any case, but the value is not lowered:
// "Data" stays "Data", where the reader turns "D:\Pilo" into "d:\pilo".
TEST(AppOptions, ComparesKeysWithoutRegardToCaseWhenCalledDirectly) {
  AppOptions options;
  options.SetTxtValue("GRAPHICS", "1");
  options.SetTxtValue("Windowed", "TRUE");
  options.SetTxtValue("HdPath", "Data");  // values reach the options as the caller gives them
  EXPECT_EQ(options.GetGraphicsLevel(), 1);
  EXPECT_TRUE(options.IsWindowed());
  EXPECT_STREQ(options.GetHdPath(), "Data");
}

// Start-up reads "Pilo.ini" from the working folder through the file layer.
TEST(AppOptions, ReadsTheSettingsFileInTheWorkingFolder) {
  // The path is relative, so the file is looked for in the process's working folder; the first
  // open must find nothing there.
  std::shared_ptr<Qel::IFileSpec> spec = Qel::WinFileSpec::Create();
  spec->SetPath("Pilo.ini");
  std::shared_ptr<Qel::Stream> stream;
  AppOptions options;

  // With no file to open, ParseStream returns false and leaves the options alone, so graphics
  // keeps its default of 3.
  Qel::OpenFileStream(spec, Qel::kFileRead | Qel::kFileExisting, stream);
  EXPECT_FALSE(TxtDataManager::Instance().ParseStream(stream, options));
  EXPECT_EQ(options.GetGraphicsLevel(), 3);

  test::WriteFile("Pilo.ini", "windowed = 1\r\n[Config]\r\ngraphics=1\r\nmem=256");
  spec->SetPath("Pilo.ini");
  // The same spec is reopened after the file is written. ASSERT_TRUE on the stream stops the test
  // before a null stream would be parsed.
  Qel::OpenFileStream(spec, Qel::kFileRead | Qel::kFileExisting, stream);
  ASSERT_TRUE(stream);
  EXPECT_TRUE(TxtDataManager::Instance().ParseStream(stream, options));
  EXPECT_TRUE(options.IsWindowed());
  EXPECT_EQ(options.GetGraphicsLevel(), 1);
  EXPECT_EQ(options.GetMemoryMb(), 256);
}

// A path or language that its line's length cut short is refused with the length the file gave it:
// what was kept would name some other folder. Every other key takes what was kept, as before.
TEST(AppOptions, RefusesATextCutWithItsLineAndTellsTheLengthItHad) {
  // The key is followed by 900 spaces, so the 1023-character line limit falls inside the value. 6
  // + 900 + 8 = 914 characters go before the x's, so 109 x's are kept, and "/data/" plus 109 x's
  // is 115 characters. Those 115 would fit, which is why the message names the line's length, not
  // the value's.
  const std::string farKey = "hdpath" + std::string(900, ' ') + "= /data/" + std::string(200, 'x');
  // refused is the exact text GetRefusedValues must return; an empty refused means nothing was
  // refused.
  const struct {
    std::string text;
    const char* hdPath;
    const char* refused;
  } cases[] = {
      {"hdpath = /" + std::string(3999, 'p') + "\n", "resources",
       "the hdpath in Pilo.ini was ignored: it is 4000 characters long, more than the 259 the game reads"},
      {"cdpath = " + std::string(2000, 'c'), "resources",
       "the cdpath in Pilo.ini was ignored: it is 2000 characters long, more than the 259 the game reads"},
      {"language = " + std::string(1500, 'l') + "   ; and a comment", "resources",
       "the language in Pilo.ini was ignored: it is 1500 characters long, more than the 31 the game reads"},
      // the part kept (115 characters) would fit: the line is what was too long
      {farKey, "resources",
       "the hdpath in Pilo.ini was ignored: its line is longer than the 1023 characters the game reads"},
      // the cut fell in the comment: nothing of the value was lost
      {"hdpath = /data ;" + std::string(3000, '#'), "/data", ""},
      {"hdpath = /" + std::string(3999, 'p') + "\nhdpath = /data\n", "/data", ""},
  };
  // Every case also checks that cdpath and language kept their defaults. A refused line still
  // counts as understood, so the count is 1, or 2 when a second hdpath line follows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const AppOptions options = ReadSettings(c.text);
    EXPECT_STREQ(options.GetHdPath(), c.hdPath);
    EXPECT_STREQ(options.GetCdPath(), "");
    EXPECT_STREQ(options.GetLanguage(), "eng_usa");
    EXPECT_EQ(options.GetRefusedValues(), c.refused);
    EXPECT_EQ(options.GetUnderstoodCount(), c.text.find("\nhdpath") == std::string::npos ? 1 : 2);
  }
  // A setting of another kind takes the part its line kept.
  EXPECT_EQ(ReadSettings("graphics = 2" + std::string(2000, ' ') + "x\n").GetGraphicsLevel(), 2);
  // An hdpath line marks the path as given even when its value is refused.
  EXPECT_TRUE(ReadSettings("hdpath = /" + std::string(3999, 'p')).IsHdPathGiven());
}

// A language names one folder in the data folders; anything else is refused, as written, and the
// language before it stays.
TEST(AppOptions, RefusesALanguageThatIsNotTheNameOfOneFolder) {
  const struct {
    const char* value;
    const char* language;  // what the options hold after it
    const char* refused;   // GetRefusedLanguage; empty: taken
  } cases[] = {
      {"fra_fra", "fra_fra", ""},
      {"Eng USA", "eng usa", ""},
      {"eng.usa", "eng.usa", ""},
      {"...", "...", ""},
      {"..", "eng_usa", "the language in Pilo.ini was ignored: \"..\" is not the name of one folder"},
      {".", "eng_usa", "the language in Pilo.ini was ignored: \".\" is not the name of one folder"},
      {"../..", "eng_usa", "the language in Pilo.ini was ignored: \"../..\" is not the name of one folder"},
      {"ENG_USA/Sub", "eng_usa",
       "the language in Pilo.ini was ignored: \"ENG_USA/Sub\" is not the name of one folder"},
      {"..\\Other", "eng_usa",
       "the language in Pilo.ini was ignored: \"..\\Other\" is not the name of one folder"},
      {"/tmp", "eng_usa", "the language in Pilo.ini was ignored: \"/tmp\" is not the name of one folder"},
      {"eng_usa/", "eng_usa",
       "the language in Pilo.ini was ignored: \"eng_usa/\" is not the name of one folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const AppOptions options = ReadSettings(std::string("language = ") + c.value + "\n");
    EXPECT_STREQ(options.GetLanguage(), c.language);
    EXPECT_EQ(options.GetRefusedLanguage(), c.refused);
    EXPECT_EQ(options.GetRefusedValues(), c.refused);
    // A refused language line still counts as one line understood.
    EXPECT_EQ(options.GetUnderstoodCount(), 1);
  }
  // The language given before a refused one stays; one given after it is taken and clears it.
  EXPECT_STREQ(ReadSettings("language = fra_fra\nlanguage = ..\n").GetLanguage(), "fra_fra");
  // A valid language after a refused one is taken, and it clears the refusal, so
  // GetRefusedLanguage is empty again.
  const AppOptions again = ReadSettings("language = ..\nlanguage = fra_fra\n");
  EXPECT_STREQ(again.GetLanguage(), "fra_fra");
  EXPECT_EQ(again.GetRefusedLanguage(), "");
}
