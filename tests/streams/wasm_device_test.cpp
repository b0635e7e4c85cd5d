// The WebAssembly build's devices (streams/wasm_device.cpp), on a fake host: the
// operations reach the host with the right handle, a write is repeated until the host has
// taken everything or takes nothing more, and handles other than 0, 1 and 2 are refused
// without asking the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streams/posix_device.h"

namespace {

struct FakeHost {
    std::vector<long> write_answers;  // what each write call takes, in turn; then 0
    std::string written;
    std::vector<int> handles;  // the handle of every call
    long seeked = 0;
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

long write_all(int handle, const std::string& text) {
    const calc::Device& d = calc::posix_device(handle);
    return d.write(d.context, text.data(), text.size());
}

struct WriteCase {
    const char* name;
    std::vector<long> answers;  // what the host takes per call
    long taken;                 // what the device answers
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

class WasmDeviceWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(WasmDeviceWrite, RepeatsUntilTakenOrRefused) {
    const WriteCase& c = GetParam();
    host = FakeHost{};
    host.write_answers = c.answers;
    EXPECT_EQ(write_all(1, "A + B = (4"), c.taken);
    EXPECT_EQ(host.written, c.written);
    for (int handle : host.handles) EXPECT_EQ(handle, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WasmDeviceWrite, testing::ValuesIn(write_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WasmDevice, ReadSeekAndKindGoToTheHandle) {
    host = FakeHost{};
    const calc::Device& in = calc::posix_device(0);
    char buffer[4];
    EXPECT_EQ(in.read(in.context, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "(1,2");
    in.seek(in.context, -3);
    EXPECT_EQ(host.seeked, -3);
    EXPECT_FALSE(in.is_character_device(in.context));
    const calc::Device& out = calc::posix_device(1);
    EXPECT_TRUE(out.is_character_device(out.context));
    EXPECT_EQ(host.handles, (std::vector<int>{0, 0, 0, 1}));
}

TEST(WasmDevice, OtherHandlesAreRefusedWithoutTheHost) {
    host = FakeHost{};
    host.write_answers = {10};
    for (int handle : {-1, 3, 1000}) {
        const calc::Device& d = calc::posix_device(handle);
        char buffer[4];
        EXPECT_EQ(d.read(d.context, buffer, sizeof buffer), -1) << handle;
        EXPECT_EQ(d.write(d.context, "x", 1), 0) << handle;
        EXPECT_FALSE(d.is_character_device(d.context)) << handle;
    }
    EXPECT_TRUE(host.handles.empty());
}

}  // namespace
