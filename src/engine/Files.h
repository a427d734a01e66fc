#pragma once
// File system services: the private data folder, folders, whole-file reads and atomic writes,
// the sweep for what killed writes leave, and listing with creation times. Paths are plain
// strings joined with the platform separator.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace Files {

// The per-application writable folder (SDL_GetPrefPath on every platform) unless overridden.
// Ends without a separator.
std::string DataPath();
// Tests point the data folder at a temporary folder.
void SetDataPath(const std::string& path);

// The user's documents folder: $XDG_DOCUMENTS_DIR, else "Documents" in the home folder (not in
// a browser build, whose home is made up); empty where there is none.
std::string DocumentsPath();

char Separator();
std::string Join(const std::string& a, const std::string& b);
// The folder holding `path` ("." for a bare name) and its last part.
std::string ParentOf(const std::string& path);
std::string NameOf(const std::string& path);

bool Exists(const std::string& path);
// Creates the folder and any missing parents, each flushed into its parent. True when the
// folder exists afterwards.
bool CreateDirectory(const std::string& path);

// Whole-file reads of regular files only: a FIFO, device or folder is never waited on. A file
// larger than `maxBytes` is refused before anything is allocated. On failure *error says why
// ("not a regular file", "... bytes, more than the limit of ...", the system's reason); it is
// left empty when the file does not exist.
constexpr size_t NO_LIMIT = std::numeric_limits<size_t>::max();
std::optional<std::string> ReadText(const std::string& path, size_t maxBytes = NO_LIMIT, std::string* error = nullptr);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, size_t maxBytes = NO_LIMIT,
                                              std::string* error = nullptr);

// Atomic replace: writes a temporary file in the same folder, flushes it to disk and renames it
// over `path`. On failure the previous file is untouched, the temporary file is removed, an
// error is logged and false is returned. A replaced file keeps its listing time (see List).
// Flush::Later leaves the flush to a later FlushAll: thousands of new files written at once
// (an import) cost one flush instead of one each. It is still atomic for the running system.
enum class Flush { Now, Later };
bool WriteText(const std::string& path, const std::string& text, Flush flush = Flush::Now);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, Flush flush = Flush::Now);
// Puts everything written on the file system holding `folder` on the disk (false when it
// could not).
bool FlushAll(const std::string& folder);

// Deleting a file that does not exist is not an error.
bool Delete(const std::string& path);

// Moves a regular file to `to` (a rename, so it keeps its listing time), making the folders
// it goes into first. A file already at `to` is replaced. False (logged) when `from` is not a
// regular file or the move failed; the file is then where it was.
bool Move(const std::string& from, const std::string& to);
// Removes a folder and everything in it, each file before the folder holding it. A link in it
// is not followed: it stays where it is (with a warning), and so do the folders holding it.
// A folder that does not exist is not an error.
bool DeleteFolder(const std::string& path);

// What `relative` names under `root`, no link followed. Its parts, joined with '/' or '\\', must
// be plain file names. Link: it or a folder on the way is a link. Missing: it, or a folder on
// the way, is not there. Other: a part is no plain name, a folder on the way is not a folder,
// or it is neither a regular file, a folder nor a link (a FIFO, a device).
enum class Node { Missing, File, Folder, Link, Other };
Node NodeBelow(const std::string& root, const std::string& relative);

// True for the name of a write's temporary file: ".<name>.tmp<pid>_<n>".
bool IsTemporaryName(std::string_view name);
// Removes the temporary files a write killed part-way left in `folder` (regular files with a
// temporary name only). Returns how many were removed.
int RemoveTemporaryLeftovers(const std::string& folder);

// Test seam: called with the path just before each change: a write replacing its file, a
// delete or a move (with both paths), and a folder made or removed. Empty by default.
void SetChangeHook(std::function<void(const std::string& path)> hook);

struct Entry {
  std::string path;      // full path
  std::string name;      // file name with extension
  int64_t createdNs = 0; // creation time as the listing reports it, nanoseconds since the epoch
};
// Files (not folders) directly in `folder` whose name matches `pattern` ("*.json": '*' matches
// any run of characters, '?' one). Order is the file system's. A missing folder lists nothing.
// A matching entry that is not a regular file (a folder, a FIFO, a broken link) is left out with
// a warning naming it.
// The creation time is the file's modification time, which WriteText/WriteBytes carry over when
// they replace a file, so a document keeps its place when it is saved again.
std::vector<Entry> List(const std::string& folder, const std::string& pattern);
// List, removing on the way what RemoveTemporaryLeftovers removes: one pass over the folder
// for both. The removed files are not listed.
std::vector<Entry> ListRemovingLeftovers(const std::string& folder, const std::string& pattern);

// The folders directly in `folder`, with their listing times (as List gives files), in the
// file system's order; a link is left out with a warning naming it. A missing folder lists
// nothing.
std::vector<Entry> ListFolders(const std::string& folder);
// True when `name` is a plain file name: not empty, not "." or "..", no '/' or '\\'.
bool IsPlainFileName(const std::string& name);

}  // namespace Files

}  // namespace engine
