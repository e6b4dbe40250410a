// qvsq_fuzzgen N FOLDER [SEED]: writes N generated programs (gen-<i>.nut) for the differential
// pass, drawn from random bytes with the operations where the machines deliberately differ left
// out. replay.sh runs them through both shells.
#include "ProgramGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qvsq_fuzzgen N FOLDER [SEED]\n");
    return 2;
  }
  long count = std::strtol(argv[1], nullptr, 10);
  std::string folder = argv[2];
  std::mt19937_64 random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
  QvSquirrelFuzz::GeneratorOptions options;
  options.allowKnownDifferences = false;
  for (long i = 0; i < count; ++i) {
    std::vector<uint8_t> bytes(64 + random() % 960);
    for (auto& b : bytes) b = uint8_t(random());
    std::string program = QvSquirrelFuzz::generateProgram(bytes.data(), bytes.size(), options);
    std::ofstream out(folder + "/gen-" + std::to_string(i) + ".nut", std::ios::binary);
    out << program;
    if (!out) {
      std::fprintf(stderr, "cannot write to %s\n", folder.c_str());
      return 1;
    }
  }
  return 0;
}
