#include "zip.h"

#include <algorithm>
#include <climits>

#include <unistd.h>
#include <zlib.h>

#include "reporting.h"
#include "hugepages.h"

namespace mesh {

namespace {

std::uint32_t get16 (const char *p)
{
  const auto *u = reinterpret_cast<const unsigned char *> (p);
  return u[0] | (std::uint32_t (u[1]) << 8);
}

std::uint32_t get32 (const char *p)
{
  return get16 (p) | (get16 (p + 2) << 16);
}

std::uint64_t get64 (const char *p)
{
  return get32 (p) | (std::uint64_t (get32 (p + 4)) << 32);
}

// len bytes at off lie within the file of n bytes, without overflow.
bool within (std::uint64_t off, std::uint64_t len, std::uint64_t n)
{
  return off <= n && len <= n - off;
}

void put16 (std::string &s, std::uint32_t v)
{
  s += char (v & 0xFF);
  s += char ((v >> 8) & 0xFF);
}

void put32 (std::string &s, std::uint64_t v)
{
  put16 (s, std::uint32_t (v & 0xFFFF));
  put16 (s, std::uint32_t ((v >> 16) & 0xFFFF));
}

const std::uint32_t localsig = 0x04034B50, centralsig = 0x02014B50, endsig = 0x06054B50;
const std::uint32_t end64sig = 0x06064B50, locatorsig = 0x07064B50;
const std::uint32_t full32 = 0xFFFFFFFF;

// Ends a zlib stream on every way out, a bad_alloc from the output's
// growth included.
template <int (*end) (z_streamp)>
struct zstream
{
  z_stream z {};
  bool live = false;
  ~zstream ()
  {
    if (live)
      end (&z);
  }
};
using inflating = zstream<inflateEnd>;
using deflating = zstream<deflateEnd>;

// The 64-bit values of a central header's extra field [x, x + len): each
// 32-bit field that is full (u, c, then the local offset) is given there in
// that order. False when the field is cut short; fields without a 64-bit
// record keep their 32-bit values.
bool widened (const char *x, std::uint64_t len, std::uint64_t &u, std::uint64_t &c,
              std::uint64_t &local)
{
  while (len >= 4)
    {
      const std::uint32_t id = get16 (x), size = get16 (x + 2);
      if (size > len - 4)
        return false;
      if (id == 1)
        {
          std::uint64_t at = 0;
          for (std::uint64_t *v : {&u, &c, &local})
            if (*v == full32)
              {
                if (at + 8 > size)
                  return false;
                *v = get64 (x + 4 + at);
                at += 8;
              }
          return true;
        }
      x += 4 + size;
      len -= 4 + size;
    }
  return true;
}

// Raw inflate of exactly u bytes from c, handed to piece as they come.
// zlib's counters are 32 bits wide, so the input is fed in slices.
bool inflatestream (const char *in, std::uint64_t c, std::uint64_t u,
                    const std::function<void (const char *, std::size_t)> &piece)
{
  inflating stream;
  z_stream &z = stream.z;
  if (inflateInit2 (&z, -15) != Z_OK)
    return false;
  stream.live = true;
  const std::uint64_t slice = UINT_MAX;
  char buf[1 << 16];
  std::uint64_t fed = 0, made = 0;
  int rc;
  do
    {
      if (z.avail_in == 0 && fed < c)
        {
          z.next_in = reinterpret_cast<Bytef *> (const_cast<char *> (in + fed));
          z.avail_in = uInt (std::min (c - fed, slice));
          fed += z.avail_in;
        }
      z.next_out = reinterpret_cast<Bytef *> (buf);
      z.avail_out = sizeof buf;
      // Without finish mode, no progress (input cut short) is Z_BUF_ERROR.
      rc = inflate (&z, Z_NO_FLUSH);
      const std::uint64_t now = sizeof buf - z.avail_out;
      // A stream that goes on beyond u stops here, before it is kept.
      if (now > u - made)
        rc = Z_DATA_ERROR;
      else if (now > 0)
        {
          piece (buf, now);
          made += now;
        }
    }
  while (rc == Z_OK);
  return rc == Z_STREAM_END && made == u;
}

// The whole of u bytes in one string reserved for all of them at once: a
// string that grew by doubling would copy the text and, while it moves,
// hold one and a half times it. The caller has bounded u by the densest
// packing of c bytes, and reserving touches no page. A size beyond the
// machine's memory, which no reservation may get, is not taken on trust:
// the first reservation is then bounded by what text packs to, and the
// string grows as its stream proves itself.
bool inflated (const char *in, std::uint64_t c, std::uint64_t u, std::string &out)
{
  const long pages = sysconf (_SC_PHYS_PAGES), pagesize = sysconf (_SC_PAGESIZE);
  const std::uint64_t memory =
    pages > 0 && pagesize > 0 ? std::uint64_t (pages) * std::uint64_t (pagesize) : 0;
  out.clear ();
  out.reserve (u <= memory ? u : std::min<std::uint64_t> (u, 64 * c + 1024));
  hugepages (out.data (), out.capacity ());
  return inflatestream (in, c, u, [&] (const char *p, std::size_t n) { out.append (p, n); });
}

}

std::vector<zipentry> zipentries (const char *p, std::size_t n, const std::function<void ()> &bad)
{
  auto fail = [&] () {
    bad ();
    throw failure ("");
  };
  if (n < 22)
    fail ();
  std::uint64_t end = n - 22;
  bool found = false;
  for (std::uint64_t k = 0; k < 65536 && k <= n - 22; k++)
    if (get32 (p + (n - 22 - k)) == endsig)
      {
        end = n - 22 - k;
        found = true;
        break;
      }
  if (! found)
    fail ();
  std::uint64_t count = get16 (p + end + 10);
  std::uint64_t at = get32 (p + end + 16);
  // The 64-bit end record, named by the locator just before the end record,
  // holds the count and the offset when their 32-bit fields are full.
  if (end >= 20 && get32 (p + end - 20) == locatorsig)
    {
      const std::uint64_t rec = get64 (p + end - 20 + 8);
      if (! within (rec, 56, end - 20) || get32 (p + rec) != end64sig)
        fail ();
      if (count == 0xFFFF)
        count = get64 (p + rec + 32);
      if (at == full32)
        at = get64 (p + rec + 48);
    }
  // Every central header takes 46 bytes at least: a count beyond that is
  // refused before anything is sized by it.
  if (count > n / 46)
    fail ();
  std::vector<zipentry> entries;
  entries.reserve (count);
  for (std::uint64_t i = 0; i < count; i++)
    {
      if (! within (at, 46, n) || get32 (p + at) != centralsig)
        fail ();
      const char *h = p + at;
      zipentry e;
      e.method = get16 (h + 10);
      e.c = get32 (h + 20);
      e.u = get32 (h + 24);
      const std::uint64_t namelen = get16 (h + 28), extra = get16 (h + 30),
                          comment = get16 (h + 32);
      std::uint64_t local = get32 (h + 42);
      if (! within (at + 46, namelen, n))
        fail ();
      if (e.c == full32 || e.u == full32 || local == full32)
        if (! within (at + 46 + namelen, extra, n)
            || ! widened (h + 46 + namelen, extra, e.u, e.c, local))
          fail ();
      if (! within (local, 30, n))
        fail ();
      e.name.assign (h + 46, namelen);
      const char *l = p + local;
      if (get32 (l) != localsig)
        fail ();
      // The local header's own lengths: its extra field may hold 64-bit
      // sizes that the central directory's replace.
      e.start = local + 30 + get16 (l + 26) + get16 (l + 28);
      if ((e.method != 0 && e.method != 8) || ! within (e.start, e.c, n))
        fail ();
      if (e.method == 8 && e.u > e.c * 1032 + 1024)
        fail ();
      entries.push_back (std::move (e));
      at += 46 + namelen + extra + comment;
    }
  // Each entry is bounded by its own data, the archive is not: entries that
  // share their data would multiply it, so no two ranges may overlap.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  for (const zipentry &e : entries)
    if (e.c > 0)
      ranges.emplace_back (e.start, e.start + e.c);
  std::sort (ranges.begin (), ranges.end ());
  for (std::size_t i = 1; i < ranges.size (); i++)
    if (ranges[i].first < ranges[i - 1].second)
      fail ();
  return entries;
}

bool zipcontent (const char *p, const zipentry &e, std::string &out)
{
  if (e.method == 0)
    {
      out.assign (p + e.start, e.c);
      return true;
    }
  return inflated (p + e.start, e.c, e.u, out);
}

bool zippieces (const char *p, const zipentry &e,
                const std::function<void (const char *, std::size_t)> &piece)
{
  if (e.method == 0)
    {
      piece (p + e.start, e.c);
      return true;
    }
  return inflatestream (p + e.start, e.c, e.u, piece);
}

parts readzip (const char *p, std::size_t n, const std::function<void ()> &bad)
{
  parts out;
  for (const zipentry &e : zipentries (p, n, bad))
    {
      std::string content;
      if (! zipcontent (p, e, content))
        {
          bad ();
          throw failure ("");
        }
      out[e.name] = std::move (content);
    }
  return out;
}

std::string writezip (const std::vector<std::pair<std::string, std::string>> &list,
                      const std::string &caller, std::uint64_t limit)
{
  auto toolarge = [&] () {
    callerfails (caller, "the file is too large for ZIP without its 64-bit form.");
  };
  if (list.size () > 0xFFFF || list.size () > limit)
    toolarge ();
  // The whole archive in one reservation: a bound of deflate's worst case
  // for each entry, its headers twice and the end record. Reserving touches
  // no page, and the entries are packed straight into it: nothing moves.
  std::uint64_t most = 22;
  for (const auto &[name, content] : list)
    most += 30 + 46 + 2 * name.size () + content.size () + content.size () / 1000 + 64;
  std::string local, central;
  local.reserve (most);
  hugepages (local.data (), local.capacity ());
  for (const auto &[name, content] : list)
    {
      // Before compressing: zlib's counters are 32 bits wide too.
      if (content.size () > limit || local.size () > limit || name.size () > 0xFFFF)
        toolarge ();
      const std::uint32_t crc = std::uint32_t (
        crc32 (0, reinterpret_cast<const Bytef *> (content.data ()), uInt (content.size ())));
      const std::uint64_t offset = local.size ();
      // Structured bindings cannot be captured before C++20.
      const std::uint64_t size = content.size ();
      const std::uint32_t namesize = std::uint32_t (name.size ());
      std::uint64_t packed = 0;
      auto common = [&] (std::string &s) {
        put16 (s, 20);      // version needed
        put16 (s, 0);       // flags
        put16 (s, 8);       // deflate
        put16 (s, 0);       // 00:00:00
        put16 (s, 0x0021);  // 1 January 1980
        put32 (s, crc);
        put32 (s, packed);
        put32 (s, size);
        put16 (s, namesize);
        put16 (s, 0);  // extra
      };
      // The compressed size is known once packed: set at its place after.
      put32 (local, localsig);
      common (local);
      local += name;
      deflating stream;
      z_stream &z = stream.z;
      // Level 4: on model text the default level's longer searches take
      // twice the time and gain a few per cent of size, or none.
      if (deflateInit2 (&z, 4, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        callerfails (caller, "zlib could not compress.");
      stream.live = true;
      char none = 0;
      z.next_in =
        reinterpret_cast<Bytef *> (const_cast<char *> (content.empty () ? &none : content.data ()));
      z.avail_in = uInt (content.size ());
      // In slices: a buffer of the worst-case size up front would touch as
      // many fresh pages as the content has.
      char slice[1 << 16];
      int rc;
      do
        {
          z.next_out = reinterpret_cast<Bytef *> (slice);
          z.avail_out = sizeof slice;
          rc = deflate (&z, Z_FINISH);
          local.append (slice, sizeof slice - z.avail_out);
        }
      while (rc == Z_OK);
      packed = z.total_out;
      if (rc != Z_STREAM_END)
        callerfails (caller, "zlib could not compress.");
      std::string field;
      put32 (field, packed);
      local.replace (offset + 18, 4, field);
      put32 (central, centralsig);
      put16 (central, 20);  // made by
      common (central);
      put16 (central, 0);  // comment
      put16 (central, 0);  // disk
      put16 (central, 0);  // internal attributes
      put32 (central, 0);  // external attributes
      put32 (central, offset);
      central += name;
    }
  // Covers the last compressed size too: it lies inside the local part.
  if (local.size () > limit || central.size () > limit)
    toolarge ();
  std::string out = std::move (local);
  const std::uint64_t cdoffset = out.size ();
  out += central;
  put32 (out, endsig);
  put16 (out, 0);
  put16 (out, 0);
  put16 (out, std::uint32_t (list.size ()));
  put16 (out, std::uint32_t (list.size ()));
  put32 (out, central.size ());
  put32 (out, cdoffset);
  put16 (out, 0);
  return out;
}

}
