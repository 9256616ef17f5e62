#include "records.h"

#include <algorithm>

#include "ascii.h"
#include "scan.h"
#include "utf8.h"

namespace dxf {

namespace {

const Pair *first (const std::vector<Pair> &pairs, int code)
{
  for (const Pair &p : pairs)
    if (p.code == code)
      return &p;
  return nullptr;
}

// The fields a record takes from its own pairs; the last pair of a code wins.
void setfield (Rec &r, const Pair &p)
{
  switch (p.code)
    {
    case 5:
    case 105:
      r.handle = uppered (trimmed (p.value));
      break;
    case 8:
      r.layer = trim (p.value);
      break;
    case 6:
      r.linetype = trim (p.value);
      break;
    case 62:
      r.colour = readint (p.value);
      break;
    case 370:
      r.lineweight = readint (p.value);
      break;
    case 67:
      r.paperspace = readint (p.value) == 1;
      break;
    default:
      break;
    }
}

// The records that belong to the record before them rather than stand on
// their own.
bool detached (std::string_view type)
{
  type = trimmed (type);
  return sameword (type, "VERTEX") || sameword (type, "SEQEND") || sameword (type, "ATTRIB");
}

std::size_t nextrecord (const std::vector<Pair> &pairs, std::size_t i, std::size_t b)
{
  for (i++; i < b && pairs[i].code != 0; i++)
    ;
  return i;
}

// Makes r from the record at pairs[i] (its code 0 pair) up to the next
// record or b, calling own(k) for each pair r keeps as its own; returns
// where the next record starts.
template <class Own>
std::size_t build (const std::vector<Pair> &pairs, std::size_t i, std::size_t b, Rec &r, Own own)
{
  // The type is shown in skip labels: never other than UTF-8.
  r.type = mendutf8 (uppered (trimmed (pairs[i].value)));
  // Sized once: most records keep every pair up to the next record.
  const std::size_t end = nextrecord (pairs, i, b);
  r.pairs.reserve (end - i - 1);
  // Both states belong to one record: an application group or extended
  // data left open ends with it.
  bool xdata = false, ours = false, appgroup = false;
  for (i++; i < end; i++)
    {
      const Pair &p = pairs[i];
      if (p.code == 1001)
        {
          xdata = true;
          ours = trimmed (p.value) == "TAVORINE";
          if (ours)
            r.xdata.push_back ({p.code, "TAVORINE"});
        }
      else if (xdata)
        {
          if (ours)
            r.xdata.push_back (p);
        }
      else if (p.code == 102)
        appgroup = ! p.value.empty () && p.value[0] == '{';
      else if (! appgroup)
        {
          setfield (r, p);
          r.pairs.push_back (p);
          own (i);
        }
    }
  return end;
}

}

double pairnum (const Pair &p)
{
  double x = 0;
  return readnum (p.value, x) ? x : 0;
}

bool Rec::has (int code) const
{
  return first (pairs, code) != nullptr;
}

std::string Rec::str (int code, const std::string &def) const
{
  const Pair *p = first (pairs, code);
  return p ? std::string (p->value) : def;
}

double Rec::num (int code, double def) const
{
  const Pair *p = first (pairs, code);
  double x;
  return p && readnum (p->value, x) ? x : def;
}

V3 Rec::pt (int code, V3 def) const
{
  if (! has (code))
    return def;
  return {num (code, 0), num (code + 10, 0), num (code + 20, 0)};
}

Rec record (const std::vector<Pair> &pairs, Span s)
{
  Rec r;
  const std::size_t b = std::min<std::size_t> (s.end, pairs.size ());
  if (s.begin >= b)
    return r;
  std::size_t i = build (pairs, s.begin, b, r, [] (std::size_t) {});
  const bool parent = r.type == "POLYLINE" || r.type == "INSERT";
  while (i < b)
    if (parent && sameword (trimmed (pairs[i].value), "VERTEX"))
      {
        Rec v;
        i = build (pairs, i, b, v, [] (std::size_t) {});
        r.children.push_back (std::move (v));
      }
    else
      i = nextrecord (pairs, i, b);
  return r;
}

std::vector<std::size_t> ownpairs (const std::vector<Pair> &pairs, Span s)
{
  std::vector<std::size_t> out;
  const std::size_t b = std::min<std::size_t> (s.end, pairs.size ());
  if (s.begin < b)
    {
      Rec r;
      build (pairs, s.begin, b, r, [&out] (std::size_t k) { out.push_back (k); });
    }
  return out;
}

void spans (const std::vector<Pair> &pairs, std::size_t a, std::size_t b,
            const std::function<void (Span)> &each, const std::function<void ()> &poll)
{
  b = std::min (b, pairs.size ());
  std::size_t i = a;
  while (i < b && pairs[i].code != 0)
    i++;
  bool open = false;
  Span cur;
  std::size_t walked = 0;
  while (i < b)
    {
      const std::size_t next = nextrecord (pairs, i, b);
      if (! detached (pairs[i].value))
        {
          if (open)
            each (cur);
          cur.begin = static_cast<std::uint32_t> (i);
          open = true;
        }
      // A detached record before any other belongs to none.
      if (open)
        cur.end = static_cast<std::uint32_t> (next);
      walked += next - i;
      if (poll && walked >= 65536)
        {
          walked = 0;
          poll ();
        }
      i = next;
    }
  if (open)
    each (cur);
}

XFrame xframe (const std::vector<Pair> &xdata)
{
  XFrame f;
  int j = 0;
  for (const Pair &p : xdata)
    {
      double v = 0;
      if (p.code >= 1011 && p.code <= 1033 && ! readnum (p.value, v))
        v = 0;
      switch (p.code)
        {
        case 1000:
          f.classname = p.value;
          break;
        case 1011:
          f.origin.x = v;
          f.hasorigin = true;
          break;
        case 1021:
          f.origin.y = v;
          break;
        case 1031:
          f.origin.z = v;
          break;
        case 1013:
          if (j == 0)
            f.first.x = v;
          else
            {
              f.second.x = v;
              f.hassecond = true;
            }
          j++;
          break;
        case 1023:
          (j < 2 ? f.first : f.second).y = v;
          break;
        case 1033:
          (j < 2 ? f.first : f.second).z = v;
          break;
        default:
          break;
        }
    }
  return f;
}

}
