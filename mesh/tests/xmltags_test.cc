// The XML tag scanner: tags, attributes, references and what the scanner passes over,
// as one table of texts and the tags they give.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xmltags.h"

using namespace mesh;

namespace {

// A tag written out: "/" for an end tag, the name, "/" for an empty tag, then
// " key=value" for each attribute in order.
std::vector<std::string> scan (const std::string &text)
{
  std::vector<std::string> out;
  xmltags (text, [&] (const xmltag &t) {
    std::string s = (t.close ? "/" : "") + t.name + (t.empty ? "/" : "");
    for (const auto &a : t.attrs)
      s += " " + a.first + "=" + a.second;
    out.push_back (s);
  });
  return out;
}

using tags = std::vector<std::string>;

// The raw tags of text, whole (piece 0) or fed to xmlstream in pieces.
tags rawscan (const std::string &text, std::size_t piece, std::size_t least)
{
  tags out;
  auto each = [&] (const xmlraw &t) {
    std::string s =
      (t.close ? "/" : "") + std::string (t.name.p, t.name.end) + (t.empty ? "/" : "");
    for (const auto &[n, v] : t.attrs)
      s += " " + std::string (n.p, n.end) + "=" + std::string (v.p, v.end);
    out.push_back (s);
  };
  if (piece == 0)
    {
      xmlscan (text, each);
      return out;
    }
  xmlstream s (each, least);
  for (std::size_t i = 0; i < text.size (); i += piece)
    s.feed (text.data () + i, std::min (piece, text.size () - i));
  s.finish ();
  return out;
}

}

TEST (xmltags, table)
{
  struct
  {
    const char *what;
    std::string text;
    tags want;
  } rows[] = {
    {"quotes of both kinds, '>' quoted", "<a x='1' y=\"b>c\"/>", {"a/ x=1 y=b>c"}},
    {"end tag with a prefix", "</p:object>", {"/object"}},
    {"references", "<a v='&lt;&#65;&#x42;&amp;&nbsp;'>", {"a v=<AB&&nbsp;"}},
    {"two and three bytes", "<a v='&#233;&#x20AC;'>", {"a v=\xC3\xA9\xE2\x82\xAC"}},
    {"four bytes, beyond U+10FFFF, saturating",
     "<a v='&#x1F600;&#x10FFFF;&#x110000;&#99999999999999999999999;'>",
     {"a v=\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBD\xEF\xBF\xBD"}},
    {"digits as far as they go, uppercase X",
     "<a v='&#X4aZ;&#6x;&#;'>",
     {std::string ("a v=J\x06\0", 7)}},
    {"empty name, no semicolon", "<a v='&;x&y' w='a&b'>", {"a v=&;x&y w=a&b"}},
    {"unquoted value dropped", "<a x=1 y='2'>", {"a y=2"}},
    {"comment and CDATA hide tags", "<!-- <b/> --><![CDATA[<c/>]]><d/>", {"d/"}},
    {"a comment's closing dashes may be its opening ones", "<!---><e/>-->", {"e/"}},
    {"declarations end at the first '>'",
     "<?xml version='1.0'?><!DOCTYPE x [<!ENTITY e 'y'>]><f>",
     {"f"}},
    {"no '<' at all", "just text > here", {}},
    {"cut off at the end", "<model unit='mm' x='1", {"model unit=mm x=1"}},
    {"character data between", "<a>text</a>", {"a", "/a"}},
    {"local names of attributes, later duplicate wins",
     "<a xml:lang='en' p:x='1' x='2' :y='3' q:='4'>",
     {"a lang=en x=2 y=3"}},
    {"white space and doubled equals", "<a\tx\n=\r= 'v'\f/>", {"a/ x=v"}},
    {"unterminated comment, CDATA, declaration", "<a/><!-- <b/>", {"a/"}},
    {"unterminated CDATA", "<a/><![CDATA[<b/>", {"a/"}},
    {"unterminated declaration", "<a/><?x <b/>", {"a/"}},
    {"bare brackets", "<>< />", {"", "/"}},
    {"slash only", "</>", {"/"}},
  };
  for (const auto &r : rows)
    EXPECT_EQ (scan (r.text), r.want) << r.what;
  // In pieces of every size up to 12 bytes and windows of 1 to 11 bytes,
  // each text gives the raw tags of the whole, its constructs cut anywhere.
  std::string all;
  for (const auto &r : rows)
    all += r.text;
  for (const auto &r : rows)
    for (const std::string &text : {r.text, r.text + all, all + r.text})
      {
        const tags whole = rawscan (text, 0, 0);
        for (std::size_t piece = 1; piece <= 12; piece++)
          for (std::size_t least = 1; least < 12; least += 2)
            ASSERT_EQ (rawscan (text, piece, least), whole)
              << r.what << " " << piece << " " << least;
      }
}

// The raw scan keeps what cooking settles: repeated names in order, values
// as written, references undecoded.
TEST (xmltags, raw)
{
  std::vector<std::string> got;
  bool empty = false;
  xmlscan ("<p:t a:x='1' x=\"&lt;\" y='2>3'/>", [&] (const xmlraw &t) {
    got.emplace_back (t.name.p, t.name.end);
    for (const auto &[n, v] : t.attrs)
      got.push_back (std::string (n.p, n.end) + "=" + std::string (v.p, v.end));
    empty = t.empty;
  });
  EXPECT_EQ (got, (tags {"t", "x=1", "x=&lt;", "y=2>3"}));
  EXPECT_TRUE (empty);
}
