// The settings dialog on a real X server: template geometry, the start state from "Pilo.ini", the
// choices written back, and the captions of "PiloConfig.ini".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CaptionFile.h"
#include "platform/mfc/Dialog.h"
#include "support/SettingsToolRun.h"
#include "support/TempDir.h"

using namespace plat::mfc;

namespace {

// Each test sets this before RunTool; the hook installed in SetUp calls it while the dialog is up,
// and every lambda here ends by clicking OK or Cancel.
std::function<void(CDialog&)> gWhileShown;

// One row of the dialog template: the control's id, its rectangle in dialog units, and the
// template's text. The geometry and caption tests both check against these rows.
struct Control {
  int id;
  int x, y, cx, cy;  // dialog units, as the template gives them
  const char* text;  // the template's
};

// The template's rows, written out here apart from the program's own table.
const Control kControls[] = {
    {1010, 5, 5, 148, 155, "Graphics Detail"},
    {1000, 15, 20, 55, 10, "High"},
    {1006, 15, 30, 130, 35,
     "Graphics are drawn with hardware alpha blending.  This option is best suited for Pentium III (or "
     "later) "
     "computers."},
    {1001, 15, 65, 55, 10, "Medium"},
    {1007, 15, 75, 130, 35,
     "Graphics are drawn with software alpha blending.  Use this option if your computer has problems in "
     "high "
     "detail mode."},
    {1002, 15, 110, 55, 10, "Low"},
    {1008, 15, 120, 130, 35,
     "Graphics are drawn without alpha blending.  This offers the best performance for older Pentium II "
     "computers."},
    {1009, 160, 5, 100, 155, "Music Playback"},
    {1005, 170, 20, 67, 10, "Stream off disk"},
    {1011, 170, 30, 85, 40, "Streaming off disk is faster but may cause skipping on slower computers.  "},
    {1, 175, 165, 40, 14, "OK"},
    {2, 220, 165, 40, 14, "Cancel"},
};

// Converts horizontal dialog units to pixels at 6/4, rounding halves up. For example, x=15 gives
// 22.5, which becomes 23; Down does the same at 13/8, so y=20 gives 32.5, which becomes 33.
int Across(int units) {
  return static_cast<int>(std::floor(units * 6 / 4.0 + 0.5));
}
int Down(int units) {
  return static_cast<int>(std::floor(units * 13 / 8.0 + 0.5));
}

class ConfigDialogOnX : public testing::Test {
protected:
  // Skips without a display. Otherwise it starts each test with no Pilo.ini and a fresh copy of
  // the shipped caption file. remove_all also clears the folder the last test makes, and
  // overwrite_existing replaces a caption file an earlier test rewrote.
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    // The hook forwards to gWhileShown, so a test swaps behaviour by assigning the global rather
    // than installing a new hook.
    SetDialogShownHookForTesting([](CDialog& dialog) { gWhileShown(dialog); });
    std::filesystem::remove_all("Pilo.ini");
    std::filesystem::copy_file(PILO_CAPTION_FILE, "PiloConfig.ini",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Clears the hook, so a dialog shown after this fixture does not reach a lambda left in
  // gWhileShown.
  void TearDown() override { SetDialogShownHookForTesting(nullptr); }
};

std::string Text(CDialog& dialog, int id) {
  return dialog.GetDlgItem(id)->GetWindowText();
}

}  // namespace

TEST_F(ConfigDialogOnX, HasTheTemplatesClientAreaAndEveryControlItsRectangle) {
  gWhileShown = [](CDialog& dialog) {
    EXPECT_EQ(dialog.GetWindowText(), "Brelmar Configuration");
    RECT client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client.right - client.left, 399);
    EXPECT_EQ(client.bottom - client.top, 297);
    for (const Control& control : kControls) {
      SCOPED_TRACE(control.id);
      RECT rect;
      ASSERT_NE(dialog.GetDlgItem(control.id), nullptr);
      dialog.GetDlgItem(control.id)->GetWindowRect(&rect);
      // Turns the screen rectangle into client coordinates, the origin the template's units are
      // measured from.
      dialog.ScreenToClient(&rect);
      EXPECT_EQ(rect.left, Across(control.x));
      EXPECT_EQ(rect.top, Down(control.y));
      // The right edge is computed from x+cx, not Across(x)+Across(cx), because rounding each part
      // can differ by one. For x=15 and cx=55, Across(70) is 105, but 23+83 is 106.
      EXPECT_EQ(rect.right, Across(control.x + control.cx));
      EXPECT_EQ(rect.bottom, Down(control.y + control.cy));
    }
    // Cancel ends the run; RunTool must still return 0.
    dialog.SendDlgItemMessage(IDCANCEL, BM_CLICK);
  };
  EXPECT_EQ(test::RunTool({}), 0);
}

