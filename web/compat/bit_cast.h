// Included before every source of the WebAssembly build: emscripten's C++ library predates
// std::bit_cast, which the compiler offers as a builtin all the same.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
