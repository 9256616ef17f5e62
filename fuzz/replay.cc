// Runs a fuzz target once over every file of the folders named on the
// command line (the corpus, then the reproducers), so that the sanitizers
// of this build see each input. An empty or missing corpus is a fault of the
// tree, not a pass; a target that never failed has no reproducers.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t *data, std::size_t size);

int main (int argc, char **argv)
{
  namespace fs = std::filesystem;
  for (int i = 1; i < argc; i++)
    {
      std::vector<fs::path> files;
      std::error_code ec;
      if (i > 1 && ! fs::exists (argv[i]))
        continue;
      for (const auto &e : fs::directory_iterator (argv[i], ec))
        if (e.is_regular_file ())
          files.push_back (e.path ());
      if (ec)
        {
          std::fprintf (stderr, "replay: cannot list %s\n", argv[i]);
          return 1;
        }
      if (files.empty () && i == 1)
        {
          std::fprintf (stderr, "replay: no inputs in %s\n", argv[i]);
          return 1;
        }
      for (const fs::path &f : files)
        {
          std::ifstream in (f, std::ios::binary);
          const std::string b ((std::istreambuf_iterator<char> (in)),
                               std::istreambuf_iterator<char> ());
          if (! in.good () && ! in.eof ())
            {
              std::fprintf (stderr, "replay: cannot read %s\n", f.c_str ());
              return 1;
            }
          std::fprintf (stderr, "replay: %s\n", f.c_str ());
          // A copy of its own, so that a read past the end is seen.
          std::vector<std::uint8_t> data (b.begin (), b.end ());
          LLVMFuzzerTestOneInput (data.data (), data.size ());
        }
    }
  return 0;
}
