#include "xmltags.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace mesh {

namespace {

// Which bytes are white space, '"' or '\'': one look per byte of a tag.
enum : unsigned char { iswhite = 1, isquote = 2 };
const std::array<unsigned char, 256> kinds = [] () {
  std::array<unsigned char, 256> k {};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
    k[c] = iswhite;
  k['"'] = k['\''] = isquote;
  return k;
}();

bool white (char c)
{
  return kinds[static_cast<unsigned char> (c)] & iswhite;
}

// Byte by byte: names are short, shorter than a call to memchr is long.
const char *local (const char *p, const char *end)
{
  for (const char *c = p; c < end; c++)
    if (*c == ':')
      return c + 1;
  return p;
}

// Where pattern first starts at or after p, or end.
const char *find (const char *p, const char *end, const char *pattern)
{
  const std::size_t n = std::strlen (pattern);
  for (; p + n <= end; p++)
    {
      p = static_cast<const char *> (std::memchr (p, pattern[0], end - p));
      if (! p || p + n > end)
        return end;
      if (std::memcmp (p, pattern, n) == 0)
        return p;
    }
  return end;
}

bool starts (const char *p, const char *end, const char *word)
{
  const std::size_t n = std::strlen (word);
  return std::size_t (end - p) >= n && std::memcmp (p, word, n) == 0;
}

void utf8 (std::string &out, unsigned long c)
{
  if (c > 0x10FFFF)
    c = 0xFFFD;
  if (c < 0x80)
    out += char (c);
  else if (c <= 0x7FF)
    {
      out += char (0xC0 | c >> 6);
      out += char (0x80 | (c & 0x3F));
    }
  else if (c <= 0xFFFF)
    {
      out += char (0xE0 | c >> 12);
      out += char (0x80 | (c >> 6 & 0x3F));
      out += char (0x80 | (c & 0x3F));
    }
  else
    {
      out += char (0xF0 | c >> 18);
      out += char (0x80 | (c >> 12 & 0x3F));
      out += char (0x80 | (c >> 6 & 0x3F));
      out += char (0x80 | (c & 0x3F));
    }
}

}

int digit (char c, int base)
{
  int d = c >= '0' && c <= '9'   ? c - '0'
          : c >= 'a' && c <= 'f' ? c - 'a' + 10
          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                 : 99;
  return d < base ? d : -1;
}

namespace {

void setattr (xmltag &tag, std::string name, std::string value)
{
  for (auto &a : tag.attrs)
    if (a.first == name)
      {
        a.second = std::move (value);
        return;
      }
  tag.attrs.emplace_back (std::move (name), std::move (value));
}

}

const std::string *attrof (const xmltag &tag, const char *name)
{
  for (const auto &a : tag.attrs)
    if (a.first == name)
      return &a.second;
  return nullptr;
}

