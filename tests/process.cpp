/*
 * Runs a test's program in a forked child, with its standard output on a pipe, a pseudo-terminal,
 * a device or closed, and its standard error always on a pipe. The parent reads both through drain
 * until they end or the deadline passes, optionally signals the child, then reaps it into a
 * Result. run_process builds the argument and environment arrays before forking, and nobody()
 * gives the ids for dropping root. start_process and stop_process pair up for a background server:
 * one starts it, the other terminates and reaps it.
 */
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

const passwd &nobody()
{
   // Looked up once and cached; if no such user exists, check fails.
   static const passwd *pw = getpwnam("nobody");
   check(pw != nullptr, "getpwnam(nobody)");
   return *pw;
}

// The environment of the parent with `changes` (see Invocation::env) made.
std::vector<std::string> environment(const std::vector<std::string> &changes)
{
   // A bare "NAME" has no '=', so find gives npos and the whole entry is its name.
   auto name_of = [](const std::string &entry) { return entry.substr(0, entry.find('=')); };
   std::vector<std::string> env;
   for (char **e = environ; *e; ++e) {
      bool changed = false;
      for (const auto &change : changes)
         changed = changed || name_of(change) == name_of(*e);
      // A parent entry is dropped if any change names it, whether that change sets or unsets it.
      if (!changed)
         env.emplace_back(*e);
   }
   // Only setting changes are added. For example, {"LANG=C", "TZ"} removes the parent's LANG and
   // TZ and appends "LANG=C", so TZ ends up unset.
   for (const auto &change : changes)
      if (change.find('=') != std::string::npos)
         env.push_back(change);
   return env;
}

// What execve takes: pointers to `words`, ended by a null pointer.
std::vector<char *> pointers(std::vector<std::string> &words)
{
   std::vector<char *> p;
   // The pointers point into the strings of `words`, so `words` must outlive the result and stay
   // unchanged.
   p.reserve(words.size() + 1);
   for (std::size_t i = 0; i < words.size(); ++i)
      p.push_back(words[i].data());
   p.push_back(nullptr);
   return p;
}

// Reads both pipes to their end or until the deadline; false on timeout.
// Sends `signal` to `pid` when the first output arrives, if asked to, and
// closes standard output after its first line if `first_line_only`. The
// caller closes the descriptors that remain open.
bool drain(int &out_fd, int err_fd, Result &result, Clock::time_point start, int timeout_seconds, pid_t pid,
           int signal, bool first_line_only)
{
   const auto deadline = start + std::chrono::seconds(timeout_seconds);
   pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
   std::string *sinks[2] = {&result.out, &result.err};
   // A descriptor is set to -1 when it ends, so the loop stops only once both have ended.
   while (fds[0].fd >= 0 || fds[1].fd >= 0) {
      // The time left is recomputed on each pass, so retries after EINTR and many small reads
      // cannot push the deadline back.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0)
         return false;
      if (poll(fds, 2, static_cast<int>(left)) < 0) {
         check(errno == EINTR, "poll");
         continue;
      }
      for (int i = 0; i < 2; ++i) {
         if (fds[i].fd < 0 || fds[i].revents == 0)
            continue;
         char buf[65536];
         const ssize_t n = read(fds[i].fd, buf, sizeof buf);
         if (n > 0) {
            sinks[i]->append(buf, static_cast<size_t>(n));
            // Only standard output records line times and triggers the signal.
            if (i > 0)
               continue;
            const double now = std::chrono::duration<double>(Clock::now() - start).count();
            // Every newline in one chunk gets the same time: "a\nb\n" read at 0.3 s adds two
            // entries of 0.3.
            const auto lines = static_cast<std::size_t>(std::count(buf, buf + n, '\n'));
            result.line_seconds.insert(result.line_seconds.end(), lines, now);
            if (signal != 0) {
               kill(pid, signal);
               // Cleared so the signal is sent only once.
               signal = 0;
            }
            if (first_line_only && result.out.find('\n') != std::string::npos) {
               result.out.erase(result.out.find('\n') + 1);
               result.line_seconds.resize(1);
               // Closing our end makes the writer see its reader gone. out_fd is updated by
               // reference, so the caller does not close it again.
               close(out_fd);
               out_fd = fds[0].fd = -1;
            }
         } else if (n == 0 || errno != EINTR) {
            fds[i].fd = -1;  // a terminal's master side reports the end as EIO
         }
      }
   }
   return true;
}

}  // namespace

