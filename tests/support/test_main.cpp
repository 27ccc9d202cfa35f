// Entry point of every test suite.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The editor writes its settings below XDG_CONFIG_HOME and its recovery copies below
  // XDG_STATE_HOME; a suite gets folders of its own, so no test ever touches those of the person
  // running it.
  char folder[] = "/tmp/rededit-test-config-XXXXXX";
  if (!mkdtemp(folder)) {
    std::perror("no temporary settings folder for the tests");
    return 1;
  }
  const std::filesystem::path state = std::filesystem::path(folder) / "state";
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
