#pragma once
// What is written to standard error while the program holds the screen (a library's
// complaint, a sanitizer's report, the program's own message) would be drawn under the
// screen and wiped by the next update. Meanwhile standard error goes to a file in
// memory; when the terminal is given back, what came is written to the real standard
// error, after the terminal's own state.
//
// Only a standard error that is the terminal is held back: one sent to a file or a pipe
// receives its bytes as they come.
//
// Giving them back never blocks: a terminal that takes no more (its output suspended,
// or no longer read) gets a fifth of a second at a time to make room. What it does not
// take is kept whole in a file, $XDG_RUNTIME_DIR/varilexe-erreurs-PID.txt, or under
// another name, or in $TMPDIR (/tmp without it) when that one cannot be made or written;
// the terminal is then told, if it takes that much, where the messages are, that only a
// part of them could be kept, or that none could.

// Holds standard error back. Does nothing when it is not a terminal, or when no memory
// file can be made.
void holdBackStandardError();

// Puts the real standard error back and writes to it what came meanwhile. Safe in a
// signal handler (only dup2, fcntl, lseek, read, write, poll, open, close, unlink and
// strlen); later calls do nothing.
void releaseStandardError();
