#pragma once
// Standard input, output and error open before anything else is: a program started with
// one of them closed (2>&-) would otherwise give that number to the first descriptor it
// opens (the terminal, a file), and what is written to standard error would go there.

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed.
void keepStandardDescriptorsOpen();