Result run_process(const Invocation &run)
{
   std::vector<std::string> words = run.argv;
   std::vector<char *> argv = pointers(words);
   std::vector<std::string> env = environment(run.env);
   std::vector<char *> envp = pointers(env);
   // `nobody` is used only when asked for and the effective uid is 0.
   const bool drop = run.as_nobody && running_as_root();
   const uid_t uid = drop ? nobody().pw_uid : 0;
   const gid_t gid = drop ? nobody().pw_gid : 0;

   int err[2];
   // Close-on-exec keeps stray pipe ends out of the program. The dup2 copies in the child do not
   // carry the flag, so they survive exec.
   check(pipe2(err, O_CLOEXEC) == 0, "pipe2");
   int out[2] = {-1, -1};
   if (run.output == Output::pipe) {
      check(pipe2(out, O_CLOEXEC) == 0, "pipe2");
   } else if (run.output == Output::terminal) {
      termios raw{};
      cfmakeraw(&raw);  // no newline translation: the test sees the bytes written
      check(openpty(&out[0], &out[1], nullptr, &raw, nullptr) == 0, "openpty");
      // openpty does not set close-on-exec, so both ends get it here.
      fcntl(out[0], F_SETFD, FD_CLOEXEC);
      fcntl(out[1], F_SETFD, FD_CLOEXEC);
   } else if (run.output == Output::dev_full || run.output == Output::dev_null) {
      // With a device, out[0] stays -1, so drain treats standard output as already ended.
      out[1] = open(run.output == Output::dev_full ? "/dev/full" : "/dev/null", O_WRONLY | O_CLOEXEC);
      check(out[1] >= 0, "open device");
   }

   // Taken before fork, so all times include the program's start-up.
   const auto start = Clock::now();
   const pid_t pid = fork();
   check(pid >= 0, "fork");
   if (pid == 0) {
      // Only async-signal-safe calls from here on: the test may have threads.
      if (!run.dir.empty() && chdir(run.dir.c_str()) != 0)
         _exit(126);
      if (run.remove_dir && rmdir(run.dir.c_str()) != 0)
         _exit(126);
      if (out[1] >= 0)
         dup2(out[1], STDOUT_FILENO);
      else
         close(STDOUT_FILENO);  // Output::closed
      dup2(err[1], STDERR_FILENO);
      // Groups and gid must be changed while still root; after setuid they no longer can be.
      if (drop && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
         _exit(126);
      for (const int ignored : run.ignored_signals)
         signal(ignored, SIG_IGN);
      // execve does not search PATH, so argv[0] must be a path. Setup failures exit with 126 and a
      // failed exec with 127.
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
   }
   // Without closing the parent's write ends, the reads would never see end of file and would run
   // to the timeout.
   close(err[1]);
   if (out[1] >= 0)
      close(out[1]);

   // A non-negative delay sends the signal before any reading; a negative one leaves it to drain.
   if (run.signal != 0 && run.signal_delay_us >= 0) {
      usleep(static_cast<useconds_t>(run.signal_delay_us));
      kill(pid, run.signal);
   }

   Result result;
   const int signal_at_output = run.signal_delay_us < 0 ? run.signal : 0;
   if (!drain(out[0], err[0], result, start, run.timeout_seconds, pid, signal_at_output,
              run.first_line_only)) {
      result.timed_out = true;
      // The killed child is still reaped by the waitpid below.
      kill(pid, SIGKILL);
   }
   if (out[0] >= 0)
      close(out[0]);
   close(err[0]);
   int status = 0;
   check(waitpid(pid, &status, 0) == pid, "waitpid");
   result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
   result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
   return result;
}

pid_t start_process(const std::vector<std::string> &argv, int fd3)
{
   std::vector<std::string> words = argv;
   std::vector<char *> pointer = pointers(words);
   const pid_t pid = fork();
   check(pid >= 0, "fork");
   if (pid == 0) {
      // dup2 leaves the new descriptor 3 open across exec.
      if (fd3 >= 0)
         dup2(fd3, 3);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execv(pointer[0], pointer.data());
      _exit(127);
   }
   return pid;
}

void stop_process(pid_t pid)
{
   kill(pid, SIGTERM);
   // Blocks with no timeout until the child exits.
   waitpid(pid, nullptr, 0);
}

bool running_as_root()
{
   return geteuid() == 0;
}

void give_to_nobody(const std::string &path)
{
   // lchown changes a symbolic link itself, not its target.
   check(lchown(path.c_str(), nobody().pw_uid, nobody().pw_gid) == 0, "lchown");
}
