#include "platform/linux/detached_start_linux.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kb {

namespace {

// NUL-terminated copies that stay put while the children use them.
class CStrings {
public:
    explicit CStrings(const QStringList& texts) {
        for (const QString& t : texts)
            bytes_.push_back(QFile::encodeName(t));
        for (QByteArray& b : bytes_)
            pointers_.push_back(b.data());
        pointers_.push_back(nullptr);
    }
    char* const* get() { return pointers_.data(); }

private:
    std::vector<QByteArray> bytes_;
    std::vector<char*> pointers_;
};

// Everything the go-between needs, prepared by the bar before it starts: the go-between runs
// in the bar's memory while the bar waits, so it allocates nothing and takes no lock of the
// bar's; it only hands the prepared request to posix_spawn and ends.
struct Request {
    const char* path = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const posix_spawn_file_actions_t* actions = nullptr;
    const posix_spawnattr_t* attributes = nullptr;
    int result = 0; // written by the go-between: posix_spawn's result, the exec's error included
};

__attribute__((no_sanitize("address"))) int goBetween(void* data) {
    auto* request = static_cast<Request*>(data);
    pid_t pid = 0;
    request->result = posix_spawn(&pid, request->path, request->actions, request->attributes,
                                  request->argv, request->envp);
    _exit(0);
}

QString resolved(const QString& program) {
    if (program.contains(QLatin1Char('/'))) return program;
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? program : found;
}

QString reason(const char* step, int code) {
    return QStringLiteral("%1: %2").arg(QLatin1String(step),
                                        QString::fromLocal8Bit(strerror(code)));
}

} // namespace

bool startDetachedProgram(const DetachedProgram& what, QString* error) {
    const QByteArray path = QFile::encodeName(resolved(what.program));
    const QByteArray directory = QFile::encodeName(what.workingDirectory);
    CStrings argv(QStringList{what.program} + what.arguments);
    std::optional<CStrings> envp;
    if (what.environment) envp.emplace(*what.environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!directory.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own, the bar's signal mask from before the start, and a broken pipe
    // ending the program again as it normally does.
    sigset_t all, mask, defaults;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &mask);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    Request request;
    request.path = path.constData();
    request.argv = argv.get();
    request.envp = envp ? envp->get() : environ;
    request.actions = &actions;
    request.attributes = &attributes;

    // The go-between shares the bar's memory and the bar waits until it has ended (a vfork,
    // with a stack of its own), so nothing of the bar's is copied; posix_spawn in it does the
    // same for the program. Every signal stays blocked meanwhile, so that no handler of the
    // bar's runs in it.
    constexpr size_t kStack = 64 * 1024;
    void* stack = mmap(nullptr, kStack, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    bool started = false;
    if (stack == MAP_FAILED) {
        *error = reason("mmap", errno);
    } else {
        const pid_t pid = clone(goBetween, static_cast<char*>(stack) + kStack,
                                CLONE_VM | CLONE_VFORK | SIGCHLD, &request);
        if (pid < 0) {
            *error = reason("clone", errno);
        } else {
            // It has ended by now; this only collects it.
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            started = request.result == 0;
            if (!started) *error = reason("execve", request.result);
        }
        munmap(stack, kStack);
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

} // namespace kb
