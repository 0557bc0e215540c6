// Files with Windows-style names. The game names files as on Windows ("DATA\kdx.PK2", ".\data\",
// mixed case); here every name is resolved against the real folders case-insensitively.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The folder that relative names are resolved against (the program's current folder; a temporary
// folder in tests).
void setFileRoot(const std::string& dir);
const std::string& fileRoot();

// Host path for a Windows-style name: '\' and '/' both separate, each component is matched
// case-insensitively against what exists; components that do not exist are kept as written, so
// the result also names files about to be created.
std::string resolvePath(std::string_view winPath);

bool fileExists(std::string_view winPath);
bool dirExists(std::string_view winPath);
std::optional<uint64_t> fileSize(std::string_view winPath);

// Names (not paths) of the regular files in a folder matching a DOS wildcard ('*', '?'),
// compared case-insensitively, sorted case-insensitively so every machine sees one order.
std::vector<std::string> listFiles(std::string_view winDir, std::string_view pattern);

// DOS wildcard match, case-insensitive.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Whole file, refused (nullopt) when missing or larger than maxBytes.
std::optional<std::vector<uint8_t>> readWholeFile(std::string_view winPath, uint64_t maxBytes = UINT64_C(1)
                                                                                                << 30);

// Create or truncate, then write.
bool writeFile(std::string_view winPath, const void* data, size_t size);
// Append to an existing file; false (nothing written) when it does not exist.
bool appendExistingFile(std::string_view winPath, const void* data, size_t size);
// Whole-file write through a temporary name of this process's own and a rename, then the folder
// synced, so a failed write never loses the old file. On failure `error` (when given) says what
// failed, on which name, and why.
bool writeFileAtomic(std::string_view winPath, const void* data, size_t size, std::string* error = nullptr);
bool removeFile(std::string_view winPath);

// Files read or written a piece at a time: a handle, or -1 when the file cannot be opened.
using FileHandle = int32_t;
FileHandle openFileForReading(std::string_view winPath);
// Creates or truncates.
FileHandle openFileForWriting(std::string_view winPath);
// One read or write: the bytes moved (0 at the end of the file), -1 on an error.
int64_t readFromFile(FileHandle file, void* dst, size_t n);
int64_t writeToFile(FileHandle file, const void* src, size_t n);
void closeFile(FileHandle file);
bool makeDir(std::string_view winPath);

void resetFiles();

} // namespace plat
