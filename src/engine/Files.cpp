#include "engine/Files.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace Files {

namespace {

// Apple platforms spell the stat time fields differently.
timespec ModifiedTime(const struct stat& st) {
#ifdef __APPLE__
  return st.st_mtimespec;
#else
  return st.st_mtim;
#endif
}

timespec AccessedTime(const struct stat& st) {
#ifdef __APPLE__
  return st.st_atimespec;
#else
  return st.st_atim;
#endif
}

std::string& DataPathOverride() {
  static std::string path;
  return path;
}

std::string DefaultDataPath() {
  char* pref = SDL_GetPrefPath("StoryStage", "StoryStage");
  if (!pref) {
    Log::Error(std::string("No private data folder: ") + SDL_GetError());
    return ".";
  }
  std::string path = pref;
  SDL_free(pref);
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Matches(const char* pattern, const char* name) {
  // Iterative glob with single-star backtracking.
  const char* starP = nullptr;
  const char* starN = nullptr;
  while (*name) {
    if (*pattern == '?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (*pattern == '*') {
      starP = pattern++;
      starN = name;
    } else if (starP) {
      pattern = starP + 1;
      name = ++starN;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool AtomicWrite(const std::string& path, const uint8_t* data, size_t size) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = ParentOf(path);
  std::string tempName = ".";
  tempName += NameOf(path);
  tempName += ".tmp";
  tempName += std::to_string(::getpid());
  tempName += '_';
  tempName += std::to_string(counter++);
  const std::string temp = Join(folder, tempName);
  auto fail = [&](const char* step, int fd) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    Log::Error("Failed to write " + path + " (" + step + "): " + std::strerror(err));
    return false;
  };

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create", -1);
  if (!WriteAll(fd, data, size)) return fail("write", fd);

  // Keep the replaced file's time: listings order documents by it.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    struct timespec times[2] = {AccessedTime(old), ModifiedTime(old)};
    if (::futimens(fd, times) != 0) return fail("keep time", fd);
  }
  if (::fsync(fd) != 0) return fail("flush", fd);
  if (::close(fd) != 0) return fail("close", -1);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace", -1);
  SyncFolder(folder);
  return true;
}

template <class Buffer>
std::optional<Buffer> ReadWhole(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  Buffer buffer;
  buffer.resize(size_t(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == buffer.size()) buffer.resize(buffer.size() + 4096);  // file grew, or size unknown
    ssize_t n = ::read(fd, reinterpret_cast<char*>(buffer.data()) + got, buffer.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  buffer.resize(got);
  return buffer;
}

}  // namespace

std::string DataPath() {
  if (DataPathOverride().empty()) DataPathOverride() = DefaultDataPath();
  return DataPathOverride();
}

void SetDataPath(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  DataPathOverride() = p;
}

char Separator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/' || a.back() == '\\') return a + b;
  return a + Separator() + b;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool CreateDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

std::optional<std::string> ReadText(const std::string& path) { return ReadWhole<std::string>(path); }

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  return ReadWhole<std::vector<uint8_t>>(path);
}

bool WriteText(const std::string& path, const std::string& text) {
  return AtomicWrite(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return AtomicWrite(path, bytes.data(), bytes.size());
}

bool Delete(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Log::Error("Failed to delete " + path + ": " + std::strerror(errno));
  return false;
}

std::vector<Entry> List(const std::string& folder, const std::string& pattern) {
  std::vector<Entry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  int dirFd = ::dirfd(dir);
  while (dirent* de = ::readdir(dir)) {
    if (de->d_type != DT_REG && de->d_type != DT_UNKNOWN && de->d_type != DT_LNK) continue;
    if (!Matches(pattern.c_str(), de->d_name)) continue;
    struct stat st {};
    if (::fstatat(dirFd, de->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    Entry e;
    e.name = de->d_name;
    e.path = Join(folder, e.name);
    const timespec modified = ModifiedTime(st);
    e.createdNs = int64_t(modified.tv_sec) * 1000000000 + modified.tv_nsec;
    entries.push_back(std::move(e));
  }
  ::closedir(dir);
  return entries;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace Files
}  // namespace engine
