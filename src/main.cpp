#include "src/lib/startup.hpp"

int main() { cv::run(); }
