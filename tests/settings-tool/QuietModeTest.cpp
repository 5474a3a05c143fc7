// Quiet mode and the command line: the choice from the probes, streaming kept as the game reads it,
// the settings file's other bytes kept, and a file that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/kernel/BrokenPipe.h"
#include "settings-tool/ConfigCommandLineInfo.h"
#include "settings-tool/ConfigSettings.h"
#include "support/DisplaySocket.h"
#include "support/SettingsToolRun.h"
#include "support/TempDir.h"

namespace {

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

}  // namespace

TEST(CommandLine, QuietModeFollowsASwitchBeginningWithQOrAnyParameterWithCapitalQ) {
  struct Case {
    const char* argument;
    bool quiet;
  };
  const Case cases[] = {
      {"/q", true}, {"-q", true},     {"-Q", true}, {"/quiet", true}, {"Q", true}, {"Quiet", true},
      {"q", false}, {"quiet", false}, {"x", false}, {"/x", false},    {"", false}, {"-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    CConfigCommandLineInfo info;
    const bool isSwitch = c.argument[0] == '/' || c.argument[0] == '-';
    info.ParseParam(isSwitch ? c.argument + 1 : c.argument, isSwitch, plat::mfc::TRUE);
    EXPECT_EQ(info.m_bQuiet != 0, c.quiet);
  }
}

TEST(QuietMode, ChoosesHighOrLowFromTheProbesAndKeepsStreamingAsTheGameReadsIt) {
  unsetenv("DISPLAY");  // quiet mode needs none
  struct Case {
    int32_t cpu;
    int32_t memory;
    const char* settings;  // null: no file
    const char* written;
  };
  const Case cases[] = {
      {500, 256, nullptr, "graphics= 0\nstreammusic= true\ncpu= 500\nmem= 256\n"},
      {1000, 96, nullptr, "graphics= 0\nstreammusic= true\ncpu= 1000\nmem= 96\n"},
      {1000, 256, nullptr, "graphics= 2\nstreammusic= true\ncpu= 1000\nmem= 256\n"},
      {0, 256, nullptr, "graphics= 0\nstreammusic= true\ncpu= 0\nmem= 256\n"},  // the clock failed
      {530, 128, nullptr, "graphics= 2\nstreammusic= true\ncpu= 530\nmem= 128\n"},
      {529, 128, nullptr, "graphics= 0\nstreammusic= true\ncpu= 529\nmem= 128\n"},
      {1000, 256, "graphics=1\n", "graphics= 2\nstreammusic= true\ncpu= 1000\nmem= 256\n"},  // never medium
      {1000, 256, "streammusic=False\n", "streammusic= false\ngraphics= 2\ncpu= 1000\nmem= 256\n"},
      {1000, 256, "streammusic = 1\n", "streammusic= true\ngraphics= 2\ncpu= 1000\nmem= 256\n"},
      {1000, 256, "streammusic=0\n", "streammusic= false\ngraphics= 2\ncpu= 1000\nmem= 256\n"},
      {1000, 256, "streammusic=TRUE ; on\n", "streammusic= true\ngraphics= 2\ncpu= 1000\nmem= 256\n"},
      {1000, 256, "streammusic=yes\n", "streammusic= false\ngraphics= 2\ncpu= 1000\nmem= 256\n"},
      {1000, 256, "streammusic=\n", "streammusic= true\ngraphics= 2\ncpu= 1000\nmem= 256\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cpu) + " MHz, " + std::to_string(c.memory) + " MB, " +
                 (c.settings ? c.settings : "no file"));
    std::filesystem::remove("Pilo.ini");
    if (c.settings) test::WriteFile("Pilo.ini", std::string("[Config]\n") + c.settings);
    ASSERT_EQ(test::RunTool({"/q"}, c.cpu, c.memory), 0);
    // A file the tool makes ends its lines in CR LF; one it edits keeps its own line ends.
    const std::string written = std::string("[Config]\n") + c.written;
    EXPECT_EQ(test::ReadFile("Pilo.ini"), c.settings ? written : WithCrLf(written));
  }
}

TEST(QuietMode, KeepsEveryOtherByteOfTheSettingsFile) {
  test::WriteFile("Pilo.ini",
                  "; Pilo settings, edited by hand\r\n"
                  "hdpath = /home/me/pilo\r\n"
                  "windowed = 1\r\n"
                  "\r\n"
                  "[Other]\r\n"
                  "graphics = 1\r\n"
                  "\r\n"
                  "[Config]\r\n"
                  "mem = 4\r\n"
                  "Graphics = 1\r\n"
                  "ccon = 1\r\n"
                  "\r\n"
                  "[Last]\r\n"
                  "x = y");
  ASSERT_EQ(test::RunTool({"-Q"}, 2000, 512), 0);
  EXPECT_EQ(test::ReadFile("Pilo.ini"),
            "; Pilo settings, edited by hand\r\n"
            "hdpath = /home/me/pilo\r\n"
            "windowed = 1\r\n"
            "\r\n"
            "[Other]\r\n"
            "graphics = 1\r\n"
            "\r\n"
            "[Config]\r\n"
            "mem= 512\r\n"
            "graphics= 2\r\n"
            "ccon = 1\r\n"
            "streammusic= true\r\n"
            "cpu= 2000\r\n"
            "\r\n"
            "[Last]\r\n"
            "x = y");
}

TEST(QuietMode, ASettingsFileThatCannotBeReplacedIsReportedWithAFailingStatus) {
  std::filesystem::create_directory("Pilo.ini");
  test::WriteFile("Pilo.ini/kept", "x");
  testing::internal::CaptureStderr();
  EXPECT_EQ(test::RunTool({"/q"}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Can't write the settings file Pilo.ini: it is a folder.\n");
  EXPECT_EQ(test::ReadFile("Pilo.ini/kept"), "x");
  // The next start that can write reports success: the failure was that start's alone.
  std::filesystem::remove_all("Pilo.ini");
  EXPECT_EQ(test::RunTool({"/q"}), 0);
}

// A UTF-16 file is refused rather than given an 8-bit section, which would leave a file in two
// encodings; the reason is the user's to act on, so the line names it.
TEST(QuietMode, AUtf16SettingsFileIsRefusedWithItsReasonAndKeptAsItWas) {
  using namespace std::string_literals;
  for (const std::string& bytes :
       {"\xFF\xFE[\0C\0o\0n\0f\0i\0g\0]\0\r\0\n\0"s,
        // as an earlier run of the tool left one: an 8-bit section after it
        "\xFF\xFEh\0d\0\r\0\n\0[Config]\r\ngraphics= 2\r\nstreammusic= false\r\n"s}) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    test::WriteFile("Pilo.ini", bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(test::RunTool({"/q"}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Can't write the settings file Pilo.ini: it is UTF-16 text, not the 8-bit text a "
              "settings file holds.\n");
    EXPECT_EQ(test::ReadFile("Pilo.ini"), bytes);
  }
}

// The message says why the display could not be opened, in the game's words, and the display is
// opened once: the box that brings the message does not wait out the retries, nor ask a refusing
// server, again. The silent server takes every connection and never answers, as a stopped one does,
// so an open made on it would wait for good.
TEST(DialogMode, WithoutADisplayEndsWithItsReasonOpensOnceAndWritesNothing) {
  plat::win::IgnoreBrokenPipes();  // as the program does first: the X library writes to closed sockets here
  unsetenv("PILO_NO_DIALOGS");     // the box would open the display again
  enum class Server { kUnset, kNone, kRefusing, kDropping, kSilent };
  struct Case {
    Server server;
    const char* reason;  // <display>: DISPLAY ":<number>"
    int taken;           // the connections the server takes: the probe's two and the open, or eight tries of
                         // the probe's two and no open
  };
  const Case cases[] = {
      {Server::kUnset, "DISPLAY is not set", 0},
      {Server::kNone, "no X server answers on <display>", 0},
      {Server::kRefusing, "the X server on <display> refused the connection", 3},
      {Server::kDropping, "the X server on <display> kept dropping the connection", 16},
      {Server::kSilent, "the X server on <display> did not answer", 16},
  };
  // A display number of its own for each case, so that no outcome of one is the next one's.
  std::vector<std::unique_ptr<test::DisplaySocket>> servers;
  std::vector<int> numbers;
  for (const Case& c : cases) {
    if (c.server == Server::kUnset || c.server == Server::kNone) {
      numbers.push_back(-1);
      continue;
    }
    servers.push_back(std::make_unique<test::DisplaySocket>(test::FreeDisplayNumber()));
    ASSERT_TRUE(servers.back()->Listening());
    numbers.push_back(static_cast<int>(servers.size()) - 1);
  }
  const int absent = test::FreeDisplayNumber();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    test::DisplaySocket* server = numbers[i] >= 0 ? servers[static_cast<size_t>(numbers[i])].get() : nullptr;
    std::string display;
    if (c.server == Server::kNone) display = ":" + std::to_string(absent);
    if (server) display = ":" + std::to_string(server->Number());
    SCOPED_TRACE(display.empty() ? "unset" : display);
    if (c.server == Server::kRefusing) server->RefuseEveryConnection();
    if (c.server == Server::kDropping) server->DropEveryConnection();
    if (c.server == Server::kSilent) server->HoldEveryConnection();
    display.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", display.c_str(), 1);
    std::string reason = c.reason;
    const size_t place = reason.find("<display>");
    if (place != std::string::npos) reason.replace(place, 9, "DISPLAY \"" + display + "\"");
    testing::internal::CaptureStderr();
    EXPECT_EQ(test::RunTool({}), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string line = "Error: The settings dialog cannot be shown: " + reason +
                             ". Run piloconfig /q to choose the settings without it.\n";
    ASSERT_GE(printed.size(), line.size()) << printed;
    EXPECT_EQ(printed.substr(printed.size() - line.size()), line) << printed;
    if (server) {
      EXPECT_EQ(server->Taken(), c.taken);
    }
    EXPECT_FALSE(std::filesystem::exists("Pilo.ini"));
  }
}

TEST(ConfigSettings, AMissingFileGivesTheDefaults) {
  ConfigSettings settings;
  settings.m_graphics = 0;
  settings.m_streamMusic = 0;
  settings.Read();
  EXPECT_EQ(settings.m_graphics, 2);
  EXPECT_EQ(settings.m_streamMusic, 1);
  EXPECT_FALSE(std::filesystem::exists("Pilo.ini"));
}
