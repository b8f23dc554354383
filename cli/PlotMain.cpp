// tavo-cli-plot: the plot subcommand in a program of its own, the one part of
// tavo-cli that needs Qt. `tavo-cli plot ARGS` starts it with ARGS.
#include "cli/Commands.h"

int main(int argc, char** argv) {
    cli::CStderrMessages messages;
    platform::SetMessageSink(&messages);
    const int nResult = cli::PlotCommand(cli::Args(argv + 1, argv + argc));
    platform::SetMessageSink(nullptr);
    return nResult;
}
