#include "runtime/exit.h"

#include "platform/handles.h"
#include "platform/process.h"

namespace calc {
namespace {

// The three fixed messages share one text; each is written as a slice of it.
constexpr char message_text[] =
    "Null pointer assignment\r\nDivide error\r\nAbnormal program termination\r\n";
static_assert(sizeof(message_text) - 1 == 69);

struct Slice {
    int offset;
    int length;
};
constexpr Slice null_pointer_message{0, 25};
constexpr Slice divide_error_message{25, 14};
constexpr Slice abnormal_message{39, 30};

// Fixed bytes, straight to handle 2, with the same patience as the streams: a handle in
// non-blocking mode that is full, or a signal during the write, must not cost the last
// line of the run. There is nobody left to tell when it fails, so its result is dropped.
void write_message(Slice m) {
    (void)platform::write_to_handle(2, message_text + m.offset,
                                    static_cast<std::size_t>(m.length));
}

constexpr char guard_text[] = "complexcalc guard area: never written to";
static_assert(sizeof(guard_text) - 1 == 40);

constexpr GuardArea build_guard_area() {
    GuardArea area{};
    for (int i = 0; i < 40; ++i) area.bytes[4 + i] = static_cast<unsigned char>(guard_text[i]);
    return area;
}

constexpr std::uint16_t byte_sum(const GuardArea& area) {
    std::uint16_t sum = 0;
    for (unsigned char b : area.bytes) sum = static_cast<std::uint16_t>(sum + b);
    return sum;
}

}  // namespace

GuardArea guard_area = build_guard_area();
constinit const std::uint16_t guard_check_value = byte_sum(build_guard_area());

bool guard_area_intact() {
    // Read through a volatile pointer: the compiler may not answer from what it knows
    // the area was initialised with.
    const volatile unsigned char* p = guard_area.bytes;
    std::uint16_t sum = 0;
    for (int i = 0; i < guard_area_size; ++i) sum = static_cast<std::uint16_t>(sum + p[i]);
    return sum == guard_check_value;
}

void abnormal_exit() {
    write_message(abnormal_message);
    final_exit(3);
}

void divide_error_exit() {
    write_message(divide_error_message);
    final_exit(3);
}

void final_exit(int status) {
    if (!guard_area_intact()) write_message(null_pointer_message);
    platform::end_process(status);
}

}  // namespace calc
