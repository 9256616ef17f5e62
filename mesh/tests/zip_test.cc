// The ZIP container: archives built here byte by byte, every check that
// refuses, the writer's fields and its size limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "reporting.h"
#include "zip.h"

using namespace mesh;

namespace {

void p16 (std::string &s, unsigned v)
{
  s += char (v & 0xFF);
  s += char (v >> 8 & 0xFF);
}
void p32 (std::string &s, std::uint32_t v)
{
  p16 (s, v & 0xFFFF);
  p16 (s, v >> 16);
}

std::string deflated (const std::string &text)
{
  z_stream z {};
  deflateInit2 (&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out (deflateBound (&z, text.size ()) + 16, '\0');
  z.next_in = (Bytef *)text.data ();
  z.avail_in = text.size ();
  z.next_out = (Bytef *)&out[0];
  z.avail_out = out.size ();
  deflate (&z, Z_FINISH);
  out.resize (z.total_out);
  deflateEnd (&z);
  return out;
}

// One entry as the archive holds it; the local header's name and extra field
// may differ from the central directory's.
struct ent
{
  std::string name, data;
  unsigned method = 8;
  std::uint64_t u = 0;
  std::string localname = "", localextra = "";
  bool samelocal = true;
  bool descriptor = false;
};

ent stored (const std::string &name, const std::string &text)
{
  ent e;
  e.name = name;
  e.data = text;
  e.method = 0;
  e.u = text.size ();
  return e;
}

ent packed (const std::string &name, const std::string &text)
{
  ent e;
  e.name = name;
  e.data = deflated (text);
  e.u = text.size ();
  return e;
}

// cdat: where the central directory claims the entries begin (-1: as built);
// tail: the archive comment, counted or not.
std::string archive (const std::vector<ent> &list, const std::string &comment = "",
                     std::string trailer = "", long count = -1)
{
  std::string loc, cd;
  for (const ent &e : list)
    {
      const std::uint32_t off = loc.size ();
      const std::string lname = e.samelocal ? e.name : e.localname;
      p32 (loc, 0x04034B50);
      p16 (loc, 20);
      p16 (loc, e.descriptor ? 8 : 0);
      p16 (loc, e.method);
      p32 (loc, 0), p32 (loc, 0xDEADBEEF);  // time, date and a wrong CRC
      p32 (loc, e.descriptor ? 0 : e.data.size ()), p32 (loc, e.descriptor ? 0 : e.u);
      p16 (loc, lname.size ()), p16 (loc, e.localextra.size ());
      loc += lname + e.localextra + e.data;
      if (e.descriptor)
        {
          p32 (loc, 0x08074B50), p32 (loc, 0);
          p32 (loc, e.data.size ()), p32 (loc, e.u);
        }
      p32 (cd, 0x02014B50);
      p16 (cd, 20), p16 (cd, 20), p16 (cd, 0), p16 (cd, e.method);
      p32 (cd, 0), p32 (cd, 0xDEADBEEF), p32 (cd, e.data.size ()), p32 (cd, e.u);
      p16 (cd, e.name.size ()), p16 (cd, 3), p16 (cd, 2);
      p16 (cd, 0), p16 (cd, 0), p32 (cd, 0), p32 (cd, off);
      cd += e.name + "xyzcc";
    }
  std::string out = loc + cd;
  p32 (out, 0x06054B50);
  p16 (out, 0), p16 (out, 0);
  p16 (out, count < 0 ? list.size () : count), p16 (out, count < 0 ? list.size () : count);
  p32 (out, cd.size ()), p32 (out, loc.size ());
  p16 (out, comment.size ());
  return out + comment + trailer;
}

void p64 (std::string &s, std::uint64_t v)
{
  p32 (s, std::uint32_t (v));
  p32 (s, std::uint32_t (v >> 32));
}

// The 64-bit form: every size and offset in the headers' 64-bit extra
// fields (after a field of another kind), the local headers' too; with
// end64, also the count and the directory's place in the 64-bit end record
// and its locator, the end record's fields full.
std::string archive64 (const std::vector<ent> &list, bool end64)
{
  std::string loc, cd;
  for (const ent &e : list)
    {
      const std::uint64_t off = loc.size ();
      p32 (loc, 0x04034B50), p16 (loc, 45), p16 (loc, 0), p16 (loc, e.method);
      p32 (loc, 0), p32 (loc, 0xDEADBEEF), p32 (loc, 0xFFFFFFFF), p32 (loc, 0xFFFFFFFF);
      p16 (loc, e.name.size ()), p16 (loc, 20);
      loc += e.name;
      p16 (loc, 1), p16 (loc, 16), p64 (loc, e.u), p64 (loc, e.data.size ());
      loc += e.data;
      p32 (cd, 0x02014B50);
      p16 (cd, 45), p16 (cd, 45), p16 (cd, 0), p16 (cd, e.method);
      p32 (cd, 0), p32 (cd, 0xDEADBEEF), p32 (cd, 0xFFFFFFFF), p32 (cd, 0xFFFFFFFF);
      p16 (cd, e.name.size ()), p16 (cd, 37), p16 (cd, 0);
      p16 (cd, 0), p16 (cd, 0), p32 (cd, 0), p32 (cd, 0xFFFFFFFF);
      cd += e.name;
      p16 (cd, 0x5455), p16 (cd, 5), cd += "ttttt";
      p16 (cd, 1), p16 (cd, 24), p64 (cd, e.u), p64 (cd, e.data.size ()), p64 (cd, off);
    }
  std::string out = loc + cd;
  if (! end64)
    {
      p32 (out, 0x06054B50), p16 (out, 0), p16 (out, 0);
      p16 (out, list.size ()), p16 (out, list.size ());
      p32 (out, cd.size ()), p32 (out, loc.size ()), p16 (out, 0);
      return out;
    }
  const std::uint64_t rec = out.size ();
  p32 (out, 0x06064B50), p64 (out, 44), p16 (out, 45), p16 (out, 45), p32 (out, 0), p32 (out, 0);
  p64 (out, list.size ()), p64 (out, list.size ()), p64 (out, cd.size ()), p64 (out, loc.size ());
  p32 (out, 0x07064B50), p32 (out, 0), p64 (out, rec), p32 (out, 1);
  p32 (out, 0x06054B50), p16 (out, 0xFFFF), p16 (out, 0xFFFF), p16 (out, 0xFFFF), p16 (out, 0xFFFF);
  p32 (out, 0xFFFFFFFF), p32 (out, 0xFFFFFFFF), p16 (out, 0);
  return out;
}

// One deflated entry, 7 bytes into the file, whose central header's
// 64-bit extra field holds only the values named in wide, in the order
// uncompressed size (bit 1), compressed size (bit 2), local offset (bit 4),
// their 32-bit fields full; the field before or after another kind. The end
// record leaves its count (bit 8) or directory offset (bit 16) to a 64-bit
// end record.
std::string partial64 (const ent &e, unsigned wide, bool first)
{
  std::string loc (7, 'j'), cd;
  p32 (loc, 0x04034B50), p16 (loc, 20), p16 (loc, 0), p16 (loc, e.method);
  p32 (loc, 0), p32 (loc, 0xDEADBEEF), p32 (loc, e.data.size ()), p32 (loc, e.u);
  p16 (loc, e.name.size ()), p16 (loc, 0);
  loc += e.name + e.data;
  std::string z64, other;
  if (wide & 1)
    p64 (z64, e.u);
  if (wide & 2)
    p64 (z64, e.data.size ());
  if (wide & 4)
    p64 (z64, 7);
  p16 (other, 0x5455), p16 (other, 5), other += "ttttt";
  std::string extra;
  if (wide & 7)
    {
      p16 (extra, 1), p16 (extra, z64.size ());
      extra += z64;
    }
  extra = first ? extra + other : other + extra;
  p32 (cd, 0x02014B50), p16 (cd, 45), p16 (cd, 45), p16 (cd, 0), p16 (cd, e.method);
  p32 (cd, 0), p32 (cd, 0xDEADBEEF);
  p32 (cd, wide & 2 ? 0xFFFFFFFF : e.data.size ()), p32 (cd, wide & 1 ? 0xFFFFFFFF : e.u);
  p16 (cd, e.name.size ()), p16 (cd, extra.size ()), p16 (cd, 0);
  p16 (cd, 0), p16 (cd, 0), p32 (cd, 0), p32 (cd, wide & 4 ? 0xFFFFFFFF : 7);
  cd += e.name + extra;
  std::string out = loc + cd;
  if (wide & 24)
    {
      const std::uint64_t rec = out.size ();
      p32 (out, 0x06064B50), p64 (out, 44), p16 (out, 45), p16 (out, 45), p32 (out, 0);
      p32 (out, 0), p64 (out, 1), p64 (out, 1), p64 (out, cd.size ()), p64 (out, loc.size ());
      p32 (out, 0x07064B50), p32 (out, 0), p64 (out, rec), p32 (out, 1);
    }
  p32 (out, 0x06054B50), p16 (out, 0), p16 (out, 0);
  p16 (out, wide & 8 ? 0xFFFF : 1), p16 (out, wide & 8 ? 0xFFFF : 1);
  p32 (out, cd.size ()), p32 (out, wide & 16 ? 0xFFFFFFFF : loc.size ()), p16 (out, 0);
  return out;
}

struct outcome
{
  bool ok;
  parts got;
};

outcome read (const std::string &bytes)
{
  outcome o {true, {}};
  try
    {
      o.got = readzip (bytes.data (), bytes.size (), [] { throw failure ("bad"); });
    }
  catch (const failure &f)
    {
      EXPECT_STREQ (f.what (), "bad");
      o.ok = false;
    }
  return o;
}

std::string patched (std::string s, std::size_t at, std::uint32_t v, int bytes = 4)
{
  for (int i = 0; i < bytes; i++)
    s[at + i] = char (v >> (8 * i) & 0xFF);
  return s;
}

const std::string model = "<model>" + std::string (3000, 'x') + "</model>";

}

TEST (zip, reads)
{
  ent local = packed ("3D/m.model", model);
  local.samelocal = false;
  local.localname = "another/longer/name";
  local.localextra = std::string (7, 'e');
  ent desc = packed ("d", "descriptor");
  desc.descriptor = true;
  ent odd = stored ("s", "stored bytes");
  odd.u = 99;
  struct
  {
    const char *what;
    std::string bytes;
    parts want;
  } rows[] = {
    {"empty", archive ({}), {}},
    {"stored and deflated, wrong CRCs",
     archive ({stored ("/_rels/.rels", "rels"), packed ("Abc", "abc")}),
     {{"/_rels/.rels", "rels"}, {"Abc", "abc"}}},
    {"empty contents", archive ({stored ("a", ""), packed ("b", "")}), {{"a", ""}, {"b", ""}}},
    {"a longest comment", archive ({packed ("c", "x")}, std::string (65535, '#')), {{"c", "x"}}},
    {"local lengths differ", archive ({local}), {{"3D/m.model", model}}},
    {"data descriptor", archive ({desc}), {{"d", "descriptor"}}},
    {"stored size field differs", archive ({odd}), {{"s", "stored bytes"}}},
    {"grows past its first buffer",
     archive ({packed ("g", std::string (300000, 'g') + model)}),
     {{"g", std::string (300000, 'g') + model}}},
    {"later duplicate wins",
     archive ({stored ("n", "first"), packed ("n", "second")}),
     {{"n", "second"}}},
    {"64-bit form",
     archive64 ({stored ("/_rels/.rels", "rels"), packed ("3D/m.model", model)}, true),
     {{"/_rels/.rels", "rels"}, {"3D/m.model", model}}},
    {"64-bit extra fields only",
     archive64 ({packed ("3D/m.model", model), stored ("s", "")}, false),
     {{"3D/m.model", model}, {"s", ""}}},
    {"names kept as stored",
     archive ({stored ("A\\b", "1"), stored ("a\\b", "2")}),
     {{"A\\b", "1"}, {"a\\b", "2"}}},
  };
  for (const auto &r : rows)
    {
      const outcome o = read (r.bytes);
      EXPECT_TRUE (o.ok) << r.what;
      EXPECT_EQ (o.got, r.want) << r.what;
    }
}

// Every subset of the 64-bit values, in the extra field before another one
// and after it, with the end record's count or offset in 64 bits or not:
// only the values whose 32-bit fields are full are taken, in order.
TEST (zip, partial64)
{
  const ent e = packed ("3D/3dmodel.model", model);
  for (unsigned wide = 0; wide < 32; wide++)
    for (const bool first : {true, false})
      {
        const outcome o = read (partial64 (e, wide, first));
        EXPECT_TRUE (o.ok) << wide << " " << first;
        EXPECT_EQ (o.got, (parts {{e.name, model}})) << wide << " " << first;
      }
}

TEST (zip, refuses)
{
  const std::string one = archive ({packed ("a", "hello hello hello")});
  const std::size_t cd = one.size () - 22 - 46 - 1 - 5;
  const std::string big (200000, 'z');
  ent shortu = packed ("a", "hello"), longu = packed ("a", "hello");
  shortu.u = 4;
  longu.u = 6;
  ent cut = packed ("c", model);
  cut.data.resize (cut.data.size () / 2);
  // Two entries sharing one local header and its data.
  std::string shared = archive ({packed ("a", big), packed ("b", "z")});
  const std::size_t cd2 = shared.size () - 22 - 2 * (46 + 1 + 5);
  shared = patched (shared, cd2 + 46 + 6 + 42, 0);
  const std::string one64 = archive64 ({packed ("a", "hello hello hello")}, true);
  const std::size_t r = one64.size () - 22 - 20 - 56, h = r - 46 - 1 - 37;
  // A size within the densest packing of its data, beyond what this
  // machine can reserve; the data is no stream (a stored block's lengths
  // that disagree).
  ent vast;
  vast.name = "v";
  vast.data = std::string (std::size_t (48) << 20, '\0');
  vast.u = vast.data.size () * 1032 + 1024;
  struct
  {
    const char *what;
    std::string bytes;
  } rows[] = {
    {"too short", std::string (21, '\0')},
    {"no end record", std::string (100, 'a')},
    {"end record too far back", archive ({}, "", std::string (65536, '#'))},
    {"count beyond the directory", archive ({stored ("a", "b")}, "", "", 2)},
    {"directory offset outside", patched (one, one.size () - 6, one.size ())},
    {"directory signature", patched (one, cd, 0x02014B51)},
    {"name outside", patched (one, cd + 28, 60000, 2)},
    {"local header outside", patched (one, cd + 42, one.size () - 29)},
    {"local signature", patched (one, 0, 0x04034B51)},
    {"method 9", patched (one, cd + 10, 9, 2)},
    {"method 12", patched (one, cd + 10, 12, 2)},
    {"method 14", patched (one, cd + 10, 14, 2)},
    {"data outside", patched (one, cd + 20, one.size ())},
    {"inflates short", archive ({longu})},
    {"inflates long", archive ({shortu})},
    {"stream cut short", archive ({cut})},
    {"entries share their data", shared},
    // The 64-bit form of a one-entry archive: its central header at h, its
    // 64-bit extra field's values at h + 60 (u, c, local offset), the
    // 64-bit end record at r, its locator at r + 56.
    {"64-bit record outside", patched (one64, r + 64, 0x7FFFFFFF)},
    {"64-bit record signature", patched (one64, r, 0x06064B51)},
    {"64-bit record overlaps its locator", patched (one64, r + 64, r + 1)},
    {"64-bit count beyond the bytes", patched (one64, r + 36, 0x100)},
    {"64-bit directory offset outside", patched (one64, r + 48, one64.size ())},
    {"64-bit directory offset wraps", patched (one64, r + 52, 0xFFFFFFFF)},
    {"64-bit size outside", patched (one64, h + 72, 1)},
    {"64-bit size wraps", patched (one64, h + 72, 0xFFFFFFFF)},
    {"64-bit local offset outside", patched (one64, h + 76, one64.size () - 29)},
    {"64-bit local offset wraps", patched (one64, h + 80, 0xFFFFFFFF)},
    {"64-bit field cut short", patched (one64, h + 58, 16, 2)},
    {"64-bit field longer than the extra field", patched (one64, h + 58, 26, 2)},
    {"extra field outside", patched (one64, h + 30, 60000, 2)},
    {"64-bit size inflates beyond its data", patched (one64, h + 60, 0x7FFFFFFF)},
    {"64-bit size inflates short", patched (one64, h + 60, 18)},
    {"64-bit size beyond memory", archive64 ({vast}, false)},
  };
  for (const auto &r : rows)
    EXPECT_FALSE (read (r.bytes).ok) << r.what;
}

// 65535 entries over one deflated block: at a megabyte each this would ask
// for 65 GB; a kilobyte keeps the test harmless when the check is gone.
TEST (zip, overlapping)
{
  const std::string block = deflated (std::string (1 << 10, '\0'));
  std::string loc, cd;
  p32 (loc, 0x04034B50), p16 (loc, 20), p16 (loc, 0), p16 (loc, 8);
  p32 (loc, 0), p32 (loc, 0), p32 (loc, block.size ()), p32 (loc, 1 << 10);
  p16 (loc, 0), p16 (loc, 0);
  loc += block;
  for (unsigned i = 0; i < 65535; i++)
    {
      p32 (cd, 0x02014B50), p16 (cd, 20), p16 (cd, 20), p16 (cd, 0), p16 (cd, 8);
      p32 (cd, 0), p32 (cd, 0), p32 (cd, block.size ()), p32 (cd, 1 << 10);
      p16 (cd, 4), p16 (cd, 0), p16 (cd, 0), p16 (cd, 0), p16 (cd, 0), p32 (cd, 0), p32 (cd, 0);
      p32 (cd, i);
    }
  std::string bytes = loc + cd;
  p32 (bytes, 0x06054B50), p16 (bytes, 0), p16 (bytes, 0), p16 (bytes, 65535), p16 (bytes, 65535);
  p32 (bytes, cd.size ()), p32 (bytes, loc.size ()), p16 (bytes, 0);
  EXPECT_FALSE (read (bytes).ok);
}

TEST (zip, writes)
{
  const std::vector<std::pair<std::string, std::string>> list = {
    {"[Content_Types].xml", "types"}, {"_rels/.rels", ""}, {"3D/3dmodel.model", model}};
  const std::string z = writezip (list, "c");
  // The first local header, field by field; the empty entry is a valid
  // stream (two bytes, 03 00) with CRC 0.
  EXPECT_EQ (z.substr (0, 14), std::string ("PK\3\4\x14\0\0\0\x08\0\0\0\x21\0", 14));
  const std::size_t second = 30 + 19 + deflated ("types").size ();
  EXPECT_EQ (z.substr (second + 14, 12), std::string ("\0\0\0\0\2\0\0\0\0\0\0\0", 12));
  EXPECT_EQ (z.substr (second + 30 + 11, 2), std::string ("\3\0", 2));
  EXPECT_EQ (z.substr (z.size () - 22, 12), std::string ("PK\5\6\0\0\0\0\3\0\3\0", 12));
  const outcome o = read (z);
  ASSERT_TRUE (o.ok);
  EXPECT_EQ (o.got, parts (list.begin (), list.end ()));
  // Entries in list order.
  EXPECT_LT (z.find ("[Content_Types]"), z.find ("_rels/.rels"));
  EXPECT_LT (z.find ("_rels/.rels"), z.find ("3D/3dmodel"));
}

TEST (zip, toolarge)
{
  const std::string said = "c: the file is too large for ZIP without its 64-bit form.";
  const std::string incompressible = [] {
    std::string s;
    std::uint32_t x = 1;
    for (int i = 0; i < 4000; i++)
      s += char ((x = x * 1103515245 + 12345) >> 24);
    return s;
  }();
  struct
  {
    const char *what;
    std::vector<std::pair<std::string, std::string>> list;
    std::uint64_t limit;
  } rows[] = {
    {"content", {{"a", std::string (1001, 'a')}}, 1000},
    {"compressed", {{"a", incompressible}}, 4000},
    {"offset of a later entry", {{"a", incompressible}, {"b", ""}}, 4020},
    {"directory offset", {{"a", incompressible}}, 4030},
  };
  for (const auto &r : rows)
    {
      std::string err;
      try
        {
          writezip (r.list, "c", r.limit);
        }
      catch (const failure &f)
        {
          err = f.what ();
        }
      EXPECT_EQ (err, said) << r.what;
    }
  EXPECT_NO_THROW (writezip ({{"a", std::string (1000, 'a')}}, "c", 1000));
}

// Run as its own ctest entry: Python's zipfile and unzip must accept what we
// write, and both must be installed.
TEST (zip, DISABLED_clients)
{
  const std::string z = writezip (
    {{"[Content_Types].xml", "types"}, {"_rels/.rels", ""}, {"3D/3dmodel.model", model}}, "c");
  char path[] = "/tmp/meshzipXXXXXX";
  const int fd = mkstemp (path);
  ASSERT_GE (fd, 0);
  FILE *f = fdopen (fd, "wb");
  fwrite (z.data (), 1, z.size (), f);
  fclose (f);
  const std::string p = path;
  EXPECT_EQ (std::system (("/usr/bin/python3 -c \"import sys, zipfile; "
                           "z = zipfile.ZipFile(sys.argv[1]); "
                           "sys.exit(z.testzip() is not None or len(z.namelist()) != 3)\" "
                           + p)
                            .c_str ()),
             0);
  EXPECT_EQ (std::system (("unzip -tqq " + p).c_str ()), 0);
  std::remove (path);
}
