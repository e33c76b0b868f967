// Directories by kind for the library's own use: what get_paths answers, without the
// trace record that a caller's question leaves.
#ifndef VIREO_TOOLS_PATHS_H
#define VIREO_TOOLS_PATHS_H

#include <string>

namespace vireo_tools {
// Ends with "/"; empty for an unknown kind.
std::string directoryOfKind(int kind);
}  // namespace vireo_tools

#endif
