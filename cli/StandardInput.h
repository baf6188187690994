#pragma once

// The name under which the merge opens standard input once it is kept.
inline constexpr char kKeptStandardInput[] = "/dev/stdin";

// The merge reads each file twice, but a pipe can be read only once: so all
// of standard input is copied into an unnamed file in the temporary folder,
// which then takes standard input's place. From then on kKeptStandardInput
// names a regular file that can be opened and read as often as needed, and
// that vanishes with the program. Memory stays flat however much comes in.
void KeepStandardInput();
