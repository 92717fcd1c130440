/*
 * Builds a shell command line from quoted words, sends both output streams to files in the scratch
 * folder and reads them back once the process has ended. The exit status is decoded so that a
 * death by signal still gives a nonzero code.
 */
#include "tests/app/LancerRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace {

// Single quotes keep the shell from expanding anything inside. A quote in the text closes the
// string, adds an escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

LancerRun RunLancer(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    const char* program = std::getenv("LANCER_PROGRAM");
    if (!program || !*program) throw std::runtime_error("LANCER_PROGRAM names no program");
    // A hung run fails its test instead of stalling the suite.
    std::string command = "timeout -k 5 60 " + Quoted(program);
    for (const std::string& a : args) command += " " + Quoted(a);
    const auto out = scratch / "run.out", err = scratch / "run.err";
    command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) + " </dev/null";
    const int status = std::system(command.c_str());
    LancerRun run;
    // A shell killed by signal 9 gives 137, in line with the shell's own 128 + n convention. A run
    // stopped by timeout normally exits with 124.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}
