#pragma once
// The one way the tests start the nkalo under test (NKALO_EXE, which each test
// program that runs it defines): with arguments, through the shell for
// redirections (the interactive tests give it a terminal of its own).
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace nk::test {

struct NkaloCall {
    std::string input{};             // standard input
    std::vector<std::string> env{};  // NAME=VALUE, added to the environment
    std::string cwd{};               // the folder it runs in; empty: the test's own
    std::string program{};           // another copy (an installed one); empty: NKALO_EXE
};

inline ProcessResult nkalo(const std::vector<std::string>& args, const NkaloCall& call = {}) {
    std::vector<std::string> argv{call.program.empty() ? NKALO_EXE : call.program};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, call.input, call.env, call.cwd);
}

// `script` run by bash with $NKALO the program, for redirections and pipes.
inline ProcessResult nkaloShell(const std::string& script, const NkaloCall& call = {}) {
    std::vector<std::string> env = call.env;
    env.push_back(std::string("NKALO=") + NKALO_EXE);
    return runProcess({"/bin/bash", "-c", script}, call.input, env, call.cwd);
}

}  // namespace nk::test
