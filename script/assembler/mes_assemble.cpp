// mes_assemble SOURCE OUTPUT: writes the compiled script of a source text.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "script/assembler/source_assembler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mes_assemble SOURCE OUTPUT\n");
    return 2;
  }
  // Binary mode keeps Shift-JIS bytes and line ends as they stand in the source.
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  const SourceResult result = AssembleSource(source.str());
  // An empty error text means success. Returning here, before the output is opened, leaves an
  // existing output file untouched.
  if (!result.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], result.error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(result.image.data()), std::streamsize(result.image.size()));
  // A failed open also ends here, because writing to an unopened stream sets its error state.
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
