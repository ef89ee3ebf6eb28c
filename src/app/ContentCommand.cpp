// lanebeat content validate DIR | content build SRC OUT

#include <cstdio>
#include <string>
#include <vector>

#include "app/Command.h"
#include "content/ContentBuild.h"

namespace {

// Checks or builds a content folder and reports through the exit code. The command's lambda picks
// Validate or Build by word and argument count, and anything else gets the usage text and 2. Both
// pass a list of problems to this function, whose constant 1 becomes their own result.
int PrintProblems(const std::vector<content::Problem>& problems) {
  for (const content::Problem& problem : problems) std::fprintf(stderr, "%s\n", problem.ToString().c_str());
  std::fprintf(stderr, "%zu problem%s found.\n", problems.size(), problems.size() == 1 ? "" : "s");
  return 1;
}

int Validate(const std::string& dir) {
  const content::LoadResult result = content::ReadSourceContent(dir);
  if (!result.ok()) return PrintProblems(result.problems);
  const content::Catalogue& c = result.catalogue;
  std::size_t charts = 0;
  // A song's charts are the entries of its Datas: two songs with 3 and 2 entries count as 5
  // charts.
  for (const SongConfig& song : c.Songs) charts += song.Datas.size();
  std::printf("%zu songs, %zu weeks, %zu characters, %zu charts\n", c.Songs.size(), c.Weeks.size(),
              c.Characters.size(), charts);
  return 0;
}

int Build(const std::string& src, const std::string& out) {
  const std::vector<content::Problem> problems = content::BuildContent(src, out);
  // An empty list is the only sign of success, and a good build prints nothing here.
  if (!problems.empty()) return PrintProblems(problems);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: lanebeat content validate DIR     check a content folder (such as assets/)\n"
               "       lanebeat content build SRC OUT    check SRC and write the built catalogue to OUT\n");
  return 2;
}

}  // namespace

app::Command app::ContentCommand() {
  return Command{"content", "checks a content folder (validate DIR) or builds it (build SRC OUT)",
                 [](const std::vector<std::string>& args) {
                   // Size is tested before args[0] is read, so an empty list falls through to the
                   // usage text.
                   if (args.size() == 2 && args[0] == "validate") return Validate(args[1]);
                   if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
                   return Usage();
                 }};
}
