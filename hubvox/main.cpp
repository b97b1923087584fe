// hubvox: the message manager. The link server arrives with the drive link.
#include <cstdio>

int main(int argc, char** argv) {
  std::fprintf(stderr, "hubvox: the message-manager link is not built yet\n");
  return 1;
}
