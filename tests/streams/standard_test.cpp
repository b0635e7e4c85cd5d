// The standard streams on the real handles: set-up, the character-device test of handle 1,
// the unbuffered error stream, and the normal end. Handles 1 and 2 are redirected to a
// pipe or the null device for the length of one test.
#include "streams/standard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace calc {
namespace {

// Puts `target` on `handle` until destroyed.
class Redirect {
  public:
    // dup keeps a second descriptor for whatever the handle referred to, so the destructor can put
    // it back after dup2 has replaced it.
    Redirect(int handle, int target) : handle_(handle), saved_(dup(handle)) {
        dup2(target, handle);
    }
    ~Redirect() {
        // Restoring comes first, because saved_ is the only descriptor kept here for the original;
        // once the handle refers to it again, the duplicate can be closed.
        dup2(saved_, handle_);
        close(saved_);
    }
    // A copy would restore the handle and close saved_ a second time.
    Redirect(const Redirect&) = delete;

  private:
    int handle_;
    int saved_;
};

// A pipe whose reading end answers at once with whatever has arrived.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() {
        EXPECT_EQ(pipe(ends), 0);
        // The writing end stays open during a test, so a blocking read of an empty pipe would wait
        // forever; this way it returns -1 at once.
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
    }
    ~Pipe() {
        close(ends[0]);
        close(ends[1]);
    }
    std::string arrived() {
        char bytes[4096];
        long n = read(ends[0], bytes, sizeof bytes);
        // Both -1 (nothing there yet) and 0 become an empty string, which is what the tests
        // compare with when no output is expected.
        return n > 0 ? std::string(bytes, n) : std::string();
    }
};

TEST(StandardStreams, SetUpBuffersAndTie) {
    Pipe out;
    // Redirected before the set-up, which examines handle 1 to choose the buffering. Declared
    // after the pipe, so it is destroyed first and handle 1 is restored before the pipe's ends
    // close.
    Redirect redirect(1, out.ends[1]);
    standard_streams_setup();
    standard_streams_complete();
    ASSERT_NE(standard_input.buf, nullptr);
    ASSERT_NE(standard_output.buf, nullptr);
    EXPECT_NE(standard_input.buf->block, nullptr);
    EXPECT_NE(standard_output.buf->block, nullptr);
    EXPECT_NE(standard_input.buf, standard_output.buf);
    EXPECT_EQ(standard_input.tie, &standard_output);
    EXPECT_EQ(standard_output.tie, nullptr);
    EXPECT_EQ(standard_input.flags, std::uint32_t{skip_white_space_format});
    EXPECT_EQ(standard_output.format.flags, std::uint32_t{skip_white_space_format});  // a pipe
    EXPECT_EQ(standard_output.format.fill, ' ');
    EXPECT_TRUE(good(standard_input.state));
    EXPECT_TRUE(good(standard_output.state));
    // Standard error holds nothing of its own.
    ASSERT_NE(standard_error.buf, nullptr);
    EXPECT_EQ(standard_error.buf->block, nullptr);
    stream_buffers_release();
}

TEST(StandardStreams, NullDeviceIsACharacterDeviceSoOutputIsUnitBuffered) {
    int null_device = open("/dev/null", O_WRONLY);
    ASSERT_GE(null_device, 0);
    {
        // The inner scope gives handle 1 back before the check below; the format flags are still
        // readable after the buffers are released.
        Redirect redirect(1, null_device);
        standard_streams_setup();
        stream_buffers_release();
    }
    close(null_device);
    EXPECT_EQ(standard_output.format.flags,
              std::uint32_t{skip_white_space_format | flush_each_write_format});
}

TEST(StandardStreams, ErrorStreamWritesEachPieceAtOnceWithCrLf) {
    Pipe err;
    Redirect redirect(2, err.ends[1]);
    standard_streams_setup();
    write_text(standard_error, "Floating point error: ");
    // This piece has no line end, so its arrival shows that output does not wait for a full line.
    EXPECT_EQ(err.arrived(), "Floating point error: ");
    write_text(standard_error, "Domain.\n");
    EXPECT_EQ(err.arrived(), "Domain.\r\n");
    stream_buffers_release();
}

TEST(StandardStreams, FileOutputIsHeldUntilTheEnd) {
    Pipe out;
    Redirect redirect(1, out.ends[1]);
    standard_streams_setup();
    write_text(standard_output, "A + B = ");
    EXPECT_EQ(out.arrived(), "");
    standard_streams_end();
    EXPECT_EQ(out.arrived(), "A + B = ");
    stream_buffers_release();
}

TEST(StandardStreams, EndFlushesOutputWhateverItsState) {
    Pipe out;
    Redirect redirect(1, out.ends[1]);
    standard_streams_setup();
    write_text(standard_output, "kept\n");
    // Set after the write, since a failed stream would accept no text and there would be nothing
    // to flush.
    set_flags(standard_output.state, fail_flag);
    standard_streams_end();
    EXPECT_EQ(out.arrived(), "kept\r\n");
    EXPECT_EQ(read_state(standard_output.state), unsigned{fail_flag});  // the flush succeeded
    stream_buffers_release();
}

TEST(StandardStreams, EndDropsUnreadInput) {
    Pipe out;
    Redirect redirect(1, out.ends[1]);
    standard_streams_setup();
    StreamBuf& in = *standard_input.buf;
    // Only the pointers move; no bytes are placed there, and the end must discard the range
    // without reading it.
    in.get_end = in.get_next + 3;  // as if three characters were still unread
    standard_streams_end();
    EXPECT_EQ(in.get_next, in.get_end);
    stream_buffers_release();
}

TEST(StandardStreams, ReleaseWritesWhatOutputStillHolds) {
    Pipe out;
    Redirect redirect(1, out.ends[1]);
    standard_streams_setup();
    write_text(standard_output, "|z| = 5\n");
    // No standard_streams_end before this, so the release itself must write the 8 held characters,
    // which arrive as 9 bytes with CR LF.
    stream_buffers_release();
    EXPECT_EQ(out.arrived(), "|z| = 5\r\n");
    EXPECT_EQ(standard_output.buf->block, nullptr);
    EXPECT_EQ(standard_input.buf->block, nullptr);
}

}  // namespace
}  // namespace calc
