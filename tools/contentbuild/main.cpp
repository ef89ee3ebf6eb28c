// lanebeat_contentbuild SRC OUT: the content build step on its own, so that the game program can depend on
// the built catalogue (the game's own `content build` command does the same work).

#include <cstdio>
#include <string>
#include <vector>

#include "content/ContentBuild.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lanebeat_contentbuild SRC OUT    check SRC (such as assets/) and write the built catalogue to OUT\n");
    return 2;
  }
  const std::vector<content::Problem> problems = content::BuildContent(argv[1], argv[2]);
  for (const content::Problem& problem : problems) std::fprintf(stderr, "%s\n", problem.ToString().c_str());
  if (problems.empty()) return 0;
  std::fprintf(stderr, "%zu problem%s found.\n", problems.size(), problems.size() == 1 ? "" : "s");
  return 1;
}
