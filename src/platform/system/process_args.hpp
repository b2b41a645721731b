#pragma once
// The program's command-line arguments, without the program itself. The shell has no
// options of its own; the arguments matter only to the deep-link and single-instance
// plug-ins.
#include <string>
#include <vector>

namespace cv {

std::vector<std::string> process_arguments();

}  // namespace cv
