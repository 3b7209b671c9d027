// C++20 coroutines' library side: include this instead of <coroutine>.
//
// The compiler's coroutines need the library's handle and awaitables. Some standard libraries
// (the browser build's) still keep them in <experimental/coroutine>, as std::experimental; there
// this header names them in std too, so that every caller writes std::coroutine_handle alike. The
// compiler finds the library's std::experimental::coroutine_traits itself. Where the library has
// <coroutine>, this is <coroutine> alone.
#pragma once

#include <version>

#if defined(__cpp_lib_coroutine)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {  // NOLINT: fills in what this standard library leaves out

using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

}  // namespace std
#endif
