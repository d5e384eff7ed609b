#pragma once
// Runs a program with arguments (no shell), feeding standard input and
// collecting standard output, standard error and the exit status.
#include <string>
#include <vector>

namespace nk::test {

struct ProcessResult {
    std::string out, err;
    int status =
        -1;  // exit status, or -1 when it did not exit normally or did not start (err says why)
};

// extraEnv: NAME=VALUE sets a variable, NAME alone removes it.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = "",
                         const std::vector<std::string>& extraEnv = {},
                         const std::string& cwd = "");

}  // namespace nk::test