TEST_F(ConfigDialogOnX, StartsWithTheRadioButtonOfTheFilesGraphicsAndItsStreaming) {
  struct Case {
    const char* settings;
    int checkedRadio;  // 0: none
    bool streaming;
  };
  // Graphics 2, 1 and 0 check High (1000), Medium (1001) and Low (1002). Values outside that
  // range, down to INT_MIN, check none. streammusic is on when absent and off for 0 or FALSE.
  const Case cases[] = {
      {"graphics=2\n", 1000, true},
      {"graphics=1\nstreammusic=0\n", 1001, false},
      {"graphics=0\nstreammusic=FALSE\n", 1002, false},
      {"graphics=7\nstreammusic=1\n", 0, true},
      {"graphics=-5\n", 0, true},
      {"graphics=-2147483648\n", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    test::WriteFile("Pilo.ini", std::string("[Config]\n") + c.settings);
    // The captureless lambda reaches the current case through this static; it is reset on each
    // pass before RunTool.
    static const Case* current;
    current = &c;
    gWhileShown = [](CDialog& dialog) {
      for (int id : {1000, 1001, 1002})
        EXPECT_EQ(dialog.IsDlgButtonChecked(id), id == current->checkedRadio ? 1u : 0u);
      EXPECT_EQ(dialog.IsDlgButtonChecked(1005), current->streaming ? 1u : 0u);
      dialog.SendDlgItemMessage(IDCANCEL, BM_CLICK);
    };
    EXPECT_EQ(test::RunTool({}), 0);
  }
}

TEST_F(ConfigDialogOnX, WritesTheChoiceOnOkAndWhatWasReadOnCancel) {
  struct Case {
    const char* name;
    const char* settings;
    std::vector<int> clicks;
    const char* written;
  };
  // Written lines have a space after '=' and booleans as true or false. Cancel writes what was
  // read, not the clicks. OK with no radio button checked writes graphics 3.
  const Case cases[] = {
      {"Low, then OK", "graphics=2\n", {1002, IDOK}, "graphics= 0\nstreammusic= true\n"},
      {"Medium, then OK", "graphics=2\n", {1001, IDOK}, "graphics= 1\nstreammusic= true\n"},
      {"the check box, then OK",
       "graphics=1\nstreammusic=true\n",
       {1005, IDOK},
       "graphics= 1\nstreammusic= false\n"},
      {"Low and the check box, then Cancel",
       "graphics=1\nstreammusic=0\n",
       {1002, 1005, IDCANCEL},
       "graphics= 1\nstreammusic= false\n"},
      {"OK with no radio button checked", "graphics=7\n", {IDOK}, "graphics= 3\nstreammusic= true\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile("Pilo.ini", std::string("[Config]\n") + c.settings);
    static const Case* current;
    current = &c;
    gWhileShown = [](CDialog& dialog) {
      for (int id : current->clicks) dialog.SendDlgItemMessage(id, BM_CLICK);
    };
    // The two numbers are the probe results the tool writes as the cpu and mem lines.
    EXPECT_EQ(test::RunTool({}, 1234, 567), 0);
    EXPECT_EQ(test::ReadFile("Pilo.ini"), std::string("[Config]\n") + c.written + "cpu= 1234\nmem= 567\n");
  }
}

TEST_F(ConfigDialogOnX, TakesTheCaptionsOfTheCaptionFileAndKeepsTheTemplatesTextsWhereItHasNone) {
  // Only three controls and the title get captions here, so every other control must keep its
  // template text. The key written "gfxhigh = " still reaches control 1000. Each caption arrives
  // as single-byte text, for example é as \xE9.
  test::WriteFile("PiloConfig.ini", test::CaptionFileBytes(u"WindowTitle=R\u00E9glages de Pilo\r\n"
                                                           u"gfxhigh = \u00C9lev\u00E9\r\n"
                                                           u"GfxLowDesc=Sans m\u00E9lange.\r\n"
                                                           u"CancelBut=Annuler"));
  gWhileShown = [](CDialog& dialog) {
    EXPECT_EQ(dialog.GetWindowText(), "R\xE9glages de Pilo");
    for (const Control& control : kControls) {
      SCOPED_TRACE(control.id);
      std::string expected = control.text;
      if (control.id == 1000) expected = "\xC9lev\xE9";
      if (control.id == 1008) expected = "Sans m\xE9lange.";
      if (control.id == IDCANCEL) expected = "Annuler";
      EXPECT_EQ(Text(dialog, control.id), expected);
    }
    dialog.SendDlgItemMessage(IDCANCEL, BM_CLICK);
  };
  EXPECT_EQ(test::RunTool({}), 0);
}

// Without a caption file the dialog still opens and OK still gives status 0; only a single error
// line on stderr reports the missing file.
TEST_F(ConfigDialogOnX, WithoutACaptionFileReportsItAndShowsTheTemplatesTexts) {
  std::filesystem::remove("PiloConfig.ini");
  gWhileShown = [](CDialog& dialog) {
    EXPECT_EQ(dialog.GetWindowText(), "Brelmar Configuration");
    for (const Control& control : kControls) EXPECT_EQ(Text(dialog, control.id), control.text) << control.id;
    dialog.SendDlgItemMessage(IDOK, BM_CLICK);
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(test::RunTool({}), 0);
  // Looked for beside the program at last, and named there, once.
  const auto beside = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "PiloConfig.ini";
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Can't open config file " + beside.string() + "\n");
}

TEST_F(ConfigDialogOnX, ASettingsFileThatCannotBeWrittenEndsInTheErrorBoxAndAFailingStatus) {
  // A folder where the settings file should be makes the write fail. The run returns 1, prints the
  // reason once, and leaves the folder in place.
  std::filesystem::create_directory("Pilo.ini");
  gWhileShown = [](CDialog& dialog) { dialog.SendDlgItemMessage(IDOK, BM_CLICK); };
  testing::internal::CaptureStderr();
  EXPECT_EQ(test::RunTool({}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Can't write the settings file Pilo.ini: it is a folder.\n");
  EXPECT_TRUE(std::filesystem::is_directory("Pilo.ini"));
}
