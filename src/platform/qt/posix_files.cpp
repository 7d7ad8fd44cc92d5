#include "platform/qt/posix_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/qt/unique_fd.h"

namespace vornick::qt {
namespace {

// Larger than any table could make it; such a file is left alone, not rewritten.
constexpr off_t kLargestSettingsFile = 16 * 1024 * 1024;

std::string ErrorText(int error) { return std::strerror(error); }

// The system has no error of its own for this.
constexpr const char* kNotARegularFile = "Not a regular file";

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return "/";
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save must replace: a settings file kept elsewhere through a
// link stays a link, its target gets the new content.
std::string ResolvedTarget(const std::string& path) {
  struct stat link;
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// A new file beside `target`, created exclusively so that two saves (two
// running copies) never share one.
UniqueFd CreateTempBeside(const std::string& target, mode_t mode, std::string& temp_path) {
  std::random_device seed;
  std::mt19937 generator(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = target + "." + std::to_string(generator() % 1'000'000'000) + ".tmp";
    UniqueFd fd(open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.valid() || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return UniqueFd();
}

}  // namespace

std::optional<std::string> PosixFiles::DocumentsFolder() {
  // Qt would answer "/Documents" without a home; that is no one's folder.
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) return std::nullopt;
  return QFile::encodeName(folder).toStdString();
}

std::string PosixFiles::BareNameFolder() { return HomeFolder(); }

Files::FileBytes PosixFiles::ReadFileBytes(std::string_view path) {
  using Status = FileBytes::Status;
  const std::string name(path);
  // Without O_NONBLOCK a FIFO at the path would hold the open until some
  // writer came, and the program with it.
  UniqueFd fd(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return {Status::Missing, {}, {}};
    return {Status::Unreadable, {}, ErrorText(error)};
  }
  struct stat info;
  if (fstat(fd.get(), &info) != 0) return {Status::Unreadable, {}, ErrorText(errno)};
  // A folder, a FIFO, a socket or a device is not read: none of them holds a
  // table, and a read may wait or never end.
  if (S_ISDIR(info.st_mode)) return {Status::Unreadable, {}, ErrorText(EISDIR)};
  if (!S_ISREG(info.st_mode)) return {Status::Unreadable, {}, kNotARegularFile};
  if (info.st_size > kLargestSettingsFile) return {Status::Unreadable, {}, ErrorText(EFBIG)};
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return {Status::Unreadable, {}, ErrorText(errno)};
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > static_cast<std::size_t>(kLargestSettingsFile))
      return {Status::Unreadable, {}, ErrorText(EFBIG)};
  }
  return {Status::Read, std::move(bytes), {}};
}

std::string PosixFiles::ReplaceFileAtomically(std::string_view path, std::string_view bytes) {
  const std::string target = ResolvedTarget(std::string(path));
  struct stat existing;
  const bool exists = stat(target.c_str(), &existing) == 0;
  // A new file gets the usual 0666 less the umask; a replaced one keeps its bits.
  const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;

  std::string temp;
  UniqueFd fd = CreateTempBeside(target, mode, temp);
  if (!fd.valid()) return ErrorText(errno);
  int error = 0;
  if (exists && fchmod(fd.get(), mode) != 0) error = errno;  // the umask may have cut some bits
  if (error == 0 && !WriteAll(fd.get(), bytes)) error = errno;
  if (error == 0 && fsync(fd.get()) != 0) error = errno;
  if (fd.reset() != 0 && error == 0) error = errno;
  if (error == 0 && rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temp.c_str());
    return ErrorText(error);
  }
  // The rename is durable once the folder is flushed. Some file systems
  // cannot flush a folder; the file is replaced all the same.
  if (UniqueFd folder(open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folder.valid())
    fsync(folder.get());
  return {};
}

}  // namespace vornick::qt
