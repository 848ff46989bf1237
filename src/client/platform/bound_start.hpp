#pragma once
// Every library's symbols bound while the program loads. A call bound
// lazily resolves its symbol at its first use, and on x86-64 the resolver
// saves all the vector registers onto the stack first: a password that
// passed through one of them stays there, below the stack pointer, for a
// dump to show. glibc binds every library at load, and each one opened later
// at its opening, only when LD_BIND_NOW is in the environment the process
// started with, so the program starts itself again with it.

namespace dm::client {

// At start, once the arguments are recorded (the password out of the
// system's copy of the command line) and before the password is used: unless
// LD_BIND_NOW is set, replaces this process with its own program, as it was
// started, the recorded arguments and LD_BIND_NOW=1 added to the environment,
// the password handed over in the environment. Returns only where it is set
// (closing the handle a start through the loader was named by) or the
// system refused; the program then runs on as it is.
void start_with_libraries_bound();

}  // namespace dm::client
