/*
 * Hands control to cv::run and returns its result as the process's exit code.
 */
#include "src/lib/startup.hpp"

int main() {
  return cv::run();
}
