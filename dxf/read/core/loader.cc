#include "loader.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

#include "ascii.h"
#include "failure.h"
#include "filetexts.h"
#include "hugepages.h"
#include "scan.h"
#include "utf8.h"
#include "wholefile.h"

namespace dxf {

namespace {

// Case-insensitive match of a trimmed value against a word, without
// building a folded copy.
bool is (std::string_view value, std::string_view word)
{
  return sameword (trimmed (value), word);
}

[[noreturn]] void fail (const std::string &caller, const std::string &path, const char *before,
                        const std::string &after)
{
  std::string m = before;
  m += shownpath (path);
  m += after;
  throw failure (said (caller, m));
}

bool highbytes (std::string_view t)
{
  for (char c : t)
    if (static_cast<unsigned char> (c) >= 128)
      return true;
  return false;
}

bool escaped (std::string_view t)
{
  return t.find ("\\U+") != std::string_view::npos;
}

// The Western code page (Windows 1252): Latin-1 but for 0x80 to 0x9F. The
// five bytes it leaves free stand for the C1 controls of their value, as
// browsers read them.
std::string westerntext (std::string_view t)
{
  static const unsigned short c1[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  out.reserve (t.size () + t.size () / 2);
  for (char ch : t)
    {
      const unsigned char c = ch;
      if (c >= 0x80 && c < 0xA0)
        pututf8 (out, c1[c - 0x80]);
      else
        pututf8 (out, c);
    }
  return out;
}

bool alldigits (std::string_view t)
{
  if (t.empty ())
    return false;
  for (char c : t)
    if (c < '0' || c > '9')
      return false;
  return true;
}

const double mm[] = {
  1,
  25.4,
  304.8,
  1609344,
  1,
  10,
  1000,
  1000000,
  2.54e-05,
  0.0254,
  914.4,
  1e-07,
  1e-06,
  0.001,
  100,
  10000,
  100000,
  1e+12,
  149597870700000,
  9.4607304725808e+18,
  3.085677581491367e+19,
  304.8006096012192,
  25.4000508001016,
  914.4018288036576,
  1609347.2186944373,
};

}

double unitscale (int code)
{
  if (code < 0 || code >= static_cast<int> (sizeof mm / sizeof mm[0]))
    return 0;
  return mm[code];
}

std::string iconvname (std::string_view declared)
{
  const std::string name = uppered (trimmed (declared));
  const std::string_view v (name);
  // ANSI_nnn and DOSnnn are Windows and DOS code pages by number.
  for (std::string_view prefix : {"ANSI_", "DOS"})
    if (v.substr (0, prefix.size ()) == prefix && alldigits (v.substr (prefix.size ())))
      {
        const std::string_view n = v.substr (prefix.size ());
        // Johab is the one of them iconv knows by name only.
        return n == "1361" ? std::string ("JOHAB") : "CP" + std::string (n);
      }
  if ((v.substr (0, 8) == "ISO8859-" || v.substr (0, 8) == "ISO8859_") && alldigits (v.substr (8)))
    return "ISO-8859-" + std::string (v.substr (8));
  static const struct
  {
    const char *dxf, *iconv;
  } names[] = {
    {"ASCII", "CP1252"},  // files that say ASCII and hold more are Western
    {"MAC-ROMAN", "MACINTOSH"}, {"BIG5", "CP950"},
    {"KSC5601", "CP949"},       {"GB2312", "CP936"},  // as its writers mean it: GBK, a superset
    {"UTF8", "UTF-8"},
  };
  for (const auto &r : names)
    if (v == r.dxf)
      return r.iconv;
  return name;
}

std::string unescape (const std::string &t)
{
  std::string out;
  out.reserve (t.size ());
  std::size_t i = 0;
  while (i < t.size ())
    {
      unsigned v, low;
      if (! escapeat (t, i, v))
        {
          out += t[i++];
          continue;
        }
      if (v >= 0xD800 && v <= 0xDBFF && escapeat (t, i + 7, low) && low >= 0xDC00 && low <= 0xDFFF)
        {
          pututf8 (out, 0x10000 + (v - 0xD800) * 1024 + (low - 0xDC00));
          i += 14;
        }
      else
        {
          // A surrogate without its partner is no character: U+FFFD.
          pututf8 (out, v);
          i += 7;
        }
    }
  return out;
}

void Reader::load (const std::string &file, const std::string &caller)
{
  path = file;
  // A NUL would make the operating system see a different, shorter name.
  if (file.find ('\0') != std::string::npos)
    fail (caller, file, "'", "' is not a file.");
  std::string text;
  switch (readwhole (file, text))
    {
    case fileresult::ok:
      break;
    case fileresult::notregular:
      fail (caller, file, "'", "' is not a file.");
    default:
      fail (caller, file, "cannot find file '", "'.");
    }
  parse (file, std::move (text), caller);
}

void Reader::parse (const std::string &file, std::string text, const std::string &caller)
{
  path = file;
  this->caller = caller;
  decoded.clear ();
  resolved.reset ();
  held.push_back (std::make_shared<const std::string> (std::move (text)));
  std::string_view all (*held.back ());
  if (all.substr (0, 3) == "\xEF\xBB\xBF")
    all.remove_prefix (3);
  if (all.substr (0, 18) == "AutoCAD Binary DXF")
    fail (caller, path, "'", "' is a binary DXF; only ASCII DXF is read.");
  if (all.empty ())
    fail (caller, path, "'", "' is empty.");

  tokenize (all);
  int units = 0;
  const std::size_t n = pairs.size ();
  std::size_t i = 0;
  while (i < n)
    {
      if (! (pairs[i].code == 0 && is (pairs[i].value, "SECTION") && i + 1 < n
             && pairs[i + 1].code == 2))
        {
          i++;
          continue;
        }
      const std::string name = uppered (trimmed (pairs[i + 1].value));
      const std::size_t a = i + 2;
      std::size_t b = a;
      while (b < n && ! (pairs[b].code == 0 && is (pairs[b].value, "ENDSEC")))
        b++;
      i = b + 1;
      if (name == "HEADER")
        readheader (a, b, units);
      else if (name == "TABLES")
        readtables (a, b);
      else if (name == "BLOCKS")
        readblocks (a, b);
      else if (name == "ENTITIES")
        readentities (a, b);
      else if (name == "OBJECTS")
        readobjects (a, b);
    }
  setscale (units);
  relink ();
  decodenames ();
}

// One pass over the text: each pair's value stays a view into it, and the
// text stays with the reader. Sized from the line ends present.
void Reader::tokenize (std::string_view all)
{
  pairs.clear ();
  {
    std::size_t n = 1;
    for (const char *p = all.data (), *e = p + all.size ();
         (p = static_cast<const char *> (std::memchr (p, '\n', e - p))); p++)
      n++;
    // A span indexes pairs in 32 bits; a file of more lines than that is
    // too large to hold, as one that does not fit in memory.
    if (n / 2 + 1 >= UINT32_MAX)
      fail (caller, path, "cannot find file '", "'.");
    pairs.reserve (n / 2 + 1);
    hugepages (pairs.data (), pairs.capacity () * sizeof (Pair));
  }
  const char *at = all.data (), *const end = at + all.size ();
  auto nextline = [&at, end] (std::string_view &line) {
    if (at == end)
      return false;
    const char *lf = static_cast<const char *> (std::memchr (at, '\n', end - at));
    const char *stop = lf ? lf : end;
    line = std::string_view (at, stop - at);
    if (! line.empty () && line.back () == '\r')
      line.remove_suffix (1);
    at = lf ? lf + 1 : end;
    return true;
  };
  // A bad code is reported only once the lines are known to pair up, as
  // a file cut short says so first.
  std::size_t line = 0, bad = 0;
  std::string_view codeline, value;
  while (nextline (codeline))
    {
      line++;
      if (! nextline (value))
        {
          if (! trimmed (codeline).empty ())
            fail (caller, path, "'", "' is malformed; group codes and values do not pair up.");
          break;
        }
      int code = 0;
      if (! readcode (codeline, code) && ! bad)
        bad = line;
      line++;
      pairs.push_back ({code, value});
      // Anything after the end marker is never looked at.
      if (trimmed (codeline) == "0" && is (value, "EOF"))
        break;
      if (hooks.poll && pairs.size () % 65536 == 0)
        hooks.poll ();
    }
  if (bad)
    fail (caller, path, "'",
          "' is malformed; line " + std::to_string (bad) + " is not a group code.");
}

void Reader::readheader (std::size_t a, std::size_t b, int &units)
{
  for (std::size_t k = a; k + 1 < b; k++)
    {
      if (pairs[k].code != 9)
        continue;
      const std::string var = uppered (trimmed (pairs[k].value));
      const std::string_view value = pairs[k + 1].value;
      if (var == "$ACADVER")
        acadver = uppered (trimmed (value));
      else if (var == "$INSUNITS")
        units = readint (value);
      else if (var == "$DWGCODEPAGE")
        codepage = trim (value);
    }
}

void Reader::readtables (std::size_t a, std::size_t b)
{
  spans (
    pairs, a, b,
    [this] (Span sp) {
      if (! is (pairs[sp.begin].value, "LAYER"))
        return;
      const Rec r = dxf::record (pairs, sp);
      Lay l;
      l.name = trim (r.str (2, ""));
      if (l.name.empty ())
        return;
      const int c = toint (r.num (62, 7));
      l.visible = c >= 0 && ! (toint (r.num (70, 0)) & 1);
      const long long m = c < 0 ? -static_cast<long long> (c) : c;
      l.colour = m >= 1 && m <= 255 ? static_cast<int> (m) : 7;
      l.linetype = trim (r.str (6, ""));
      if (l.linetype.empty () || sameword (l.linetype, "CONTINUOUS"))
        l.linetype = "CONTINUOUS";
      l.plot = r.has (290) ? r.num (290, 0) != 0 : true;
      l.lineweight = r.has (370) ? toint (r.num (370, 0)) : -3;
      layers.push_back (std::move (l));
    },
    hooks.poll);
}

void Reader::readblocks (std::size_t a, std::size_t b)
{
  Blk *current = nullptr;
  spans (
    pairs, a, b,
    [this, &current] (Span sp) {
      const std::string_view type = pairs[sp.begin].value;
      if (is (type, "BLOCK"))
        {
          const Rec r = dxf::record (pairs, sp);
          Blk k;
          k.name = trim (r.str (2, ""));
          k.x = r.num (10, 0);
          k.y = r.num (20, 0);
          blocks.push_back (std::move (k));
          current = &blocks.back ();
        }
      else if (is (type, "ENDBLK"))
        current = nullptr;
      else if (current)
        current->entities.spans.push_back (sp);
    },
    hooks.poll);
}

void Reader::readentities (std::size_t a, std::size_t b)
{
  // Broken exports repeat the section; every one of them counts, in
  // file order. Counted first: grown by doubling, the list would need
  // up to twice its final size.
  std::size_t starts = 0;
  for (std::size_t k = a; k < b; k++)
    starts += pairs[k].code == 0;
  entities.spans.reserve (entities.spans.size () + starts);
  spans (
    pairs, a, b, [this] (Span sp) { entities.spans.push_back (sp); }, hooks.poll);
}

void Reader::readobjects (std::size_t a, std::size_t b)
{
  spans (
    pairs, a, b,
    [this] (Span sp) {
      if (! is (pairs[sp.begin].value, "GROUP"))
        return;
      Rec r = dxf::record (pairs, sp);
      if (r.xdata.empty ())
        return;
      Grp g;
      for (const Pair &p : r.pairs)
        if (p.code == 340)
          g.handles.push_back (uppered (trimmed (p.value)));
      g.xdata = std::move (r.xdata);
      groups.push_back (std::move (g));
    },
    hooks.poll);
}

void Reader::setscale (int units)
{
  scale = unitscale (units);
  if (scale == 0)
    {
      if (hooks.warn)
        hooks.warn (said (caller, "'" + shownpath (path) + "' declares $INSUNITS "
                                    + std::to_string (units)
                                    + ", which DXF does not define; it is read in millimetres."));
      scale = 1;
    }
}

void Reader::decodenames ()
{
  // Block names are decoded once, in place: a record's pairs only view
  // their values. Layer and linetype are decoded as each record is made.
  auto blocknames = [this] (const Recs &recs) {
    for (Span sp : recs.spans)
      {
        const std::string_view type = pairs[sp.begin].value;
        if (! is (type, "INSERT") && ! is (type, "DIMENSION"))
          continue;
        // Only a name decoding can change sends its record to be walked.
        bool changes = false;
        for (std::size_t k = sp.begin + 1; k < sp.end && ! changes; k++)
          changes = pairs[k].code == 2 && (highbytes (pairs[k].value) || escaped (pairs[k].value));
        if (! changes)
          continue;
        for (std::size_t k : ownpairs (pairs, sp))
          if (pairs[k].code == 2)
            {
              std::string d = decode (std::string (pairs[k].value));
              if (d != pairs[k].value)
                pairs[k].value = keep (std::move (d));
            }
      }
  };
  blocknames (entities);
  for (Blk &k : blocks)
    {
      blocknames (k.entities);
      k.name = decode (k.name);
    }
  for (Lay &l : layers)
    {
      l.name = decode (l.name);
      l.linetype = decode (l.linetype);
    }
}

Rec Reader::record (Span s) const
{
  Rec r = dxf::record (pairs, s);
  r.layer = name (r.layer);
  r.linetype = name (r.linetype);
  return r;
}

std::string Reader::name (const std::string &text) const
{
  if (! highbytes (text) && ! escaped (text))
    return text;
  const auto f = decoded.find (text);
  if (f != decoded.end ())
    return f->second;
  return decoded.emplace (text, decode (text)).first->second;
}

// A member of Reader itself would be left behind by its moves.
static_assert (sizeof (Reader) == sizeof (Contents), "Reader's data belongs in Contents");

void Reader::relink ()
{
  entities.from = this;
  for (Blk &k : blocks)
    k.entities.from = this;
}

Rec Recs::operator[] (std::size_t i) const
{
  return from->record (spans[i]);
}

Rec Recs::at (std::size_t i) const
{
  if (i >= spans.size ())
    throw std::out_of_range ("Recs::at");
  return (*this)[i];
}

std::string_view Recs::type (std::size_t i) const
{
  return trimmed (from->pairs[spans[i].begin].value);
}

std::string_view Reader::keep (std::string text)
{
  held.push_back (std::make_shared<const std::string> (std::move (text)));
  return *held.back ();
}

std::string Reader::decode (const std::string &text) const
{
  std::string t = text;
  if (highbytes (t) && acadver < "AC1021")
    {
      // Files before R2007 that name no code page were written in the
      // Western one nearly always; other readers take it too. Where iconv
      // fails, the Western one is decoded here, where every byte stands for
      // a character.
      const std::string &from = page ();
      std::string out;
      if (from.empty () || ! hooks.recode || ! hooks.recode (t, from, out))
        out = westerntext (t);
      t = std::move (out);
    }
  if (escaped (t))
    t = unescape (t);
  return mendutf8 (std::move (t));
}

const std::string &Reader::page () const
{
  if (resolved)
    return *resolved;
  std::string name = iconvname (codepage.empty () ? std::string ("ANSI_1252") : codepage);
  // iconv opens a code page whatever the text, so one letter tells
  // whether it knows the name.
  std::string probe;
  if (name != "CP1252" && hooks.recode && ! hooks.recode ("A", name, probe))
    {
      if (hooks.warn)
        hooks.warn (said (caller, "'" + shownpath (path) + "' declares $DWGCODEPAGE "
                                    + mendutf8 (codepage)
                                    + ", which is not a known code page; its texts are read as "
                                      "ANSI_1252."));
      name.clear ();
    }
  return *(resolved = std::move (name));
}

}
