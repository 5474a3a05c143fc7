// The end of the settings tool when its display goes away under a dialog.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "TestDialog.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Display.h"
#include "platform/win/kernel/BrokenPipe.h"
#include "support/OwnXvfb.h"

using namespace plat::mfc;

namespace {

pid_t gServer = -1;

// While the dialog is up the server goes, as a killed one does; the dialog's loop finds its connection
// closed once it has.
void KillTheServer(CDialog&) {
  kill(gServer, SIGKILL);
}

}  // namespace

// The tool says in a line of its own that its display went away and ends with its status, from the
// middle of the dialog's loop; the X library's own line would name only a broken connection.
TEST(DisplayLoss, TheToolEndsWithItsLineAndStatusWhenTheDisplayGoesUnderTheDialog) {
  static_assert(detail::kDisplayLostStatus >= 1 && detail::kDisplayLostStatus <= 127,
                "a status no signal gives");
  const test::OwnXvfb server = test::StartOwnXvfb();
  ASSERT_GT(server.pid, 0) << "Xvfb did not start";
  ASSERT_FALSE(server.display.empty()) << "Xvfb gave no display number";
  // A forked child: the server is the parent's, and a child started anew would start one of its own.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        plat::win::IgnoreBrokenPipes();
        setenv("DISPLAY", server.display.c_str(), 1);
        unsetenv("XAUTHORITY");
        gServer = server.pid;
        AfxSetResourceHandle(&test::kTestResources);
        SetDialogShownHookForTesting(KillTheServer);
        CDialog dialog(test::kTestDialogId);
        dialog.DoModal();
        std::_Exit(100);
      },
      testing::ExitedWithCode(detail::kDisplayLostStatus),
      "^ERROR: The display went away; the settings tool ends.\n$");
  kill(server.pid, SIGKILL);
  waitpid(server.pid, nullptr, 0);
}
