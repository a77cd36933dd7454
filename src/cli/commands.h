// The commands of libration-cli. Each reads its options from argv[2] on, writes its result to
// stdout, and throws UsageError for wrong arguments and IoError for failed input or output.
#pragma once

namespace cli {

extern const char* const TableUsage;
void Table(int argc, char** argv);

extern const char* const RenderUsage;
void Render(int argc, char** argv);

}  // namespace cli
