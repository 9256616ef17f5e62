#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "filetexts.h"
#include "reporting.h"
#include "wholefile.h"

namespace {

std::string tmpdir ()
{
  char t[] = "/tmp/wholefileXXXXXX";
  return mkdtemp (t);
}

// Runs body with files limited to two bytes, so that a write fails after
// its first bytes (with SIGXFSZ ignored, as an error rather than a signal).
template <class F>
auto undersizelimit (F &&body)
{
  struct rlimit old;
  getrlimit (RLIMIT_FSIZE, &old);
  struct rlimit tiny = old;
  tiny.rlim_cur = 2;
  signal (SIGXFSZ, SIG_IGN);
  setrlimit (RLIMIT_FSIZE, &tiny);
  const auto r = body ();
  setrlimit (RLIMIT_FSIZE, &old);
  return r;
}

TEST (wholefile, round_trip_and_refusals)
{
  const std::string dir = tmpdir ();
  const std::string f = dir + "/a.bin";
  const std::string bytes ("x\0y\n", 4);
  ASSERT_EQ (writewhole (f, bytes), fileresult::ok);
  std::string back;
  ASSERT_EQ (readwhole (f, back), fileresult::ok);
  EXPECT_EQ (back, bytes);

  EXPECT_EQ (readwhole (dir, back), fileresult::notregular);
  const std::string fifo = dir + "/p";
  ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
  EXPECT_EQ (readwhole (fifo, back), fileresult::notregular);  // and does not block
  EXPECT_EQ (readwhole (dir + "/missing", back), fileresult::cannotopen);
  EXPECT_EQ (readwhole (f + std::string ("\0x", 2), back), fileresult::cannotopen);
  EXPECT_EQ (writewhole (f + std::string ("\0x", 2), "z"), fileresult::cannotopen);
  EXPECT_EQ (writewhole (dir + "/no/such/dir", "z"), fileresult::cannotopen);
  ASSERT_EQ (readwhole (f, back), fileresult::ok);
  EXPECT_EQ (back, bytes);
}

TEST (wholefile, failed_write_leaves_no_file)
{
  // A file size limit makes the write fail after its first bytes.
  const std::string f = tmpdir () + "/big";
  const fileresult r = undersizelimit ([&] () { return writewhole (f, "abcdef"); });
  EXPECT_EQ (r, fileresult::failed);
  EXPECT_NE (access (f.c_str (), F_OK), 0);
}

TEST (wholefile, writing_never_touches_what_is_not_a_regular_file)
{
  const std::string dir = tmpdir ();
  const std::string fifo = dir + "/p";
  ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
  EXPECT_EQ (writewhole (fifo, "z"), fileresult::notregular);  // no reader: no wait
  EXPECT_EQ (writewhole (dir, "z"), fileresult::notregular);
  const std::string link = dir + "/null";
  ASSERT_EQ (symlink ("/dev/null", link.c_str ()), 0);
  EXPECT_EQ (writewhole (link, "z"), fileresult::notregular);
  struct stat st;
  EXPECT_EQ (stat (fifo.c_str (), &st), 0);
  EXPECT_EQ (stat ("/dev/null", &st), 0);
  EXPECT_TRUE (S_ISCHR (st.st_mode));
}

TEST (wholefile, large_files_read_whole)
{
  const std::string f = tmpdir () + "/large";
  std::string bytes (5 << 20, 'x');
  for (std::size_t i = 0; i < bytes.size (); i += 4093)
    bytes[i] = static_cast<char> (i);
  ASSERT_EQ (writewhole (f, bytes), fileresult::ok);
  std::string back;
  ASSERT_EQ (readwhole (f, back), fileresult::ok);
  EXPECT_EQ (back, bytes);
  EXPECT_EQ (writewhole (f, "short"), fileresult::ok);  // replaced, not overlaid
  ASSERT_EQ (readwhole (f, back), fileresult::ok);
  EXPECT_EQ (back, "short");
}

// The names in a folder, hidden ones included.
std::vector<std::string> names (const std::string &dir)
{
  std::vector<std::string> v;
  DIR *d = opendir (dir.c_str ());
  while (dirent *e = readdir (d))
    if (std::string (e->d_name) != "." && std::string (e->d_name) != "..")
      v.push_back (e->d_name);
  closedir (d);
  std::sort (v.begin (), v.end ());
  return v;
}

std::string contents (const std::string &f)
{
  std::ifstream in (f, std::ios::binary);
  return std::string (std::istreambuf_iterator<char> (in), {});
}

TEST (wholefile, a_failed_write_keeps_the_old_file)
{
  const std::string dir = tmpdir ();
  const std::string f = dir + "/kept";
  ASSERT_EQ (writewhole (f, "old"), fileresult::ok);
  const fileresult r = undersizelimit ([&] () { return writewhole (f, "abcdef"); });
  EXPECT_EQ (r, fileresult::failed);
  EXPECT_EQ (contents (f), "old");
  EXPECT_EQ (names (dir), std::vector<std::string> {"kept"});  // no temporary left
}

TEST (wholefile, replacing_keeps_permissions_and_links)
{
  const std::string dir = tmpdir ();
  const std::string f = dir + "/real";
  ASSERT_EQ (writewhole (f, "one"), fileresult::ok);
  ASSERT_EQ (chmod (f.c_str (), 0640), 0);
  const std::string link = dir + "/link";
  ASSERT_EQ (symlink ("real", link.c_str ()), 0);
  ASSERT_EQ (writewhole (link, "two"), fileresult::ok);

  struct stat st;
  ASSERT_EQ (lstat (link.c_str (), &st), 0);
  EXPECT_TRUE (S_ISLNK (st.st_mode));
  ASSERT_EQ (stat (f.c_str (), &st), 0);
  EXPECT_EQ (st.st_mode & 07777, 0640u);
  EXPECT_EQ (contents (f), "two");
  EXPECT_EQ (names (dir), (std::vector<std::string> {"link", "real"}));

  // A dangling link gets its file made where it points.
  const std::string dangling = dir + "/dangling";
  ASSERT_EQ (symlink ("made", dangling.c_str ()), 0);
  ASSERT_EQ (writewhole (dangling, "three"), fileresult::ok);
  EXPECT_EQ (contents (dir + "/made"), "three");
}

// Links to links are followed as far as the system follows them itself (40
// hops): a chain of 12 replaces the file at its end and stays links all
// along; a cycle, or a chain longer than that, is refused and changes
// nothing.
TEST (wholefile, writes_through_chains_of_links_and_refuses_cycles)
{
  const std::string dir = tmpdir ();
  ASSERT_EQ (writewhole (dir + "/real", "one"), fileresult::ok);
  auto chain = [&] (const std::string &name, int n, const std::string &end) {
    for (int i = 1; i <= n; i++)
      {
        const std::string to = i == n ? end : name + std::to_string (i + 1);
        const std::string at = dir + "/" + name + std::to_string (i);
        EXPECT_EQ (symlink (to.c_str (), at.c_str ()), 0);
      }
    return dir + "/" + name + "1";
  };
  ASSERT_EQ (writewhole (chain ("a", 12, "real"), "two"), fileresult::ok);
  EXPECT_EQ (contents (dir + "/real"), "two");
  struct stat st;
  for (int i = 1; i <= 12; i++)
    {
      ASSERT_EQ (lstat ((dir + "/a" + std::to_string (i)).c_str (), &st), 0);
      EXPECT_TRUE (S_ISLNK (st.st_mode)) << i;
    }
  EXPECT_EQ (writewhole (chain ("b", 41, "real"), "three"), fileresult::cannotopen);
  EXPECT_EQ (writewhole (chain ("c", 2, "c1"), "four"), fileresult::cannotopen);
  EXPECT_EQ (contents (dir + "/real"), "two");
  EXPECT_EQ (names (dir).size (), 1u + 12 + 41 + 2);
}

int openfiles ()
{
  return int (names ("/proc/self/fd").size ());
}

TEST (wholefile, no_descriptor_is_left_open)
{
  const std::string dir = tmpdir ();
  const std::string f = dir + "/f";
  ASSERT_EQ (writewhole (f, "abc"), fileresult::ok);
  ASSERT_EQ (mkfifo ((dir + "/p").c_str (), 0600), 0);
  const int before = openfiles ();
  std::string back;
  for (int i = 0; i < 10; i++)
    {
      readwhole (f, back);
      readwhole (dir, back);
      readwhole (dir + "/p", back);
      readwhole (dir + "/missing", back);
      writewhole (f, "abc");
      writewhole (dir + "/p", "abc");
      writewhole (dir, "abc");
    }
  EXPECT_EQ (openfiles (), before);
}

TEST (filetexts, names_and_write_messages)
{
  EXPECT_EQ (shownpath (std::string ("a\0b", 3)), "a\\0b");
  EXPECT_EQ (shownpath ("plain.dxf"), "plain.dxf");

  const std::string dir = tmpdir ();
  const struct
  {
    std::string path, message;
  } cases[] = {
    {dir, "f: cannot open '" + dir + "' for writing."},
    {dir + "/no/such", "f: cannot open '" + dir + "/no/such' for writing."},
    {std::string ("x\0y", 3), "f: cannot open 'x\\0y' for writing."},
  };
  for (const auto &c : cases)
    {
      try
        {
          putwhole (c.path, "z", "f");
          ADD_FAILURE () << c.path;
        }
      catch (const failure &e)
        {
          EXPECT_EQ (e.what (), c.message);
        }
    }

  std::string said;
  undersizelimit ([&] () {
    try
      {
        putwhole (dir + "/big", "abcdef", "f");
      }
    catch (const failure &e)
      {
        said = e.what ();
      }
    return 0;
  });
  EXPECT_EQ (said, "f: cannot write '" + dir + "/big'.");
}

}

