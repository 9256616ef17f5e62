#include <cstdio>
#include <fstream>
#include <string>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "wholefile.h"

namespace {

std::string tmpdir ()
{
  char t[] = "/tmp/wholefileXXXXXX";
  return mkdtemp (t);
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
  struct rlimit old;
  getrlimit (RLIMIT_FSIZE, &old);
  struct rlimit tiny = old;
  tiny.rlim_cur = 2;
  signal (SIGXFSZ, SIG_IGN);
  setrlimit (RLIMIT_FSIZE, &tiny);
  const fileresult r = writewhole (f, "abcdef");
  setrlimit (RLIMIT_FSIZE, &old);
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

}
