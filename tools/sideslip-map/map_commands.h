#pragma once

#include <string>
#include <vector>

// The commands of sideslip-map. Each takes the arguments after the command name, prints its
// result on stdout and its complaints on stderr, and returns the exit status.
namespace sideslip_map {

inline constexpr int kOk = 0;
inline constexpr int kFileError = 1;   // missing, not a file, damaged, too large or unwritable
inline constexpr int kUsageError = 2;  // bad arguments; nothing was touched

int Info(const std::vector<std::string>& args);
int Dump(const std::vector<std::string>& args);
int Reveal(const std::vector<std::string>& args);
int RevealAll(const std::vector<std::string>& args);

}  // namespace sideslip_map
