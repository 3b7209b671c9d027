// std::bit_cast: include this instead of <bit> where a value's bits are read as another type.
//
// Some standard libraries (the browser build's) do not have bit_cast yet; there this header
// declares it in std over the compiler's builtin, so that every caller writes std::bit_cast alike.
// Where the library has it, this is <bit> alone.
#pragma once

#include <bit>
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {  // NOLINT: fills in what this standard library leaves out

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
