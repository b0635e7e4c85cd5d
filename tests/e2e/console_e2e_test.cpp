// The program at a Windows console, under Wine at a pseudo-terminal: the console reads a
// line at a time and echoes it, so what the user sees is compared, the screen the run
// leaves (on_screen), not the bytes Wine draws it with. Built only for the Windows program.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "e2e/expected.h"
#include "e2e/harness.h"

namespace {

using namespace calc::e2e;

// Waits until the terminal shows what these bytes would show, or fifteen seconds have
// passed (a guard against a hang only: a loaded machine may take seconds); answers what
// it shows then.
std::string wait_for_screen(Child& child, const std::string& bytes) {
    const std::string wanted = on_screen(bytes);
    std::string shown;
    for (int tries = 0; tries < 300; ++tries) {
        shown = on_screen(child.wait_for_output(std::string::npos, std::chrono::milliseconds(50)));
        if (shown == wanted) break;
    }
    return shown;
}

Launch at_console() {
    Launch launch;
    launch.in = Handle::terminal();
    launch.out = Handle::terminal();
    launch.err = Handle::terminal();
    return launch;
}

// Enter ends the line: the console hands over the line with CR LF, and the number is read
// at once (at a raw Linux terminal it waits for the next key). Each prompt is on the
// screen before the program waits behind it; each line typed stays on it.
TEST(Console, EnterEndsTheLineAndTheNumberIsReadAtOnce) {
    Child child(at_console());
    const std::string after_a = cat({prompt_a, "5\r\n", prompt_b});
    EXPECT_EQ(wait_for_screen(child, std::string(prompt_a)), on_screen(prompt_a));
    child.write_terminal("5\r");
    EXPECT_EQ(wait_for_screen(child, after_a), on_screen(after_a));
    child.write_terminal("7\r");
    const std::string after_b =
        cat({after_a, "7\r\n",
             ab_lines("(12, 0)", "(-2, 0)", "(35, 0)", "(0.714286, 0)", "(78125, 0)"), prompt_x});
    EXPECT_EQ(wait_for_screen(child, after_b), on_screen(after_b));
    child.write_terminal("(3,4)\r");
    Result r = child.finish();
    EXPECT_EQ(on_screen(r.out), on_screen(cat({after_b, "(3,4)\r\n", example_x})));
    EXPECT_EQ(ending(r), exited(0));
}

// Ctrl-Z then Enter is the end of input at a console (byte 26, which the console shows
// as ^Z): B and X keep their unread value.
TEST(Console, CtrlZThenEnterEndsTheInput) {
    Child child(at_console());
    EXPECT_EQ(wait_for_screen(child, std::string(prompt_a)), on_screen(prompt_a));
    child.write_terminal("(1,2)\r");
    const std::string after_a = cat({prompt_a, "(1,2)\r\n", prompt_b});
    EXPECT_EQ(wait_for_screen(child, after_a), on_screen(after_a));
    child.write_terminal("\x1a\r");
    Result r = child.finish();
    EXPECT_EQ(on_screen(r.out),
              on_screen(cat({after_a, "^Z\r\n",
                             ab_lines("(2, 2)", "(0, 2)", "(1, 2)", "(1, 2)", "(1, 2)"), prompt_x,
                             unread_x})));
    EXPECT_EQ(ending(r), exited(0));
}

// Ctrl-C ends the run at once, with nothing more written, and the status of a console
// program the user interrupted: STATUS_CONTROL_C_EXIT (0xC000013A), of which a POSIX shell
// sees the low byte. Wine hands the console's Ctrl-C event to the program when its own
// process gets SIGINT, so that is how the test presses the keys.
TEST(Console, CtrlCEndsTheRunWithTheInterruptedStatus) {
    Launch launch;
    launch.in = Handle::pipe_in();
    Child child(launch);
    const std::string before_b = cat({prompt_a, prompt_b});
    EXPECT_EQ(child.wait_for_output(prompt_a.size()), prompt_a);
    child.write_input("(1,2)\n");
    EXPECT_EQ(child.wait_for_output(before_b.size()), before_b);
    ASSERT_EQ(kill(child.pid(), SIGINT), 0);
    Result r = child.finish();
    EXPECT_EQ(ending(r), exited(0xC000013A & 0xFF));
    EXPECT_EQ(r.out, before_b);
    EXPECT_EQ(r.err, "");
}

}  // namespace
