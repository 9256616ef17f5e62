#include "stepscan.h"
#include "interrupt.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace solid {

namespace {

// Bytes between two looks whether to stop: a few milliseconds of work.
constexpr std::size_t checkevery = std::size_t (1) << 20;

bool digit (char c)
{
  return c >= '0' && c <= '9';
}

bool letter (char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool linebreak (char c)
{
  return c == '\r' || c == '\n';
}

// Walks the string token opening at t[i], handing emit the bytes Open
// CASCADE's scanner is to see; returns one past its closing quote, or npos
// when it never closes. Line breaks are no part of it, and a quote that
// only line breaks part from another one is a doubled quote that Open
// CASCADE's writer wrapped: two strings never stand side by side. A doubled
// quote that blanks or double quotes and then a comma or closing
// parenthesis follow ends the string for Open CASCADE's scanner, which
// then drops the whole record, so it becomes the same character as \X\27.
template <class Emit>
std::size_t walkstring (std::string_view t, std::size_t i, Emit emit)
{
  const std::size_t n = t.size ();
  emit ('\'');
  for (i++; i < n; i++)
    {
      if (linebreak (t[i]))
        continue;
      if (t[i] != '\'')
        {
          emit (t[i]);
          continue;
        }
      std::size_t j = i + 1;
      while (j < n && linebreak (t[j]))
        j++;
      if (j == n || t[j] != '\'')
        {
          emit ('\'');
          return i + 1;
        }
      std::size_t k = j + 1;
      while (k < n && (t[k] == ' ' || t[k] == '\t' || t[k] == '"' || linebreak (t[k])))
        k++;
      for (const char c :
           std::string_view (k < n && (t[k] == ',' || t[k] == ')') ? "\\X\\27" : "''"))
        emit (c);
      i = j;
    }
  return std::string_view::npos;
}

// A number Open CASCADE heals without end, or one that overflows a double
// (from_chars says out of range for underflow too, which reads as 0 and
// does no harm).
bool toolarge (std::string_view num)
{
  double v;
  const auto [end, ec] = std::from_chars (num.data (), num.data () + num.size (), v);
  if (ec == std::errc::result_out_of_range)
    v = std::strtod (std::string (num).c_str (), nullptr);
  return ! (std::fabs (v) <= largeststepnumber);
}

// Index of the first non-blank character from i on, comments skipped.
std::size_t skipblanks (std::string_view t, std::size_t i)
{
  const std::size_t n = t.size ();
  while (i < n)
    if (t[i] == ' ' || t[i] == '\t' || linebreak (t[i]))
      i++;
    else if (t[i] == '/' && i + 1 < n && t[i + 1] == '*')
      {
        const std::size_t end = t.find ("*/", i + 2);
        i = end == std::string_view::npos ? n : end + 2;
      }
    else
      break;
  return i;
}

// Instances in file order, and what leads from one to another: each
// reference, and for an assembly occurrence its parent's definition to its
// child's, the way Open CASCADE's transfer descends.
struct graph
{
  std::vector<std::uint64_t> ids;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> links;  // from id, to id
};

// True when no instance reaches itself and no path holds more than
// deepeststep instances. Iterative, so that a long chain costs no stack.
bool shallow (const graph &g)
{
  const std::size_t n = g.ids.size ();
  std::vector<std::pair<std::uint64_t, std::size_t>> byid (n);
  for (std::size_t i = 0; i < n; i++)
    byid[i] = {g.ids[i], i};
  std::sort (byid.begin (), byid.end ());
  if (std::adjacent_find (byid.begin (), byid.end (),
                          [] (const auto &a, const auto &b) { return a.first == b.first; })
      != byid.end ())
    return false;  // an instance name defined twice
  const auto find = [&] (std::uint64_t id) -> std::size_t {
    const auto it =
      std::lower_bound (byid.begin (), byid.end (), std::make_pair (id, std::size_t (0)));
    return it != byid.end () && it->first == id ? it->second : n;
  };
  // The links between defined instances, grouped by where they start.
  std::vector<std::pair<std::size_t, std::size_t>> resolved;
  resolved.reserve (g.links.size ());
  for (const auto &[from, to] : g.links)
    {
      const std::size_t a = find (from), b = find (to);
      if (a < n && b < n)
        resolved.emplace_back (a, b);
    }
  std::vector<std::size_t> first (n + 1, 0), next (resolved.size ());
  for (const auto &l : resolved)
    first[l.first + 1]++;
  for (std::size_t i = 0; i < n; i++)
    first[i + 1] += first[i];
  std::vector<std::size_t> fill (first.begin (), first.end () - 1);
  for (const auto &[a, b] : resolved)
    next[fill[a]++] = b;

  enum : char { fresh, onpath, done };
  std::vector<char> state (n, fresh);
  std::vector<std::size_t> depth (n, 0);
  struct frame
  {
    std::size_t at, link, below;  // instance, next link, deepest path below
  };
  std::vector<frame> stack;
  for (std::size_t root = 0; root < n; root++)
    {
      if (state[root] != fresh)
        continue;
      state[root] = onpath;
      stack.push_back ({root, first[root], 0});
      while (! stack.empty ())
        {
          frame &f = stack.back ();
          if (f.link == first[f.at + 1])
            {
              state[f.at] = done;
              depth[f.at] = f.below + 1;
              const std::size_t d = depth[f.at];
              if (d > deepeststep)
                return false;
              stack.pop_back ();
              if (! stack.empty ())
                stack.back ().below = std::max (stack.back ().below, d);
              continue;
            }
          const std::size_t to = next[f.link++];
          if (state[to] == done)
            f.below = std::max (f.below, depth[to]);
          else if (state[to] == onpath || stack.size () == deepeststep)
            return false;
          else
            {
              state[to] = onpath;
              stack.push_back ({to, first[to], 0});
            }
        }
    }
  return true;
}

}

stepscan scanstep (std::string_view t)
{
  stepscan out;
  graph g;
  bool inside = false;      // in the statement of an instance
  bool occurrence = false;  // and that is an assembly occurrence
  std::size_t refs = 0;     // references in the statement so far
  std::uint64_t parent = 0;
  long depth = 0;
  const std::size_t n = t.size ();
  std::size_t i = 0;
  const auto damaged = [&] {
    out.damaged = true;
    return out;
  };
  std::size_t stop = 0;  // where to look again whether to stop
  while (i < n)
    {
      if (i >= stop)
        {
          breakpoint ();
          stop = i + checkevery;
        }
      const char c = t[i];
      if (c == '\'')
        {
          std::size_t bytes = 0;
          const std::size_t end = walkstring (t, i, [&] (char) { bytes++; });
          if (end == std::string_view::npos)
            return damaged ();
          out.longest = std::max (out.longest, bytes);
          i = end;
        }
      else if (c == '"')
        {
          const std::size_t end = t.find ('"', i + 1);
          if (end == std::string_view::npos)
            return damaged ();
          i = end + 1;
        }
      else if (c == '/' && i + 1 < n && t[i + 1] == '*')
        {
          const std::size_t end = t.find ("*/", i + 2);
          if (end == std::string_view::npos)
            return damaged ();
          i = end + 2;
        }
      else if (c == '#')
        {
          std::size_t j = ++i;
          while (j < n && digit (t[j]))
            j++;
          std::uint64_t id;
          const auto [end, ec] = std::from_chars (t.data () + i, t.data () + j, id);
          i = j;
          if (ec == std::errc ())
            {
              // Open CASCADE reads instance numbers as int: a larger one
              // wraps round to another number, perhaps its own.
              if (id > std::uint64_t (INT_MAX))
                return damaged ();
            }
          else if (ec == std::errc::result_out_of_range)
            return damaged ();
          else
            continue;
          j = skipblanks (t, j);
          if (! inside && depth == 0 && j < n && t[j] == '=')
            {
              inside = true;
              occurrence = false;
              refs = 0;
              g.ids.push_back (id);
              i = j + 1;
            }
          else if (inside)
            {
              g.links.emplace_back (g.ids.back (), id);
              // An occurrence's first two references are its parent's
              // definition and its child's.
              if (occurrence && ++refs == 1)
                parent = id;
              else if (occurrence && refs == 2)
                g.links.emplace_back (parent, id);
            }
        }
      else if (digit (c) || ((c == '+' || c == '-') && i + 1 < n && digit (t[i + 1]))
               || (c == '.' && i + 1 < n && digit (t[i + 1])))
        {
          const std::size_t start = c == '+' || c == '-' ? i + 1 : i;
          std::size_t j = start;
          while (j < n && digit (t[j]))
            j++;
          if (j < n && t[j] == '.')
            for (j++; j < n && digit (t[j]); j++)
              ;
          if (j + 1 < n && (t[j] == 'E' || t[j] == 'e')
              && (digit (t[j + 1])
                  || ((t[j + 1] == '+' || t[j + 1] == '-') && j + 2 < n && digit (t[j + 2]))))
            for (j += 2; j < n && digit (t[j]); j++)
              ;
          if (toolarge (t.substr (start, j - start)))
            return damaged ();
          i = j;
        }
      else if (letter (c))
        {
          const std::size_t start = i;
          while (i < n && (letter (t[i]) || digit (t[i])))
            i++;
          // Inside parentheses a keyword only names the type of what its
          // own parentheses hold; a bare one (NAN, INF) is no STEP value.
          const std::size_t j = skipblanks (t, i);
          if (depth > 0 && (j == n || t[j] != '('))
            return damaged ();
          if (inside && depth == 0
              && t.substr (start, i - start) == "NEXT_ASSEMBLY_USAGE_OCCURRENCE")
            occurrence = true;
        }
      else if (c == '.' && i + 1 < n && letter (t[i + 1]))
        {
          // An enumeration such as .T. or .PCURVE_S1.
          for (i++; i < n && (letter (t[i]) || digit (t[i])); i++)
            ;
          if (i < n && t[i] == '.')
            i++;
        }
      else
        {
          if (c == '(')
            depth++;
          else if (c == ')' && --depth < 0)
            return damaged ();
          else if (c == ';')
            {
              if (depth != 0)
                return damaged ();
              inside = false;
            }
          i++;
        }
    }
  if (! shallow (g))
    return damaged ();
  return out;
}

void unwrapstrings (std::string &t)
{
  const std::size_t n = t.size ();
  std::string out;
  out.reserve (n);
  for (std::size_t i = 0, stop = 0; i < n;)
    if (i >= stop)
      {
        breakpoint ();
        stop = i + checkevery;
      }
    else if (t[i] == '\'')
      i = std::min (walkstring (t, i, [&] (char c) { out += c; }), n);
    else if (t[i] == '/' && i + 1 < n && t[i + 1] == '*')
      {
        // A comment is copied whole: its quotes open nothing.
        const std::size_t close = t.find ("*/", i + 2);
        const std::size_t end = close == std::string::npos ? n : close + 2;
        out.append (t, i, end - i);
        i = end;
      }
    else
      out += t[i++];
  t.swap (out);
}

}
