// tavo-cli-export: the export subcommand in a program of its own, since the
// workbook libraries it needs would slow the start of every other command.
// `tavo-cli export ARGS` starts it with ARGS.
#include "cli/Commands.h"

int main(int argc, char** argv) {
    cli::CStderrMessages messages;
    platform::SetMessageSink(&messages);
    const int nResult = cli::ExportCommand(cli::Args(argv + 1, argv + argc));
    platform::SetMessageSink(nullptr);
    return nResult;
}
