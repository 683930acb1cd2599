// Crash-safe file writing: a temporary file written in full and fsynced, then renamed over the old
// file, then the folder fsynced, so a crash leaves either the old file or the new one.
#include "engine/io/user_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

std::mutex g_fault_mutex;
CrashSafeFile::TestFault g_fault;
bool g_fault_set = false;

CrashSafeFile::TestFault current_fault() {
    std::lock_guard lock(g_fault_mutex);
    return g_fault_set ? g_fault : CrashSafeFile::TestFault{};
}

std::string parent_dir(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

std::string errno_text() { return std::strerror(errno); }

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

void CrashSafeFile::set_test_fault(TestFault fault) {
    std::lock_guard lock(g_fault_mutex);
    g_fault = std::move(fault);
    g_fault_set = true;
}

void CrashSafeFile::clear_test_fault() {
    std::lock_guard lock(g_fault_mutex);
    g_fault = TestFault{};
    g_fault_set = false;
}

bool CrashSafeFile::write_temp(const std::string& path, std::string_view content) {
    const TestFault fault = current_fault();
    const std::string tmp = temp_path(path);
    // Whatever is not a plain file where the temporary goes (a FIFO would block the open for good,
    // a link would lead the write elsewhere) is removed first; the open itself never waits.
    struct stat st {};
    if (::lstat(tmp.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::warning("CrashSafeFile: cannot open '" + tmp + "': " + errno_text());
        return false;
    }
    bool ok = true;
    if (fault.fail_write_after_bytes && *fault.fail_write_after_bytes < content.size()) {
        write_all(fd, content.data(), *fault.fail_write_after_bytes);
        errno = ENOSPC;
        ok = false;
    } else {
        ok = write_all(fd, content.data(), content.size());
    }
    if (!ok) Log::warning("CrashSafeFile: cannot write '" + tmp + "': " + errno_text());
    if (ok && (fault.fail_fsync || ::fsync(fd) != 0)) {
        if (fault.fail_fsync) errno = EIO;
        Log::warning("CrashSafeFile: cannot flush '" + tmp + "': " + errno_text());
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        Log::warning("CrashSafeFile: cannot close '" + tmp + "': " + errno_text());
        ok = false;
    }
    return ok;
}

bool CrashSafeFile::commit_temp(const std::string& path) { return rename(temp_path(path), path); }

bool CrashSafeFile::write(const std::string& path, std::string_view content) {
    return write_temp(path, content) && commit_temp(path);
}

bool CrashSafeFile::rename(const std::string& from, const std::string& to) {
    const TestFault fault = current_fault();
    if (fault.fail_rename_if && fault.fail_rename_if(from, to)) {
        Log::warning("CrashSafeFile: cannot rename '" + from + "' to '" + to + "': simulated failure");
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        Log::warning("CrashSafeFile: cannot rename '" + from + "' to '" + to + "': " + errno_text());
        return false;
    }
    // The rename is done; a folder that refuses fsync (some file systems do) does not undo it.
    const std::string to_dir = parent_dir(to);
    fsync_dir(to_dir);
    const std::string from_dir = parent_dir(from);
    if (from_dir != to_dir) fsync_dir(from_dir);
    return true;
}

bool CrashSafeFile::fsync_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool CrashSafeFile::fsync_dir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace engine