// A file is read up to the size fstat gave when it was opened: one that
// claims 0 bytes and yields more (as files under /proc do) reads as empty,
// so a growing file never makes the buffer grow.
TEST (wholefile, reads_only_the_size_at_opening)
{
  std::string back = "stale";
  ASSERT_EQ (readwhole ("/proc/self/status", back), fileresult::ok);
  EXPECT_EQ (back, "");
}

// A file larger than the memory there is: its own result, not bad_alloc.
// AddressSanitizer maps its shadow memory beyond any address-space limit, so
// the limit that stands in for a small machine only works without it.
#ifndef __SANITIZE_ADDRESS__
TEST (wholefile, too_large_to_hold_is_its_own_result)
{
  const std::string f = tmpdir () + "/sparse";
  {
    std::ofstream make (f);
  }
  ASSERT_EQ (truncate (f.c_str (), off_t (1) << 32), 0);
  const pid_t child = fork ();
  if (child == 0)
    {
      const rlimit r = {512 << 20, 512 << 20};
      setrlimit (RLIMIT_AS, &r);
      std::string back;
      _exit (readwhole (f, back) == fileresult::toolarge ? 0 : 1);
    }
  int status = -1;
  waitpid (child, &status, 0);
  EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << status;
  std::remove (f.c_str ());
}
#endif
