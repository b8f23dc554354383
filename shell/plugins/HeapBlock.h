// Whether a pointer a plug-in handed over is the start of a block of the C
// heap that free() may release, asked before anything reads or frees it: a
// static or stack block from a plug-in that ignored the rules must be refused,
// not crash the program.
#pragma once

#include <cstddef>

/// The usable size of the heap block that starts at p, or 0 when p is not the
/// start of a block malloc() handed out (static data of a library or of the
/// program, a stack, a file mapping, a pointer into the middle of something).
size_t GetHeapBlockSize(const void* p);
