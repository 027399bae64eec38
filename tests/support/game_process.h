#pragma once
// Runs the game's binary (TILERISE_BINARY, defined for the test programs) as scripts and CI
// start it, and gives back its exit code and what it wrote on standard error.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

struct GameProcess {
  int exitCode = -1;
  std::string errors;

  // `arguments` go to the binary as a shell splits them; standard output is dropped, standard
  // error is kept in `errorFile`.
  static GameProcess Run(const std::string& arguments, const std::string& errorFile) {
    const std::string command = std::string(TILERISE_BINARY) + " " + arguments + " >/dev/null 2>" + errorFile;
    const int status = std::system(command.c_str());
    GameProcess run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errorFile);
    run.errors.assign(std::istreambuf_iterator<char>(in), {});
    return run;
  }
};
