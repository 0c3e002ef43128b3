// Internal to the SQLite store backend: a test seam inside Commit. Not for game code.
#pragma once

#include <cstddef>

namespace engine::detail {

// Called after each change statement of a commit with its index; returning false fails the commit
// there, as a failed statement would. Tests use it to fail or kill a save mid-transaction.
using SqliteCommitHook = bool (*)(size_t statementIndex);
extern SqliteCommitHook sqliteCommitHook;

}  // namespace engine::detail
