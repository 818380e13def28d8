#include "ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// mkstemp creates its file for the owner alone; the result should be as readable as any
// file the user creates.
void giveUsualPermissions(int fd) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "impossible d'ouvrir le fichier : " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes;
  std::vector<char> chunk(65536);
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) {
      error = "fichier trop grand (plus de " + std::to_string(maxBytes) + " octets)";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = "lecture impossible";
    return std::nullopt;
  }
  return bytes;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = "impossible de créer le fichier : " + std::string(std::strerror(errno));
    return false;
  }
  giveUsualPermissions(fd);
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "écriture impossible : " + std::string(std::strerror(written && closed ? errno : writeErrno));
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
