// The one way the tests run a program: to its end, in a directory of the
// test's choosing, with standard output on a pipe, a device, a terminal or
// closed, optionally as the unprivileged user `nobody`, in a changed
// environment, with signals ignored or sent while it runs; or in the
// background, as a server the tests use.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

enum class Output : std::uint8_t { pipe, dev_full, dev_null, closed, terminal };

struct Invocation {
   // The program, by absolute path, and its arguments.
   std::vector<std::string> argv;
   std::string dir;
   Output output = Output::pipe;
   // Stop reading standard output (a pipe or a terminal) after its first
   // line, as a reader that goes away.
   bool first_line_only = false;
   bool as_nobody = false;   // only takes effect when the tests run as root
   bool remove_dir = false;  // remove `dir` after entering it
   // Changes to the environment: "NAME=value" sets NAME, a bare "NAME" unsets it.
   std::vector<std::string> env;
   // Signals to start with ignored, as nohup and scripts ignore SIGINT and
   // Python's os.system SIGPIPE.
   std::vector<int> ignored_signals;
   // A signal to send: `signal_delay_us` after the start, or at the first
   // output when that is negative.
   int signal = 0;
   int signal_delay_us = -1;
   int timeout_seconds = 20;
};

struct Result {
   std::string out;
   std::string err;
   int status = -1;  // exit status, or -1 when killed by a signal
   int signal = 0;   // the signal that ended it, if one did
   bool timed_out = false;
   double seconds = 0;                // from the start to the end
   std::vector<double> line_seconds;  // when each line of `out` arrived, from the start
};

Result run_process(const Invocation &run);

// Starts `argv` in the background, its standard output and error on
// /dev/null and `fd3`, where given, as its descriptor 3; stop() ends it.
pid_t start_process(const std::vector<std::string> &argv, int fd3 = -1);
void stop_process(pid_t pid);

// True when the tests run as root and so must drop to `nobody` to see what
// an ordinary user sees.
bool running_as_root();
// Gives a path to `nobody` (only meaningful when running as root).
void give_to_nobody(const std::string &path);
