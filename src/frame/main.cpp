/*
 * Prints a notice to standard error and exits with status 1.
 */
#include <cstdio>

int main() {
  std::fputs("varilexe: the terminal is not wired up yet\n", stderr);
  return 1;
}
