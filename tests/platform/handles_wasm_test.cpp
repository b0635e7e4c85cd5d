// The WebAssembly host's handles (platform/handles_wasm.cpp), compiled for this machine
// against a host of the test's own: the operations reach the host with the right handle,
// and a write is repeated until the host has taken everything or takes nothing more. The
// host retries interrupted calls and waits on full handles itself (web/node_device.js), so
// what is left to test here is the write of the rest, on a table of answers and on a real
// pipe.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/pipe_drain.h"

namespace {

struct FakeHost {
    std::vector<long> write_answers;  // what each write call takes, in turn; then 0
    std::string written;
    std::vector<int> handles;  // the handle of every call
    long seeked = 0;
    int pipe = -1;  // when set, writes go to this real pipe, at most 4096 bytes a call
};

FakeHost host;

}  // namespace

extern "C" {
long calc_device_read(int handle, char* into, std::size_t n) {
    host.handles.push_back(handle);
    std::string text = "(1,2)\n";
    std::size_t k = n < text.size() ? n : text.size();
    text.copy(into, k);
    return static_cast<long>(k);
}
long calc_device_write(int handle, const char* from, std::size_t n) {
    if (host.pipe >= 0) {
        ssize_t wrote = write(host.pipe, from, std::min<std::size_t>(n, 4096));
        return wrote > 0 ? wrote : 0;
    }
    host.handles.push_back(handle);
    long take = 0;
    if (!host.write_answers.empty()) {
        take = host.write_answers.front();
        host.write_answers.erase(host.write_answers.begin());
    }
    if (take > static_cast<long>(n)) take = static_cast<long>(n);
    if (take > 0) host.written.append(from, static_cast<std::size_t>(take));
    return take;
}
void calc_device_seek(int handle, long offset) {
    host.handles.push_back(handle);
    host.seeked += offset;
}
int calc_device_is_character_device(int handle) {
    host.handles.push_back(handle);
    return handle == 1 ? 1 : 0;
}
}

namespace {

using calc::platform::HandleKind;

struct WriteCase {
    const char* name;
    std::vector<long> answers;  // what the host takes per call
    std::size_t taken;          // what the write answers
    const char* written;
};

const WriteCase write_cases[] = {
    // Taken at once.
    {"whole", {10}, 10, "A + B = (4"},
    // A terminal taking a request in parts: the rest is written until all is taken.
    {"in_parts", {3, 3, 4}, 10, "A + B = (4"},
    // A handle that takes nothing more ends the write early with what it took.
    {"stops", {4, 0}, 4, "A + "},
    // An error (taken as nothing) at the first call: nothing is taken.
    {"refused", {-1}, 0, ""},
};

class WasmWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(WasmWrite, RepeatsUntilTakenOrRefused) {
    const WriteCase& c = GetParam();
    host = FakeHost{};
    host.write_answers = c.answers;
    EXPECT_EQ(calc::platform::write_to_handle(1, "A + B = (4", 10), c.taken);
    EXPECT_EQ(host.written, c.written);
    for (int handle : host.handles) EXPECT_EQ(handle, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WasmWrite, testing::ValuesIn(write_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// More than a pipe holds, through a host that takes a part of each request: every byte
// arrives once, in order.
TEST(WasmWrite, ARealPipeTakesEverythingInParts) {
    signal(SIGPIPE, SIG_IGN);
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    host = FakeHost{};
    host.pipe = ends[1];
    const std::string data = calc::test::numbered_bytes(100000);
    calc::test::PipeDrain drain(
        data.size(),
        [&] {
            char chunk[8192];
            ssize_t n = read(ends[0], chunk, sizeof chunk);
            return n > 0 ? std::string(chunk, static_cast<std::size_t>(n)) : std::string();
        },
        [&] { close(ends[0]); });
    std::size_t taken = calc::platform::write_to_handle(1, data.data(), data.size());
    close(ends[1]);
    host.pipe = -1;
    EXPECT_EQ(taken, data.size());
    EXPECT_TRUE(drain.received() == data) << "received " << drain.received().size() << " bytes";
}

TEST(WasmHandle, ReadSeekAndKindGoToTheHandle) {
    host = FakeHost{};
    char buffer[4];
    EXPECT_EQ(calc::platform::read_handle(0, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "(1,2");
    calc::platform::seek_handle(0, -3);
    EXPECT_EQ(host.seeked, -3);
    EXPECT_EQ(calc::platform::handle_kind(0), HandleKind::file);
    EXPECT_EQ(calc::platform::handle_kind(1), HandleKind::character_device);
    EXPECT_EQ(host.handles, (std::vector<int>{0, 0, 0, 1}));
}

}  // namespace
