// A child process started with posix_spawnp, never through a shell unless
// the caller names one, with its standard output and error read through
// close-on-exec pipes in short slices until the child closes them.
#pragma once

#include <string>
#include <vector>

struct ChildProcessOptions {
    // Read the child's standard output and error (else it writes to ours).
    bool capture = false;
    // Give the child our standard input (an interactive shell); else its
    // standard input is empty.
    bool inheritInput = false;
    // Milliseconds to wait; negative: without limit; 0: do not wait.
    long timeoutMs = -1;
    // The folder the child starts in; empty: ours.
    std::string directory;
    // Without inheritInput: the file the child reads as standard input
    // (empty: an empty input).
    std::string inputFile;
    // Without capture: the file that takes the child's standard output and
    // error, made anew (empty: ours).
    std::string outputFile;
    // Milliseconds between the looks at the child and keepWaiting.
    int sliceMs = 100;
    // A child still running at the time-out is ended (else it runs on and
    // is reaped later).
    bool endOnTimeout = false;
    // Called between slices (about every 100 ms); returning false stops
    // the wait (a user break), which ends the child.
    bool (*keepWaiting)(double elapsedSeconds) = nullptr;
};

struct ChildProcessResult {
    // The child started.
    bool started = false;
    // The child ended within the wait; its exit code (128 + the signal
    // when a signal ended it).
    bool ended = false;
    int exitCode = 0;
    // The wait was stopped by keepWaiting.
    bool stopped = false;
    // The time-out came first (the child was ended with endOnTimeout).
    bool timedOut = false;
    // errno of a failed start.
    int startError = 0;
    std::string output;
    std::string error;
};

// Splits a command line into words at blanks; double quotes group a word
// that holds blanks and are removed, and inside them a doubled quote ("")
// stands for one quote of the word.
std::vector<std::string> SplitCommandLine(const std::string& line);
// The text in double quotes, its own quotes doubled, so that
// SplitCommandLine reads it back as (part of) one word whatever it holds.
std::string SpawnQuote(const std::string& text);

// Runs the words (the first names the program, found on PATH).
ChildProcessResult RunChildProcess(const std::vector<std::string>& words, const ChildProcessOptions& options);

// The text in POSIX single quotes, so that a shell takes it as one word
// whatever it holds.
std::string ShellQuote(const std::string& text);
