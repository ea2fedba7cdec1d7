#include "batch.h"
#include "commands.h"

namespace korvex::cli {

int runBitmapCommand(const std::vector<std::string>&)
{
    throw UsageError("the bitmap command is not built yet");
}

} // namespace korvex::cli
