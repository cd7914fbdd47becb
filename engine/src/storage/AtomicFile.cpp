/*
 * Replaces whole files by writing the new bytes under a temporary name, syncing them and renaming
 * that name over the real one, which POSIX does in one step. Both public writers go through
 * writeTemp and end in syncFolderOf; replaceFileKeepingOld puts keepCurrentAs in between to retain
 * the previous file. Failures come back as false plus a text built from errno. The temporary name
 * is fixed, so two writes to one path must not overlap.
 */
#include "storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

// The part before the last slash: "a/b.xml" gives "a", "/b.xml" gives "/", and a bare "b.xml"
// gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write() may take fewer bytes than offered, so the view advances by what was taken until it is
// empty. After EINTR nothing was written, and the same bytes are tried again.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

bool failWith(std::string& error, const std::string& what) {
    error = what + ": " + std::strerror(errno);
    return false;
}

bool syncFolderOf(const std::string& path, std::string& error) {
    const std::string folder = folderOf(path);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return failWith(error, "cannot open folder " + folder);
    const bool synced = ::fsync(dirFd) == 0;
    // close() may overwrite errno, and failWith below still needs the value fsync left.
    const int savedErrno = errno;
    ::close(dirFd);
    errno = savedErrno;
    if (!synced) return failWith(error, "cannot sync folder " + folder);
    return true;
}

// Writes "<path>.tmp" durably; on failure it is gone again.
bool writeTemp(const std::string& temp, std::string_view data, std::string& error) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failWith(error, "cannot create " + temp);
    // The data must reach the disk before the caller's rename; otherwise a power cut could leave
    // the real name on incomplete content.
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        // The message is built before close() and unlink(), which may change errno.
        failWith(error, "cannot write " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        failWith(error, "cannot write " + temp);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}


// `keepAs` becomes a second name of the file `path` is now: a hard link, or a
// copy where links are not to be had.
bool keepCurrentAs(const std::string& path, const std::string& keepAs, std::string& error) {
    const std::string temp = keepAs + ".tmp";
    ::unlink(temp.c_str());
    // link() refuses a name that exists, so the link is made under the temporary name and then
    // renamed over `keepAs`, which holds its former file until that moment.
    if (::link(path.c_str(), temp.c_str()) != 0) {
        if (errno == ENOENT) return true;  // nothing to keep yet
        std::string old;
        std::string why;
        if (readWholeFile(path, old, why) != ReadResult::Ok) return failWith(error, "cannot read " + path);
        if (!writeTemp(temp, old, error)) return false;
    }
    if (::rename(temp.c_str(), keepAs.c_str()) != 0) {
        failWith(error, "cannot replace " + keepAs);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string followLinks(const std::string& path) {
    std::string current = path;
    // As many hops as the system itself follows; a loop ends here too.
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        // readlink() adds no terminator, hence the spare byte. It fails on a name that is not a
        // link or does not exist, which ends the walk. A relative target counts from the link's
        // own folder: "save/a" pointing to "b" becomes "save/b".
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n < 0) break;
        target[n] = '\0';
        if (target[0] == '/')
            current = target;
        else
            current = folderOf(current) + "/" + target;
    }
    return current;
}

bool replaceFileKeepingOld(const std::string& path, const std::string& keepAs, std::string_view data,
                           std::string& error) {
    const std::string temp = path + ".tmp";
    if (!writeTemp(temp, data, error)) return false;
    // The new content is on disk before the old file is touched. The rename below gives `path` to
    // the new file, while `keepAs` goes on holding the old bytes.
    if (!keepCurrentAs(path, keepAs, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        failWith(error, "cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    return syncFolderOf(path, error);
}

bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error) {
    const std::string temp = path + ".tmp";
    if (!writeTemp(temp, data, error)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        failWith(error, "cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    // Without this the rename may still be lost on power failure.
    return syncFolderOf(path, error);
}

ReadResult readWholeFile(const std::string& path, std::string& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = std::string("cannot open it: ") + std::strerror(errno);
        return ReadResult::Failed;
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot read it: ") + std::strerror(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        out.append(buffer, size_t(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

}  // namespace eng
