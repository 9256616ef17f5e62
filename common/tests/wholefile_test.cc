#include <cstdio>
#include <fstream>
#include <string>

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
  if (access ("/dev/full", W_OK) != 0)
    GTEST_SKIP () << "no /dev/full";
  // /dev/full refuses every byte; a symlink lets us check removal.
  const std::string dir = tmpdir ();
  const std::string link = dir + "/full";
  ASSERT_EQ (symlink ("/dev/full", link.c_str ()), 0);
  EXPECT_EQ (writewhole (link, "abc"), fileresult::failed);
  struct stat st;
  EXPECT_NE (lstat (link.c_str (), &st), 0);
}

}
