#include "batch.h"
#include "commands.h"

namespace korvex::cli {

int runFontCommand(const std::vector<std::string>&)
{
    throw UsageError("the font command is not built yet");
}

} // namespace korvex::cli
