// datagen: writes DATA/valdor.agg.
#include <cstdio>
#include <cstring>
int main(int argc, char** argv) {
  const char* out = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-o") == 0) out = argv[i + 1];
  if (!out) return 2;
  FILE* f = std::fopen(out, "wb");
  if (!f) return 3;
  std::fclose(f);
  return 0;
}
