#pragma once
// A program started with one of its standard streams closed hands that
// number to the next file anything opens: a library's connection or file
// then takes messages meant for the user (a warning written to standard
// error into a window's display connection stops the window for good).

namespace dm::client {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, under
// its own number and inherited by the programs this one starts; the open
// ones stay as they are. Opens nothing else. Called first at start, before
// anything can open a file. Where /dev/null cannot be opened to read and
// write (missing, a folder, read-only in a bare chroot or sandbox), each
// closed one is held by a descriptor that reads as empty and takes no
// writes, so that no file takes its number still.
void open_closed_standard_streams();

}  // namespace dm::client