std::string xmldecoded (const char *p, const char *end)
{
  std::string out;
  out.reserve (end - p);
  while (p < end)
    {
      const char *amp = static_cast<const char *> (std::memchr (p, '&', end - p));
      if (! amp)
        {
          out.append (p, end);
          break;
        }
      out.append (p, amp);
      const char *semi = static_cast<const char *> (std::memchr (amp, ';', end - amp));
      if (! semi)
        {
          out.append (amp, end);
          break;
        }
      const std::string name (amp + 1, semi);
      static const struct
      {
        const char *name;
        char c;
      } named[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
      bool done = false;
      for (const auto &e : named)
        if (name == e.name)
          {
            out += e.c;
            done = true;
          }
      if (! done && ! name.empty () && name[0] == '#')
        {
          const bool hex = name.size () > 1 && (name[1] == 'x' || name[1] == 'X');
          const int base = hex ? 16 : 10;
          unsigned long c = 0;
          // Saturates: anything beyond the last code point is U+FFFD anyway.
          for (std::size_t i = hex ? 2 : 1; i < name.size () && digit (name[i], base) >= 0; i++)
            c = c > 0x10FFFF ? c : c * base + digit (name[i], base);
          utf8 (out, c);
          done = true;
        }
      if (! done)
        out.append (amp, semi + 1);
      p = semi + 1;
    }
  return out;
}

namespace {

// The scan of [p, end) as xmlscan makes it. When the text goes on beyond
// end (last is false), it stops before the first construct whose end it
// cannot yet see, and returns where that construct begins; otherwise it
// returns end.
const char *scan (const char *p, const char *const end, bool last, xmlraw &tag,
                  const std::function<void (const xmlraw &)> &each)
{
  // An opener cut short ("<!-", "<![CD") is taken for a declaration, whose
  // '>' it lacks as well: it waits like any construct without its end.
  while ((p = static_cast<const char *> (std::memchr (p, '<', end - p))))
    {
      if (p + 1 < end && (p[1] == '!' || p[1] == '?'))
        {
          const char *const pattern = starts (p, end, "<!--")        ? "-->"
                                      : starts (p, end, "<![CDATA[") ? "]]>"
                                                                     : ">";
          const char *const to = find (p, end, pattern);
          if (to == end && ! last)
            return p;
          p = to == end ? end : to + std::strlen (pattern);
          continue;
        }
      // The end: the first '>' outside quotes; a quote left open runs to
      // the end of the text.
      const char *close = p + 1;
      for (; close < end && *close != '>'; close++)
        if (kinds[static_cast<unsigned char> (*close)] & isquote)
          {
            const void *q = std::memchr (close + 1, *close, end - close - 1);
            if (! q)
              {
                close = end;
                break;
              }
            close = static_cast<const char *> (q);
          }
      if (close == end && ! last)
        return p;
      const char *v = p + 1, *stop = close;
      tag.attrs.clear ();
      tag.close = v < stop && *v == '/';
      if (tag.close)
        v++;
      tag.empty = v < stop && stop[-1] == '/';
      if (tag.empty)
        stop--;
      const char *q = v;
      while (q < stop && ! white (*q))
        q++;
      tag.name = {local (v, q), q};
      while (q < stop)
        {
          while (q < stop && white (*q))
            q++;
          const char *n = q;
          while (q < stop && *q != '=' && ! white (*q))
            q++;
          const char *nend = q;
          while (q < stop && (*q == '=' || white (*q)))
            q++;
          if (q < stop && (*q == '"' || *q == '\''))
            {
              const char *vend = static_cast<const char *> (std::memchr (q + 1, *q, stop - q - 1));
              if (! vend)
                vend = stop;
              const char *ln = local (n, nend);
              if (nend > ln)
                tag.attrs.push_back ({{ln, nend}, {q + 1, vend}});
              q = vend < stop ? vend + 1 : stop;
            }
        }
      each (tag);
      p = close < end ? close + 1 : end;
    }
  return end;
}

}

void xmlscan (const char *p, const char *end, const std::function<void (const xmlraw &)> &each)
{
  xmlraw tag;
  scan (p, end, true, tag, each);
}

void xmlscan (const std::string &text, const std::function<void (const xmlraw &)> &each)
{
  xmlscan (text.data (), text.data () + text.size (), each);
}

xmlstream::xmlstream (std::function<void (const xmlraw &)> each, std::size_t least)
  : each (std::move (each)), least (least), next (least)
{ }

void xmlstream::feed (const char *p, std::size_t n)
{
  window.append (p, n);
  if (window.size () < next)
    return;
  const char *from = window.data ();
  const std::size_t done = scan (from, from + window.size (), false, tag, each) - from;
  window.erase (0, done);
  // A construct longer than a piece is scanned again only once the text
  // after it has doubled: the cost stays linear however long it is.
  next = std::max (2 * window.size (), least);
}

void xmlstream::finish ()
{
  scan (window.data (), window.data () + window.size (), true, tag, each);
  window.clear ();
}

void xmlcook (const xmlraw &raw, xmltag &tag)
{
  tag.name.assign (raw.name.p, raw.name.end);
  tag.attrs.clear ();
  for (const auto &[n, v] : raw.attrs)
    setattr (tag, std::string (n.p, n.end), xmldecoded (v.p, v.end));
  tag.close = raw.close;
  tag.empty = raw.empty;
}

void xmltags (const std::string &text, const std::function<void (const xmltag &)> &each)
{
  xmltag tag;
  xmlscan (text, [&] (const xmlraw &raw) {
    xmlcook (raw, tag);
    each (tag);
  });
}

}
