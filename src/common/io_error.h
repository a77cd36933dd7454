// The one error type of the program: an input/output failure on a named file.
#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

struct IoError : std::runtime_error {
  // fileName: the file concerned; systemText: the operating system's text for the failure.
  IoError(std::string fileName, std::string systemText)
      : std::runtime_error(fileName + ": " + systemText),
        FileName(std::move(fileName)),
        SystemText(std::move(systemText)) {}

  // The failure described by an errno value.
  static IoError FromErrno(const std::string& fileName, int errorNumber) {
    return IoError(fileName, std::strerror(errorNumber));
  }

  std::string FileName;
  std::string SystemText;
};
